// The special-number analysis window driven headless: placement, page layout, paging and the
// jump through the shared store, and the crosshair over its images.
#include "core/chart_fixture.h"
#include "fxd_fixture.h"
#include "platform/image_view.h"
#include "views/u_bluefxd.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <gtest/gtest.h>

using namespace fxdtest;

namespace {

// Runs each test on 200 made-up draws with the cursor on draw 100, far enough from both ends to
// page either way. Draw n carries issue 2010000 + n, so an expected cursor position can be read
// straight off an issue number.
class special_window : public testing::Test {
protected:
    void SetUp() override
    {
        standard_pools();
        screen_width = 1280;
        screen_height = 900;
        fill_store(dm, plain_draws(200));
        // fill_store leaves the cursor on the last draw; the paging steps count from 100, so it
        // has to be moved before the window is made.
        dm.setrecno(100);
        form = std::make_unique<Tf_bluefxd>();
        form->show();
    }
    void TearDown() override
    {
        // The window goes before the global store is replaced, so it is not left open over an
        // emptied store.
        form.reset();
        dm = t_s_dm();
    }
    QPushButton* button(const char* name) { return vztest::named_child<QPushButton>(form.get(), QString::fromLatin1(name)); }
    // Pixels of the vertical line at x, the row y left out.
    static int dark_in_column(const QImage& img, int x, int skip_y)
    {
        int n = 0;
        // Counts whatever is not white, in any colour. Rows start at 0, so a skip_y of -1 leaves
        // no row out.
        for (int y = 0; y < img.height(); ++y)
            n += y != skip_y && img.pixelColor(x, y) != QColor(Qt::white) ? 1 : 0;
        return n;
    }

