// The determinant rules without a window: the box texts and the matrix file, the page layout,
// empty rows and columns, the random order, the cell under a click, and what the filters hand on.
#include "test_support.h"

#include "core/random.h"
#include "core/shared_state.h"
#include "fxd_fixture.h"
#include "platform/files.h"
#include "views/hns_rules.h"
#include "views/jz_file.h"

#include <gtest/gtest.h>
#include <set>

using namespace fxdtest;

namespace {

TEST(hns_boxes, box_texts_become_two_digit_cells)
{
    // A number shorter than two digits is filled with zeros on the left and a longer one keeps its
    // last two, so "5" gives 05 and "123" gives 23. An empty box counts as a number and gives 00,
    // while 空 gives 99, the mark of an empty cell. A sign or letter makes the box no number.
    struct {
        const char* box;
        const char* cell;
        bool number;
    } const cases[] = {
        {"空", "99", true}, {"5", "05", true}, {"123", "23", true}, {"07", "07", true},
        {"", "00", true},   {"ab", "ab", false}, {"1a", "1a", false}, {"-3", "-3", false},
    };
    for (const auto& c : cases) {
        const QString box = QString::fromUtf8(c.box);
        EXPECT_EQ(box_is_number(box), c.number) << c.box;
        // For a text that is no number the cell column is not compared; callers are expected to
        // ask box_is_number first.
        if (c.number) {
            EXPECT_EQ(box_cell_text(box), QString::fromUtf8(c.cell)) << c.box;
        }
    }
}

TEST(hns_file, writes_the_name_the_sizes_and_rows_of_cells)
{
    // Columns come before rows, both in the arguments and in the file, and the cells run row by
    // row. The text is then parsed back, where "05" becomes the number 5.
    const QString text = jz_file_text(QStringLiteral("我的"), 3, 2, {"99", "05", "23", "01", "02", "03"});
    EXPECT_EQ(text, QStringLiteral("我的\r\n3\r\n2\r\n99 05 23 \r\n01 02 03 \r\n"));
    const std::optional<jz_matrix> m = parse_jz_text(text);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->name, QStringLiteral("我的"));
    EXPECT_EQ(m->cols, 3);
    EXPECT_EQ(m->rows, 2);
    EXPECT_EQ(m->cells, (std::vector<int32_t>{99, 5, 23, 1, 2, 3}));
}

TEST(hns_file, refuses_sizes_outside_one_to_ten_and_short_or_bad_cells)
{
    // The sizes may be right and the file still refused: 10 × 10 needs 100 cells, and 2 × 2 with
    // three cells is one short. A cell of 100 is refused as well, since cells have two digits. "2
    // 列" passes as 2 because the number at the start of the line counts, and its two cells are
    // found although they stand on separate lines.
    struct {
        const char* text;
        bool ok;
    } const cases[] = {
        {"a\n1\n1\n07\n", true},
        {"a\n10\n10\n" /* no cells */, false},
        {"a\n11\n1\n01 02 03 04 05 06 07 08 09 10 11\n", false},
        {"a\n0\n3\n", false},
        {"a\n2\n2\n01 02 03\n", false},
        {"a\n2\n2\n01 02\nxx 04\n", false},
        {"a\n2\n2\n01 02\n03 100\n", false},
        {"a\r\n2 列\r\n1\r\n01\r\n02\r\n", true},  // LF or CR LF, cells across lines
        {"a\nsix\n1\n01\n", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parse_jz_text(QString::fromUtf8(c.text)).has_value(), c.ok) << c.text;
}

TEST(hns_file, reads_gbk_files_of_older_versions)
{
    vztest::temp_folder folder;
    const QString path = folder.file(QStringLiteral("old.jz"));
    // The bytes are GBK and not UTF-8, so the reader has to recognise the encoding to get the
    // Chinese name right. The digits are the same in both and would not reveal a mistake.
    ASSERT_TRUE(platform::save_file(path, platform::to_gbk(QStringLiteral("旧行列式\r\n2\r\n1\r\n03 04 \r\n"))).isEmpty());
    const std::optional<jz_matrix> m = read_jz_file(path);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->name, QStringLiteral("旧行列式"));
    EXPECT_EQ(m->cells, (std::vector<int32_t>{3, 4}));
    EXPECT_FALSE(read_jz_file(folder.file(QStringLiteral("missing.jz"))));
}

