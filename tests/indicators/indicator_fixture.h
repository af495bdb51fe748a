#pragma once
// The program started headless on a folder of its own with the real history, for driving the
// indicator screens through their named controls.
#include "core/draw_text.h"
#include "core/shared_state.h"
#include "platform/files.h"
#include "shell/program_folder.h"
#include "shell/startup.h"
#include "shell/u_main.h"
#include "test_support.h"

#include <QBuffer>
#include <QDir>
#include <QListWidget>
#include <QWidget>
#include <gtest/gtest.h>

namespace indtest {

class started_program : public testing::Test {
protected:
    void SetUp() override
    {
        pf.write_draws(0, shelltest::history());
        shell::create_forms({pf.path(), false});
        f_main->show();
        vztest::responder().clear();
    }
    void TearDown() override { shell::free_forms(); }

    // Replaces the store's draws in memory: issues 2010001 on, reds 1..5 and 6 + i % 28.
    static void use_draws(int n)
    {
        std::vector<draw_numbers> d(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i)
            d[size_t(i)] = {2010001 + i, {1, 2, 3, 4, 5, 6 + i % 28}, 1 + i % 16};
        dm.setrecordcount(0);
        append_draws(dm, d);
        dm.last();
    }

    shelltest::program_folder pf;
};

// The row of the list item whose code (the text before its first blank) is `code`, or -1.
inline int row_of_code(const QListWidget* list, const QString& code)
{
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->text().section(u' ', 0, 0) == code)
            return i;
    ADD_FAILURE() << "no item " << qPrintable(code);
    return -1;
}

// The widget as painted, into build/screenshots/<name>.png.
inline void screenshot(QWidget* w, const QString& name)
{
    QDir().mkpath(vztest::build_dir() + QStringLiteral("/screenshots"));
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    w->grab().toImage().save(&buf, "PNG");
    EXPECT_EQ(platform::save_file(vztest::build_dir() + QStringLiteral("/screenshots/") + name + QStringLiteral(".png"),
                                  bytes),
              QString());
}

} // namespace indtest
