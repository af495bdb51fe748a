// The texts a table draws tell which of their picture's edges its scroll bars reach past, and how
// much room the scrolled cells have: a cell cut at such an edge is only the next part of the table.
#include "platform/canvas.h"
#include "platform/string_grid.h"

#include <QScrollBar>
#include <algorithm>
#include <gtest/gtest.h>

using platform::drawn_text;
using platform::string_grid;

namespace {

// `scrolls` is the set of directions every text of the table must report. It follows the bars
// rather than the size: the 30 by 40 table reports both directions with bars as needed and none
// with the bars switched off.
struct scroll_case {
    const char* what;
    int cols, rows;
    Qt::ScrollBarPolicy policy;
    Qt::Orientations scrolls;
};

class scrolled_texts : public testing::TestWithParam<scroll_case> {};

TEST_P(scrolled_texts, tell_the_edges_the_bars_reach)
{
    const scroll_case& k = GetParam();
    string_grid grid;
    grid.setFrameShape(QFrame::NoFrame);
    grid.setHorizontalScrollBarPolicy(k.policy);
    grid.setVerticalScrollBarPolicy(k.policy);
    grid.set_size(k.cols, k.rows);
    grid.set_fixed_cols(1);
    grid.set_fixed_rows(1);
    grid.set_default_col_width(40);
    grid.set_default_row_height(20);
    grid.set_col_width(0, 50);
    grid.set_row_height(0, 24);
    for (int r = 0; r < k.rows; ++r)
        for (int c = 0; c < k.cols; ++c)
            grid.set_cell(c, r, QString::number(c + r));
    // Before any grid lines, 4 columns take 50 + 3 * 40 = 170 pixels and fit in 300, while 30 take
    // 1210. 5 rows take 24 + 4 * 20 = 104 and fit in 200, while 40 take 804.
    grid.resize(300, 200);
    grid.show();

    std::vector<drawn_text> seen;
    // The recorder keeps a pointer to this local vector, so it must be given nullptr again before
    // the vector goes out of scope.
    platform::record_drawn_texts(&seen);
    grid.render_to_image();
    platform::record_drawn_texts(nullptr);

    ASSERT_FALSE(seen.empty()) << k.what;
    const QSize view = grid.viewport()->size();
    for (const drawn_text& t : seen) {
        EXPECT_EQ(t.scrolls, k.scrolls) << k.what << " " << t.text.toStdString();
        // One pixel more than the header sizes set above: 50 + 1 across and 24 + 1 down.
        EXPECT_EQ(t.window, QSize(view.width() - 51, view.height() - 25)) << k.what << ": the room right of and below the headers";
    }
    platform::canvas after(10, 10);
    platform::record_drawn_texts(&seen);
    after.text_out(0, 0, QStringLiteral("1"));
    platform::record_drawn_texts(nullptr);
    EXPECT_EQ(seen.back().scrolls, Qt::Orientations()) << k.what << ": the scope ends with the paint";
}

INSTANTIATE_TEST_SUITE_P(
    grids, scrolled_texts,
    testing::Values(scroll_case{"fits", 4, 5, Qt::ScrollBarAsNeeded, {}},
                    scroll_case{"wider", 30, 5, Qt::ScrollBarAsNeeded, Qt::Horizontal},
                    scroll_case{"taller", 4, 40, Qt::ScrollBarAsNeeded, Qt::Vertical},
                    scroll_case{"both", 30, 40, Qt::ScrollBarAsNeeded, Qt::Horizontal | Qt::Vertical},
                    scroll_case{"no bars", 30, 40, Qt::ScrollBarAlwaysOff, {}}),
    [](const testing::TestParamInfo<scroll_case>& p) {
        // Test names may hold only letters, digits and underscores, so "no bars" becomes
        // "no_bars".
        std::string s = p.param.what;
        std::replace(s.begin(), s.end(), ' ', '_');
        return s;
    });

} // namespace