TEST(hns_layout, binds_by_the_side_that_leaves_less_per_cell)
{
    // 14 a page at 7 to a row makes 2 rows of matrices. The expected gaps match 100 pixels shared
    // out and rounded down: 100 / 7 = 14 across and 100 / 2 = 50 down. The side that binds keeps
    // its remainder, as in width 157 for six cells of 26, while the other side is an exact
    // multiple, 6 * 26 = 156.
    struct {
        int w, h, per_page, per_row, cols, rows;
        int width, height, cell, gap_x, gap_y;
    } const cases[] = {
        // 1200 / 42 = 28 < 600 / 12 = 50: width-bound, (1200 - 100) / 7 = 157, cell 26.
        {1200, 600, 14, 7, 6, 6, 157, 156, 26, 14, 50},
        // 1200 / 42 = 28 > 300 / 12 = 25: height-bound, (300 - 110) / 2 = 95, cell 15.
        {1200, 300, 14, 7, 6, 6, 90, 95, 15, 14, 50},
        // 50 a page of 10 × 10, 10 to a row: 5 rows of matrices.
        {1600, 900, 50, 10, 10, 10, 150, 150, 15, 10, 20},
    };
    for (const auto& c : cases) {
        const auto l = layout_hns_page(c.w, c.h, c.w, c.h, c.per_page, c.per_row, c.cols, c.rows);
        // Asserted because the result is dereferenced in the lines that follow.
        ASSERT_TRUE(l);
        EXPECT_EQ(l->cell, c.cell) << c.w << "x" << c.h;
        EXPECT_EQ(l->height, c.height) << c.w << "x" << c.h;
        EXPECT_EQ(l->gap_x, c.gap_x);
        EXPECT_EQ(l->gap_y, c.gap_y);
        EXPECT_EQ(l->width, c.width);
    }
    // No row of matrices: more to a row than a page holds, or an empty count.
    EXPECT_FALSE(layout_hns_page(800, 600, 800, 600, 6, 7, 6, 6));
    // The call above has 6 / 7 = 0 full rows by integer division, this one no matrices at all.
    // Both must give no layout, since a cell size would mean dividing by zero.
    EXPECT_FALSE(layout_hns_page(800, 600, 800, 600, 0, 7, 6, 6));
}

TEST(hns_matrix, empty_rows_and_columns_of_a_draw)
{
    const hns_order plain = plain_hns_order();
    // Indexed by the number drawn, not by its position in the order. Number 16 sits at index 15 of
    // the plain order, which is row 15 / 6 = 2 and column 15 % 6 = 3, counted from zero.
    std::array<bool, 256> hit{};
    hit[16] = true;  // row 3, column 4 of the plain 6 × 6
    const hns_empty_lines e = empty_lines(plain, 6, 6, hit);
    // True means that no number of the line was hit, so the one hit clears exactly one row and one
    // column.
    EXPECT_EQ(e.rows, (std::vector<bool>{true, true, false, true, true, true}));
    EXPECT_EQ(e.cols, (std::vector<bool>{true, true, true, false, true, true}));
    // An empty cell is hit only when 99 itself is marked.
    hns_order o = plain;
    o[0] = 99;
    std::array<bool, 256> none{};
    EXPECT_TRUE(empty_lines(o, 6, 6, none).rows[0]);
    none[99] = true;
    EXPECT_FALSE(empty_lines(o, 6, 6, none).rows[0]);
}