    std::unique_ptr<Tf_bluefxd> form;
};

TEST_F(special_window, placement_and_page_layout)
{
    EXPECT_EQ(form->width(), 1280);
    EXPECT_EQ(form->height(), 810);
    EXPECT_EQ(form->pc_bluefxd->width(), 1280 - 2 * form->pc_bluefxd->x());
    EXPECT_EQ(form->pc_bluefxd->height(), 810 - 2 * form->pc_bluefxd->y());
    EXPECT_EQ(form->pc_bluefxd->currentWidget(), form->ts_jzzs);
    EXPECT_EQ(form->crosshair_x, -1);
    EXPECT_EQ(form->pc_bluefxd->count(), 7);
    const QStringList captions = {"均值走势图", "余数走势图", "柱状图", "变化量及尾数图", "抖动率", "分布图", "田野走势图"};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(form->pc_bluefxd->tabText(i), captions[i]);

    // The flag narrow picks the width rule: the page width less 5 when set, otherwise the page
    // width less the image's left margin on both sides.
    const struct {
        QWidget* page;
        platform::image_view* image;
        bool narrow;
    } pages[] = {{form->ts_jzzs, form->i_zhzs, true}, {form->ts_yszsd, form->i_yszsd, false}, {form->ts_jzd, form->i_jzd, true},
                 {form->ts_tyzsd, form->i_tyzsd, false}};
    for (const auto& p : pages) {
        // A tab widget lays out only its current page, so each page is brought to the front before
        // its sizes are read.
        form->pc_bluefxd->setCurrentWidget(p.page);
        auto* box = p.page->findChild<QGroupBox*>();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(p.image->width(), p.narrow ? p.page->width() - 5 : p.page->width() - 2 * p.image->x());
        EXPECT_EQ(p.image->height(), p.page->height() - box->height() - 50);
        EXPECT_EQ(box->y(), p.image->y() + p.image->height() + 10);
        // Halving odd widths drops half a pixel on either side, so the two centres may differ by
        // one.
        EXPECT_LE(std::abs(box->x() + box->width() / 2 - (p.image->x() + p.image->width() / 2)), 1);
        EXPECT_EQ(p.image->picture().width(), p.image->width());
    }
    EXPECT_TRUE(form->cb_cgx->isChecked() && form->cb_fourjz->isChecked());
    EXPECT_TRUE(form->rb_jg1fb->isChecked());
    EXPECT_EQ(form->cb_tyzsd->currentText(), QStringLiteral("田野走势图一"));
    EXPECT_EQ(form->cb_ddlqs->currentText(), QStringLiteral("显示36期"));
}

TEST_F(special_window, paging_moves_the_shared_cursor)
{
    // Each step starts where the one before left the cursor, so the order of the rows matters.
    // From 100: 100 - 36 = 64, 64 + 45 = 109, one back and one forward, 109 - 66 = 43, 43 - 36 =
    // 7, then 7 - 36 falls below the first draw and stops at 1, 1 + 60 = 61, and one forward is
    // 62.
    const struct {
        const char* name;
        QComboBox* size;
        const char* size_text;
        int32_t expected;
    } steps[] = {
        {"Button4", form->cb_jzzsshowqs, "显示36期", 64},   // 上一页
        {"Button5", form->cb_jzzsshowqs, "显示45期", 109},  // 下一页
        {"Button13", form->cb_jzzsshowqs, "显示45期", 108}, // 上一条
        {"Button14", form->cb_jzzsshowqs, "显示45期", 109}, // 下一条
        {"Button22", form->cb_ddlqs, "显示66期", 43},       // 上一页 of 抖动率
        {"Button22", form->cb_ddlqs, "随便", 7},            // none of the items: 36
        {"Button22", form->cb_ddlqs, "显示36期", 1},        // clamped at the first draw
        {"Button32", form->cb_tyzsdqs, "显示60期", 61},
        {"Button25", form->cb_ddlqs, "显示36期", 62},
    };
    for (const auto& s : steps) {
        s.size->setCurrentText(QString::fromUtf8(s.size_text));
        button(s.name)->click();
        EXPECT_EQ(dm.recno(), s.expected) << s.name << " " << s.size_text;
    }
}

TEST_F(special_window, the_jump_finds_a_typed_issue)
{
    // The message log is shared between tests; emptied here, the checks below count only what
    // these jumps report.
    vztest::responder().clear();
    button("Button3")->click();
    EXPECT_EQ(dm.recno(), 100) << "an empty edit does nothing";
    form->e_zhzsd->setText(QStringLiteral("2010150"));
    button("Button3")->click();
    EXPECT_EQ(dm.recno(), 150);
    form->e_ddl->setText(QStringLiteral("2099001"));
    button("b_ddltz")->click();
    EXPECT_EQ(dm.recno(), 150) << "an issue not stored leaves the cursor";
    // Neither the empty edit nor the unknown issue puts up a message; only text that is no number
    // does.
    EXPECT_TRUE(vztest::responder().log.empty());
    form->e_fbd->setText(QStringLiteral("20100x5"));
    button("Button21")->click();
    EXPECT_EQ(dm.recno(), 150);
    ASSERT_EQ(vztest::responder().log.size(), 1u) << "the conversion error is shown";
    // Blanks around the number are accepted, unlike the letter inside the text before.
    form->e_tyzsd->setText(QStringLiteral(" 2010007 "));
    button("Button30")->click();
    EXPECT_EQ(dm.recno(), 7);
}

TEST_F(special_window, a_second_crosshair_move_takes_the_first_lines_away)
{
    vztest::load_shared_history(dm);
    platform::image_view* img = form->i_zhzs;
    form->i_zhzsMouseMove(img, QPoint(50, 60));
    // With no row left out the count takes in the whole line; a threshold is used because the
    // exact number of dark pixels is of no interest here.
    EXPECT_GT(dark_in_column(img->picture().image(), 50, -1), 20);
    EXPECT_EQ(form->crosshair_x, 50);
    form->i_zhzsMouseMove(img, QPoint(120, 90));
    const QImage& now = img->picture().image();
    // Row 90 is left out because the new horizontal line crosses the old column there and would be
    // counted as a remnant.
    EXPECT_EQ(dark_in_column(now, 50, 90), 0) << "the first vertical line is gone";
    EXPECT_GT(dark_in_column(now, 120, -1), 20);
    // The same check for the old row: column 120 is skipped, where the new vertical line crosses
    // row 60.
    int row60 = 0;
    for (int x = 0; x < now.width(); ++x)
        row60 += x != 120 && now.pixelColor(x, 60) != QColor(Qt::white) ? 1 : 0;
    EXPECT_EQ(row60, 0) << "the first horizontal line is gone";
    EXPECT_TRUE(vztest::write_screenshot(QStringLiteral("bluefxd.png"), form->grab().toImage()));

    // Another page forgets the point and takes its lines away, so none is left behind.
    form->pc_bluefxd->setCurrentWidget(form->ts_yszsd);
    EXPECT_EQ(form->crosshair_x, -1);
    EXPECT_EQ(dark_in_column(img->picture().image(), 120, -1), 0);
    // Two moves on different images without a page change between them: the second has to take the
    // lines off the first image, not off the one it draws on.
    form->i_zhzsMouseMove(form->i_yszsd, QPoint(30, 30));
    form->i_zhzsMouseMove(form->i_jzd, QPoint(40, 40));
    EXPECT_EQ(dark_in_column(form->i_yszsd->picture().image(), 30, -1), 0) << "moving onto another image";
    EXPECT_EQ(form->crosshair_x, 40);
}

} // namespace
