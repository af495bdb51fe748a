/*
 * Finds lines of drawn numbers in a range of draws and picks the ball picture for each mark. A
 * record from fbd_first_shown can start build_fbd_presence, whose matrix calc_fbd_marks reads;
 * fbd_strip_cell then turns a mark and a choice into a strip cell. Matrix rows and columns count
 * from 1, and nothing is kept between calls.
 */
#include "views/fbd_rules.h"

#include <algorithm>

namespace {

// One direction: pairs of cells (r, c) and (r + dr, c + dc) both present. A cell already in a
// pair of this direction makes the next pair a run; then the head of each run, still marked as
// a pair, takes the run value from its neighbour.
void mark_direction(const fbd_matrix& p, fbd_matrix& w, int32_t columns, int dr, int dc, uint8_t pair, uint8_t run)
{
    for (auto& row : w)
        row.fill(0);
    const int32_t last_row = fbd_matrix_rows - dr;
    // These limits keep c + dc inside 1..columns: a step left starts at 2, a step right ends at
    // columns - 1.
    const int32_t c_from = dc < 0 ? 2 : 1;
    const int32_t c_to = dc > 0 || (dc == 0 && dr == 0) ? columns - 1 : columns;
    for (int32_t r = 1; r <= last_row; ++r)
        for (int32_t c = c_from; c <= c_to; ++c) {
            const int32_t r2 = r + dr, c2 = c + dc;
            if (!p[size_t(r)][size_t(c)] || !p[size_t(r2)][size_t(c2)])
                continue;
            // With 3, 4 and 5 in one row, c = 3 marks 3 and 4 as a pair, then c = 4 finds that
            // mark and makes 4 and 5 a run; 3 stays a pair until the second pass.
            const uint8_t v = (w[size_t(r)][size_t(c)] == pair || w[size_t(r)][size_t(c)] == run) ? run : pair;
            w[size_t(r)][size_t(c)] = v;
            w[size_t(r2)][size_t(c2)] = v;
        }
    for (int32_t r = 1; r <= last_row; ++r)
        for (int32_t c = c_from; c <= c_to; ++c)
            if (w[size_t(r)][size_t(c)] == pair && w[size_t(r + dr)][size_t(c + dc)] == run)
                w[size_t(r)][size_t(c)] = run;
}

} // namespace

// p is read again for each direction after q has been written, so the two must be different
// matrices.
void calc_fbd_marks(const fbd_matrix& p, fbd_matrix& q, int32_t columns)
{
    columns = std::clamp(columns, 0, 40);
    fbd_matrix w{};
    mark_direction(p, w, columns, 0, 1, fbd_consecutive_pair, fbd_consecutive_run);
    q = w;
    struct direction {
        int dr, dc;
        uint8_t pair, run;
    };
    static const direction others[] = {
        {1, 0, fbd_repeat_pair, fbd_repeat_run},
        {1, -1, fbd_diagonal_pair, fbd_diagonal_run},
        {1, 1, fbd_diagonal_pair, fbd_diagonal_run},
    };
    for (const direction& d : others) {
        mark_direction(p, w, columns, d.dr, d.dc, d.pair, d.run);
        for (size_t r = 1; r <= size_t(fbd_matrix_rows); ++r)
            for (size_t c = 1; c <= size_t(columns); ++c) {
                const uint8_t v = w[r][c];
                // A pair only fills an unmarked cell, while a run replaces what is there: a number
                // in a row pair (1) and a column run ends as 5.
                if (v == d.run || (v == d.pair && q[r][c] == fbd_none))
                    q[r][c] = v;
            }
    }
}

fbd_choice fbd_choice_of(const QString& text)
{
    if (text == QStringLiteral("标识二个以上连号,重号,斜连号"))
        return fbd_choice::two_up;
    if (text == QStringLiteral("标识三个以上连号,重号,斜连号"))
        return fbd_choice::three_up;
    if (text == QStringLiteral("取消标识"))
        return fbd_choice::none;
    return fbd_choice::all;
}

uint8_t fbd_strip_cell(fbd_choice choice, uint8_t q)
{
    // Both range tests rely on the pair values and the run values each being consecutive.
    const bool run = q >= fbd_consecutive_run && q <= fbd_diagonal_run;
    const bool pair = q >= fbd_consecutive_pair && q <= fbd_diagonal_pair;
    switch (choice) {
    case fbd_choice::all:
    case fbd_choice::two_up: return run ? 0 : pair ? 1 : 2;
    case fbd_choice::three_up: return run ? 0 : 2;
    case fbd_choice::none: break;
    }
    return 2;
}

int32_t fbd_first_shown(int32_t firstrow, int32_t count, int32_t data_rows)
{
    if (firstrow != 0)
        return firstrow >= 1 && firstrow <= count ? firstrow : 0;
    if (count < data_rows)
        return count > 0 ? 1 : 0;
    // With 100 draws and 40 data rows this gives 62; draws 62 to 100 take 39 rows and leave one
    // free.
    return std::max(1, count - (data_rows - 2));
}

fbd_presence build_fbd_presence(const t_s_dm& s, int32_t first, const std::array<uint8_t, 41>& selected)
{
    fbd_presence out;
    const int32_t count = s.recordcount();
    if (first < 1 || first > count)
        return out;
    // The draws above let a line of three ending in the first shown row be recognised. With first
    // 62 of 100, start is 60, first_row 3 and the selection lands in row 42.
    const int32_t start = std::max(1, first - 2);
    out.first_row = first - start + 1;
    int32_t t = 1;
    for (int32_t r = start; r <= count && t <= fbd_matrix_rows; ++r, ++t) {
        const tdrawrec& d = s.record(r);
        for (int i = tdrawrec::red1; i <= tdrawrec::red6; ++i)
            if (d[i] >= 1 && d[i] <= 40)
                out.p[size_t(t)][size_t(d[i])] = 1;
    }
    if (t <= fbd_matrix_rows && start + (t - 1) > count) {
        out.selection_row = t;
        for (size_t c = 1; c <= 40; ++c)
            out.p[size_t(t)][c] = selected[c] ? 1 : 0;
    }
    return out;
}