TEST(hns_matrix, random_order_shuffles_only_the_cells_in_use)
{
    for (uint64_t seed : {1u, 7u, 12345u}) {
        seed_random(seed);
        // Starts with zeros, so the function has to lay down the plain numbers itself before it
        // shuffles. The check of the cells from index 36 on relies on that.
        hns_order o{};
        random_hns_order(o, 36);
        // 36 different values with 1 as the lowest and 36 as the highest can only be the numbers 1
        // to 36, each once.
        std::set<int> first(o.begin(), o.begin() + 36);
        EXPECT_EQ(first.size(), 36u);
        EXPECT_EQ(*first.begin(), 1);
        EXPECT_EQ(*first.rbegin(), 36);
        for (size_t i = 36; i < 100; ++i)
            EXPECT_EQ(o[i], i + 1);
    }
    // The same seed gives the same order; the swap of each position with any position.
    seed_random(99);
    // The generator is one shared state, so it is seeded again before the reference order is
    // built. A single extra draw in either place would shift all later swaps.
    hns_order a{};
    random_hns_order(a, 36);
    seed_random(99);
    hns_order expected = plain_hns_order();
    // One draw for each position, in rising order, from all 36 positions and not just those still
    // ahead. Another way of shuffling would also give a valid order, but not the same one for a
    // given seed.
    for (int p = 0; p < 36; ++p)
        std::swap(expected[size_t(p)], expected[size_t(random_below(36))]);
    EXPECT_EQ(a, expected);
}

