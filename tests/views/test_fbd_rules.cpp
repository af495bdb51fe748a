// The red distribution page's rules without a window: marks of runs and pairs in the four
// directions, the picture each mark choice gives them, and which draws a drawing takes.
#include "fxd_fixture.h"
#include "views/fbd_rules.h"

#include <gtest/gtest.h>

using namespace fxdtest;

namespace {

struct cell {
    int row, col;
};

// Builds a matrix that is zero except for the given cells. Rows and columns are those of the
// rules, used from 1, so a case can be read as draw and number.
fbd_matrix presence(std::initializer_list<cell> cells)
{
    fbd_matrix p{};
    for (const cell& c : cells)
        p[size_t(c.row)][size_t(c.col)] = 1;
    return p;
}

TEST(fbd_rules, marks_of_small_presence_matrices)
{
    struct mark_case {
        const char* what;
        std::initializer_list<cell> present;
        std::initializer_list<std::pair<cell, uint8_t>> expected;
    };
    // In the expected values 1, 2 and 3 are pairs along a draw, down a column and on a diagonal,
    // and 4, 5 and 6 the runs of three or more in the same order. A gap breaks a chain: 7 and 9 in
    // one draw, or 7 in rows 1 and 3, stay 0. Only the listed cells are compared.
    const mark_case cases[] = {
        {"three consecutive in one draw", {{1, 7}, {1, 8}, {1, 9}}, {{{1, 7}, 4}, {{1, 8}, 4}, {{1, 9}, 4}}},
        {"four consecutive", {{1, 5}, {1, 6}, {1, 7}, {1, 8}}, {{{1, 5}, 4}, {{1, 8}, 4}}},
        {"a consecutive pair", {{1, 7}, {1, 8}}, {{{1, 7}, 1}, {{1, 8}, 1}}},
        {"last two columns", {{1, 32}, {1, 33}}, {{{1, 32}, 1}, {{1, 33}, 1}}},
        {"a number in three draws", {{1, 12}, {2, 12}, {3, 12}}, {{{1, 12}, 5}, {{2, 12}, 5}, {{3, 12}, 5}}},
        {"a number in two draws", {{4, 12}, {5, 12}}, {{{4, 12}, 2}, {{5, 12}, 2}}},
        {"diagonal to the right", {{1, 5}, {2, 6}, {3, 7}}, {{{1, 5}, 6}, {{2, 6}, 6}, {{3, 7}, 6}}},
        {"diagonal to the left", {{1, 7}, {2, 6}, {3, 5}}, {{{1, 7}, 6}, {{2, 6}, 6}, {{3, 5}, 6}}},
        {"a diagonal pair", {{10, 20}, {11, 21}}, {{{10, 20}, 3}, {{11, 21}, 3}}},
        {"rows 43 and 44", {{43, 3}, {44, 3}}, {{{43, 3}, 2}, {{44, 3}, 2}}},
        {"alone", {{1, 7}, {1, 9}, {3, 7}}, {{{1, 7}, 0}, {{1, 9}, 0}, {{3, 7}, 0}}},
        // A consecutive pair keeps its mark over a repeat pair; a repeat run replaces it.
        {"pair over pair", {{1, 7}, {1, 8}, {2, 7}}, {{{1, 7}, 1}, {{1, 8}, 1}, {{2, 7}, 2}}},
        {"run over pair", {{1, 7}, {1, 8}, {2, 7}, {3, 7}}, {{{1, 7}, 5}, {{1, 8}, 1}, {{3, 7}, 5}}},
        {"pair where a run stands", {{1, 7}, {1, 8}, {1, 9}, {2, 9}}, {{{1, 9}, 4}, {{2, 9}, 2}}},
    };
    for (const mark_case& c : cases) {
        fbd_matrix q{};
        q[1][1] = 9;  // whatever it held before
        calc_fbd_marks(presence(c.present), q, 33);
        for (const auto& [at, v] : c.expected)
            EXPECT_EQ(q[size_t(at.row)][size_t(at.col)], v) << c.what << " at " << at.row << "," << at.col;
    }
}

TEST(fbd_rules, strip_cells_by_choice)
{
    // The last text belongs to no choice and has to give the same cells as the first.
    const QString texts[] = {QStringLiteral("显示全部标识"), QStringLiteral("标识二个以上连号,重号,斜连号"),
                             QStringLiteral("标识三个以上连号,重号,斜连号"), QStringLiteral("取消标识"),
                             QStringLiteral("别的")};
    // Rows: the texts; columns: q = 0, a pair (1, 2, 3), a run (4, 5, 6).
    const uint8_t expected[][3] = {{2, 1, 0}, {2, 1, 0}, {2, 2, 0}, {2, 2, 2}, {2, 1, 0}};
    for (size_t t = 0; t < 5; ++t) {
        // Cell 0 is the picture of a run, 1 that of a pair and 2 the plain ball, so a choice works
        // by sending marks it does not show to 2.
        const fbd_choice choice = fbd_choice_of(texts[t]);
        EXPECT_EQ(fbd_strip_cell(choice, 0), expected[t][0]) << t;
        for (uint8_t q = 1; q <= 3; ++q)
            EXPECT_EQ(fbd_strip_cell(choice, q), expected[t][1]) << t << " " << int(q);
        for (uint8_t q = 4; q <= 6; ++q)
            EXPECT_EQ(fbd_strip_cell(choice, q), expected[t][2]) << t << " " << int(q);
    }
}

TEST(fbd_rules, first_shown_draw)
{
    // A firstrow of 0 asks for the last page: count - (rows - 2), but at least 1. So 2513 - 36 =
    // 2477 and 100 - 18 = 82, while 10 or 37 draws with 38 rows start at 1 and 38 draws at 2. Any
    // other firstrow is taken as it is, and one past the last draw, or an empty store, gives 0.
    struct {
        int32_t firstrow, count, rows, first;
    } cases[] = {{0, 2513, 38, 2477}, {0, 100, 20, 82}, {0, 10, 38, 1}, {0, 37, 38, 1}, {0, 38, 38, 2},
                 {5, 100, 38, 5},     {101, 100, 38, 0}, {0, 0, 38, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(fbd_first_shown(c.firstrow, c.count, c.rows), c.first) << c.firstrow << " " << c.count;
}

TEST(fbd_rules, presence_takes_two_draws_above_and_the_selection_below)
{
    standard_pools();
    t_s_dm store;
    std::vector<draw> draws = plain_draws(20);
    // Draws 19 and 20 are replaced by fixed numbers, so that 10 repeats and 20, 21 form a diagonal
    // leading into the selection.
    draws[18].reds = {1, 2, 3, 10, 20, 30};
    draws[19].reds = {4, 5, 6, 10, 21, 31};
    fill_store(store, draws);
    std::array<uint8_t, 41> selected{};
    selected[10] = 1;
    selected[22] = 1;

    fbd_presence at10 = build_fbd_presence(store, 10, selected);
    // Two draws are put above the first shown one so that chains reaching into the page are
    // recognised. Draw 10 is then in row 3 and draw n in row n - 7: draw 19 in row 12, draw 20 in
    // row 13, the selection in row 14.
    EXPECT_EQ(at10.first_row, 3);
    EXPECT_EQ(at10.selection_row, 14) << "draws 8..20, then the selection";
    EXPECT_EQ(at10.p[14][10], 1);
    EXPECT_EQ(at10.p[14][22], 1);
    EXPECT_EQ(at10.p[12][1], 1);
    // Near the start fewer draws are there to go above: none before draw 1, one before draw 2.
    EXPECT_EQ(build_fbd_presence(store, 1, selected).first_row, 1);
    EXPECT_EQ(build_fbd_presence(store, 2, selected).first_row, 2);

    // The selection continues the repeat of 10 and the diagonal 20, 21, 22.
    fbd_matrix q{};
    calc_fbd_marks(at10.p, q, 33);
    EXPECT_EQ(q[12][10], fbd_repeat_run);
    EXPECT_EQ(q[13][10], fbd_repeat_run);
    EXPECT_EQ(q[14][10], fbd_repeat_run);
    EXPECT_EQ(q[12][20], fbd_diagonal_run);
    EXPECT_EQ(q[14][22], fbd_diagonal_run);

    // Far from the end nothing of the selection fits in.
    std::vector<draw> many = plain_draws(100);
    fill_store(store, many);
    // The matrix takes 44 rows. From draw 60 the rows hold 58 to 100, 43 draws, and the selection
    // gets the last one; from 59 on there are 44 draws and no row is left, which is reported as 0.
    EXPECT_EQ(build_fbd_presence(store, 10, selected).selection_row, 0);
    EXPECT_EQ(build_fbd_presence(store, 60, selected).selection_row, 44) << "draws 58..100, then the selection";
    EXPECT_EQ(build_fbd_presence(store, 59, selected).selection_row, 0);
}

} // namespace
