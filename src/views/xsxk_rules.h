#pragma once
// Pair co-occurrence without a window: how often two red numbers were drawn together over a
// range of draws, and which pairs attract (seen together more often than one threshold) or
// repel (less often than another).
#include "core/u_s_dm.h"

#include <QColor>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>

// Red numbers 0..40: the largest pool of any lottery type. [a][b] = [b][a] = draws holding both,
// [a][a] = draws holding a.
constexpr int32_t pair_side = 41;
using pair_counts = std::array<std::array<int32_t, pair_side>, pair_side>;

// Counts `n` draws backwards from record `end`, ending early after the first draw; n <= 0 counts
// nothing. The table is zeroed first.
void count_pairs(const t_s_dm& s, int32_t end, int32_t n, pair_counts& out);

// "01:02==>3次"
QString pair_item(int32_t r, int32_t c, int32_t count);

struct pair_lists {
    QStringList attract;  // 相生
    QStringList repel;    // 相克
};
// Each pair once (r < c), ordered by the larger number, then the smaller; the attract test comes
// first, so a pair can never be in both lists, and a count equal to a threshold is in neither.
pair_lists list_pairs(const pair_counts& counts, int32_t max_red, int32_t attract_above, int32_t repel_below);

// The fill of a count cell.
QColor pair_colour(int32_t count, int32_t attract_above, int32_t repel_below);
extern const QColor pair_header_colour;
extern const QColor pair_neutral_colour;