TEST(hns_matrix, click_index_counts_cells_only)
{
    // The origin is (100, 50) and a cell is 20 pixels wide and high. The index counts from one and
    // 0 means no cell. (200, 150) is column 5, row 5 from zero, so 5 * 6 + 5 + 1 = 36. At x = 99
    // the offset is -1, and -1 / 20 is 0 in C++, so the left edge has to be tested before dividing
    // or the click would land in the first column.
    struct {
        int x, y, index;
    } const cases[] = {
        {100, 50, 1}, {119, 69, 1}, {120, 50, 2}, {100 + 20 * 5 + 3, 50, 6},
        {100, 70, 7}, {100 + 20 * 5, 50 + 20 * 5, 36},
        {100 + 20 * 6, 50, 0},  // the margin right of the cells
        {100, 50 + 20 * 6, 0},  // below them
        {99, 50, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(hns_cell_at(c.x, c.y, 100, 50, 20, 6, 6), c.index) << c.x << "," << c.y;
}

// ---- filters ----

TEST(hns_filters, group_of_ticked_rows_and_columns)
{
    const hns_order plain = plain_hns_order();
    // Takes lines counted from one and sets flag k - 1.
    auto ticks = [](std::initializer_list<int> on) {
        std::vector<bool> t(11, false);
        for (int k : on)
            t[size_t(k - 1)] = true;
        return t;
    };
    // Row 1 gives 1 to 6 and column 1 gives 1, 7, 13, 19, 25, 31. The group is their union in
    // rising order. A ticked line beyond the size in use adds nothing, even though its tick stays
    // set.
    struct {
        std::initializer_list<int> rows, cols;
        std::vector<int32_t> group;
    } const cases[] = {
        {{1}, {1}, {1, 2, 3, 4, 5, 6, 7, 13, 19, 25, 31}},  // the crossing cell once
        {{1}, {}, {1, 2, 3, 4, 5, 6}},
        {{8}, {}, {}},                 // beyond the size
        {{}, {7}, {}},
        {{6}, {}, {31, 32, 33, 34, 35, 36}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(hns_group(plain, 6, 6, ticks(c.rows), ticks(c.cols)), c.group);
    // Numbers above 40 and empty cells are left out.
    EXPECT_EQ(hns_group(plain, 10, 10, ticks({10}), ticks({})), std::vector<int32_t>{});
    // The second cell, number 2, becomes an empty one, so row 1 gives five numbers and no 99.
    hns_order o = plain;
    o[1] = 99;
    EXPECT_EQ(hns_group(o, 6, 6, ticks({1}), ticks({})), (std::vector<int32_t>{1, 3, 4, 5, 6}));
}

TEST(hns_filters, counts_are_picked_digit_by_digit)
{
    // No number is ever read as a whole: "10" means the counts 1 and 0, not ten. Digits above max
    // and other characters are skipped, repeated digits count once, and the result is sorted, so
    // "9 8" gives 8, 9.
    struct {
        const char* text;
        int max;
        std::vector<int32_t> digits;
    } const cases[] = {
        {"1 2 4", 6, {1, 2, 4}}, {"124", 6, {1, 2, 4}}, {"10", 6, {0, 1}}, {"0", 6, {0}},
        {"789", 6, {}},          {"abc", 6, {}},        {"9 8", 9, {8, 9}}, {"21,2", 9, {1, 2}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(digits_in(QString::fromUtf8(c.text), c.max), c.digits) << c.text;
}

TEST(hns_filters, lines_and_captions)
{
    // The blanks are part of the expected text: two after each number of the group and one after
    // each count. The tolerance word appears only when the flag is set.
    EXPECT_EQ(hns_group_line({1, 2, 3, 4, 5, 6}, {1, 2}, true),
              QStringLiteral("号码组: 1  2  3  4  5  6  ;出现个数:1 2 容错"));
    EXPECT_EQ(hns_group_line({7}, {0}, false), QStringLiteral("号码组: 7  ;出现个数:0 "));
    EXPECT_EQ(hns_code_line(QStringLiteral("c_hnskhkn_0_6_6"), true, QStringLiteral(" 1 2")),
              QStringLiteral("c_hnskhkn_0_6_6  容错  取值:  1 2"));
    EXPECT_EQ(hns_hits_caption({1, 3}, {}), QStringLiteral("行：1,3, 列： 的奖号出现个数走势图（过滤助手）"));
    // The flag picks the prefix; the kind and the two texts follow in the order they are passed.
    EXPECT_EQ(hns_code(true, 1, QStringLiteral("5"), QStringLiteral("7")), QStringLiteral("c_hnszhxt_1_5_7"));
    EXPECT_EQ(hns_code(false, 2, QStringLiteral("6"), QStringLiteral("6")), QStringLiteral("c_hnskhkn_2_6_6"));
}

TEST(hns_filters, series_of_the_codes_on_the_plain_order)
{
    standard_pools();
    t_s_dm s;
    fill_store(s, {{2010001, {1, 2, 3, 4, 5, 6}, 1}, {2010002, {1, 8, 15, 22, 29, 36}, 2}});
    s.setrecno(1);
    // The cells are shared state outside this test, so they are put back at the end. The checks in
    // between are EXPECTs, which do not leave the function, so the restore is reached after a
    // failed check too.
    const hns_order saved = hns_filter_cells;
    hns_filter_cells = plain_hns_order();
    // The first draw fills row 1, the second runs down the diagonal. Without the pattern flag the
    // value counts empty rows, empty columns or both: 5, 0 and 5 for the first draw. With it, one
    // bit is set for each line that was hit: row 1 alone is 1, all six are 63, and kind 2 puts the
    // columns six bits above the rows, so the first draw gives 1 + 63 * 64 = 4033.
    struct {
        bool pattern;
        uint8_t kind;
        int32_t first, second;
    } const cases[] = {
        {false, 0, 5, 0}, {false, 1, 0, 0}, {false, 2, 5, 0},
        {true, 0, 1, 63}, {true, 1, 63, 63}, {true, 2, 1 | 63 << 6, 63 | 63 << 6},
    };
    for (const auto& c : cases) {
        const hns_series_range r = fill_hns_code_series(s, c.pattern, c.kind, 6, 6);
        EXPECT_EQ(s.record(1)[tdrawrec::value], c.first) << c.pattern << int(c.kind);
        EXPECT_EQ(s.record(2)[tdrawrec::value], c.second) << c.pattern << int(c.kind);
        EXPECT_EQ(r.lo, std::min(c.first, c.second));
        // Two equal values would leave a range of no height, so the top goes 5 above the bottom:
        // two zeros give 0 to 5, and twice 63 gives 63 to 68.
        EXPECT_EQ(r.hi, std::max(c.first, c.second) == r.lo ? r.lo + 5 : std::max(c.first, c.second));
        EXPECT_EQ(s.recno(), 1) << "the cursor stays";
    }
    // The group of row 1 and column 1. The first draw has all six of its numbers in it, the second
    // only the 1.
    fill_hns_hits(s, {1, 2, 3, 4, 5, 6, 7, 13, 19, 25, 31});
    EXPECT_EQ(s.record(1)[tdrawrec::value], 6);
    EXPECT_EQ(s.record(2)[tdrawrec::value], 1);
    hns_filter_cells = saved;
}

} // namespace
