// The texts of 间隔分析 at the small screen and lower: the gap figures in their bands and the
// numbers beside the links stay whole, apart and inside the chart, however many draws it shows.
#include "core/chart_fixture.h"
#include "core/zones.h"
#include "fxd_fixture.h"
#include "platform/canvas.h"
#include "platform/image_view.h"
#include "views/u_fxd.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QRadioButton>
#include <QTabWidget>
#include <gtest/gtest.h>

#include <algorithm>

using namespace fxdtest;

namespace {

// Draws the interval chart once for each combination of draw count, label kind and window height,
// and checks where its texts land. SetUp points exe_dir at a folder of the test's own before the
// window exists. The body then loads the history, picks the options through the window's controls
// and records the texts of a single draw_jgd call. That recording is cut down to distinct texts of
// this one chart before size, band and overlap are checked.
struct jgd_case {
    const char* count;
    bool links;  // 主号标识, else 间距标识
    int height;  // of the window
};

class jgd_labels : public testing::TestWithParam<jgd_case> {
protected:
    void SetUp() override
    {
        standard_pools();
        init_zones();
        QDir(folder.path()).mkpath(QStringLiteral("database"));
        exe_dir = folder.path() + u'/';
    }
    // Declared before form, so the window is destroyed first and the folder outlives it.
    vztest::temp_folder folder;
    std::unique_ptr<Tf_fxd> form;
};

TEST_P(jgd_labels, stay_whole_apart_and_inside)
{
    const jgd_case& k = GetParam();
    vztest::load_shared_history(dm);
    form = std::make_unique<Tf_fxd>();
    form->resize(1024, k.height);
    form->show();
    form->pc_redfxd->setCurrentWidget(form->ts_jgd);
    (k.links ? form->rb_zhflag : form->rb_hmjgd)->click();
    const int index = form->cb_jgfxqs->findText(QString::fromUtf8(k.count));
    // findText gives -1 for a missing entry, which would clear the choice instead of failing.
    ASSERT_GE(index, 0) << k.count;
    form->cb_jgfxqs->setCurrentIndex(index);
    QApplication::processEvents();
    // Stepping back 70 draws covers the largest count tested, 66.
    dm.setrecno(dm.recordcount() - 70);  // a page of draws whole
    std::vector<platform::drawn_text> seen;
    // Recording surrounds draw_jgd alone, so texts painted while the window was being set up stay
    // out of seen.
    platform::record_drawn_texts(&seen);
    form->draw_jgd();
    platform::record_drawn_texts(nullptr);
    EXPECT_TRUE(vztest::write_screenshot(QStringLiteral("jgd_labels_%1_%2_%3.png")
                                             .arg(k.links ? QStringLiteral("links") : QStringLiteral("bands"))
                                             .arg(form->cb_jgfxqs->currentIndex())
                                             .arg(k.height),
                                         form->i_jgd->picture().image()));

    const void* chart = &form->i_jgd->picture();
    std::vector<platform::drawn_text> texts;
    // A number two links share may be drawn twice in one place: that shows once.
    for (platform::drawn_text& t : seen)
        if (t.picture == chart && std::none_of(texts.begin(), texts.end(), [&t](const platform::drawn_text& o) {
                // Both text and layout must match; the same number at another place is kept and
                // takes part in the overlap check.
                return o.text == t.text && o.layout == t.layout;
            }))
            texts.push_back(std::move(t));
    ASSERT_FALSE(texts.empty());
    int figures = 0;
    for (size_t i = 0; i < texts.size(); ++i) {
        const platform::drawn_text& a = texts[i];
        const std::string what = a.text.toStdString() + " at " + std::to_string(a.box.x()) + "," + std::to_string(a.box.y());
        EXPECT_TRUE(a.area.contains(a.box)) << what;
        EXPECT_GE(a.glyph_height, 7) << what;
        // A text with an empty cell belongs to no band, so just its area, height and overlaps are
        // checked.
        if (!a.cell.isEmpty()) {
            ++figures;
            EXPECT_TRUE(a.cell.contains(a.box)) << what << " leaves its band";
        }
        // Starting at i + 1 compares each pair once and never a text with itself.
        for (size_t j = i + 1; j < texts.size(); ++j)
            EXPECT_FALSE(a.box.intersects(texts[j].box)) << what << " meets " << texts[j].text.toStdString();
    }
    // Without this count the band check would pass even if no text had a band.
    if (!k.links)
        EXPECT_GT(figures, 0) << "the bands that hold their figures show them";
}

INSTANTIATE_TEST_SUITE_P(charts, jgd_labels,
                         testing::Values(jgd_case{"显示36期", false, 768}, jgd_case{"显示66期", false, 768},
                                         jgd_case{"显示66期", false, 400}, jgd_case{"显示36期", true, 768},
                                         jgd_case{"显示66期", true, 768}, jgd_case{"显示66期", true, 400}),
                         [](const testing::TestParamInfo<jgd_case>& p) {
                             // Test names allow only ASCII letters, digits and underscores, so the
                             // count's text cannot be used; the index keeps names unique, from
                             // bands_0 to links_5.
                             return std::string(p.param.links ? "links_" : "bands_") + std::to_string(p.index);
                         });

} // namespace
