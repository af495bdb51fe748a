#pragma once
// The small history both test programs of the kill and fixed-number page build their stores from.
#include "core/draw_text.h"
#include "core/shared_state.h"
#include "platform/files.h"
#include "test_support.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <gtest/gtest.h>

namespace tdsh_test {

// Draw i: 1+m, 7+m, 13+m, 19+m, 25+m, 33 with m = i % 6 (so 05 and 17 come together every sixth
// draw) and the special number 1 + i % 16, issues from 2010001 on.
inline draw_numbers small_draw(int i)
{
    draw_numbers d;
    d.issue = 2010001 + i;
    const int m = i % 6;
    d.reds = {1 + m, 7 + m, 13 + m, 19 + m, 25 + m, 33};
    d.blue = 1 + i % 16;
    return d;
}

// `dm` on `path` with `n` small draws (and a stored prediction row when asked), the cursor on `at`.
inline void open_small_store(const QString& path, int n, int at, bool stored_prediction)
{
    std::vector<draw_numbers> draws;
    for (int i = 0; i < n; ++i)
        draws.push_back(small_draw(i));
    if (stored_prediction) {
        draw_numbers p;
        p.issue = prediction_issue;
        p.reds = {1, 2, 3, 4, 5, 6};
        p.blue = 7;
        draws.push_back(p);
    }
    dm.setfilename(path);
    dm.setrecordcount(0);
    append_draws(dm, draws);
    ASSERT_TRUE(dm.post());
    ASSERT_TRUE(dm.open());
    dm.setrecno(at);
}

using vztest::file_bytes;

inline void set_scheme(tscheme_store& store, int scheme, const QStringList& formulas)
{
    for (int i = 0; i < formulas.size(); ++i)
        store.formula(scheme, i + 1) = formulas[i];
}

inline void clear_schemes()
{
    for (tscheme_store* s : {&hmsh_gs, &lmsh_gs, &hmtd_gs, &fqtd_gs, &selfsh_gs})
        s->clear();
}

inline void save_screenshot(const QImage& img, const QString& name)
{
    QDir().mkpath(vztest::build_dir() + QStringLiteral("/screenshots"));
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    EXPECT_EQ(platform::save_file(vztest::build_dir() + QStringLiteral("/screenshots/") + name, bytes), QString());
}

// The kill page's world for a test: the built-in type, a screen, the program folder in a fresh
// temporary folder, no schemes; the store is let go and the schemes cleared afterwards.
class world : public testing::Test {
protected:
    vztest::temp_folder tmp;
    QString draw_file;

    void SetUp() override
    {
        red_max = 33;
        blue_max = 16;
        cur_cpstyle = 0;
        screen_width = 1280;
        screen_height = 900;
        exe_dir = tmp.path() + u'/';
        draw_file = tmp.file(QStringLiteral("basedata0.rec"));
        clear_schemes();
    }
    void TearDown() override
    {
        dm.setfilename(QString());
        dm.setrecordcount(0);
        clear_schemes();
    }
    void open_store(int n, bool stored_prediction = false) { open_small_store(draw_file, n, 3, stored_prediction); }
};

} // namespace tdsh_test
