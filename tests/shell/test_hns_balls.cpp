// The determinant page as the program opens on it at the small screens: every ball lies inside
// its cell and shows its number, readable, with the digits clear of the ball's edge.
#include "form_walk.h"
#include "program_folder.h"

#include "core/chart_fixture.h"
#include "platform/canvas.h"
#include "platform/cell_text.h"
#include "platform/image_view.h"
#include "shell/startup.h"
#include "views/hns_rules.h"
#include "views/u_fxd.h"

#include <QComboBox>
#include <gtest/gtest.h>

#include <iostream>

namespace {

// The box of the pixels of `colour` in `r` of `img`; empty when there are none.
QRect pixels_of(const QImage& img, const QRect& r, const QColor& colour)
{
    QRect box;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (img.pixelColor(x, y) == colour)
                box |= QRect(x, y, 1, 1);
    return box;
}

class hns_balls : public testing::TestWithParam<QSize> {
protected:
    void SetUp() override
    {
        pf.write_draws(0, shelltest::history());
        shell::create_forms({pf.path(), false});
        f_main->show();
        f_main->setWindowState(Qt::WindowNoState);
        f_main->resize(GetParam());
        shelltest::settle(f_main);
        vztest::responder().clear();
    }
    void TearDown() override { shell::free_forms(); }

    shelltest::program_folder pf;
};

TEST_P(hns_balls, lie_in_their_cells_and_keep_their_digits_clear_of_the_edge)
{
    const QSize screen = GetParam();
    QWidget* sheet = shelltest::open_main_tab(f_main->n_fxd, screen);
    ASSERT_NE(sheet, nullptr);
    ASSERT_NE(f_fxd, nullptr);
    EXPECT_EQ(f_fxd->pc_redfxd->currentWidget(), f_fxd->ts_hns) << "the page the screen opens on";
    if (f_fxd->pc_redfxd->currentWidget() != f_fxd->ts_hns) {
        shelltest::show_page(f_fxd->ts_hns, f_main);
        shelltest::settle(f_main);
    }
    // The balls of the strips the program ships, as a player sees them.
    ASSERT_TRUE(vztest::load_built_strips());
    std::vector<platform::drawn_text> texts;
    platform::record_drawn_texts(&texts);
    f_fxd->draw_hns();
    platform::record_drawn_texts(nullptr);
    shelltest::settle(f_main);
    const QString size = QStringLiteral("%1").arg(screen.width());
    EXPECT_TRUE(vztest::write_screenshot(QStringLiteral("hns_balls/window_at_") + size + QStringLiteral(".png"),
                                         f_main->grab().toImage()));
    EXPECT_TRUE(vztest::write_screenshot(QStringLiteral("hns_balls/page_at_") + size + QStringLiteral(".png"),
                                         f_fxd->i_hns->picture().image()));

    const int cell = hns_geom.cell;
    std::cout << "cells of " << cell << " px at " << screen.width() << "x" << screen.height() << "\n";
    ASSERT_GE(cell, 12);
    // Every number a ball showed, in a size a player reads.
    int numbers = 0;
    for (const platform::drawn_text& t : texts)
        if (t.area.size() == QSize(cell, cell)) {
            ++numbers;
            EXPECT_GE(t.glyph_height, platform::min_cell_glyph_pixels) << t.text.toStdString();
        }
    EXPECT_GT(numbers, 0);

    const QImage& page = f_fxd->i_hns->picture().image();
    const int per_row = f_fxd->cb_hns_x_count->currentText().toInt();
    const int rows_of_matrices = f_fxd->cb_hns_showqs->currentText().toInt() / per_row;
    const QColor red(Qt::red), white(Qt::white), black(Qt::black);
    int hits = 0;
    for (int k = 1; k <= f_fxd->cb_hns_showqs->currentText().toInt() - 1; ++k) {
        const QPoint m(((k - 1) % per_row) * (hns_geom.width + 100 / per_row),
                       ((k - 1) / per_row) * (hns_geom.height + 100 / rows_of_matrices));
        for (int i = 0; i < hns_geom.rows; ++i)
            for (int j = 0; j < hns_geom.cols; ++j) {
                const QRect c(m.x() + j * cell, m.y() + i * cell, cell, cell);
                const std::string what = "matrix " + std::to_string(k) + " cell " + std::to_string(i * hns_geom.cols + j + 1);
                const QRect ball = pixels_of(page, c, red);
                if (ball.isEmpty()) {
                    // A plain ball: its black digits clear of the ball picture's edge.
                    const QRect digits = pixels_of(page, c, black);
                    ASSERT_FALSE(digits.isEmpty()) << what << " shows no number";
                    EXPECT_TRUE(c.adjusted(2, 2, -2, -2).contains(digits.adjusted(-1, -1, 1, 1))) << what;
                    continue;
                }
                ++hits;
                // The red ball inside its cell with a ring of the ball picture round it.
                EXPECT_TRUE(c.adjusted(2, 2, -2, -2).contains(ball)) << what;
                // Its white digits, and a pixel to their left, right, top and bottom, on the red ball.
                const QRect digits = pixels_of(page, c, white);
                ASSERT_FALSE(digits.isEmpty()) << what << " shows no number";
                for (const QRect& around : {digits.adjusted(-1, 0, 1, 0), digits.adjusted(0, -1, 0, 1)})
                    for (int y = around.top(); y <= around.bottom(); ++y)
                        for (int x = around.left(); x <= around.right(); ++x) {
                            const QColor p = page.pixelColor(x, y);
                            ASSERT_TRUE(p == red || p == white) << what << ": the digits touch the ball's edge at " << x << "," << y;
                        }
            }
    }
    EXPECT_GT(hits, 0);
}

INSTANTIATE_TEST_SUITE_P(screens, hns_balls, testing::Values(QSize(1024, 768), QSize(1366, 768)),
                         [](const testing::TestParamInfo<QSize>& p) { return "at_" + std::to_string(p.param.width()); });

} // namespace
