#pragma once
#include "core/u_s_dm.h"

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <vector>

// One draw as it appears in a draw text file or a typed entry, before it reaches the store.
struct draw_numbers {
    int32_t issue = 0;
    std::array<int32_t, 6> reds{};
    int32_t blue = 1;
    int line = 0;  // 1-based line of the issue in the text it was read from
};

// Checks a draw against the pools of the current type and puts its main numbers in ascending
// order, the order every indicator expects. Returns the reason it cannot be stored, or empty.
// Without a special number in the type, `blue` must be 1.
QString normalize_draw(draw_numbers& d, int32_t red_max, int32_t blue_max);

struct draw_text_read {
    std::vector<draw_numbers> draws;  // every draw read, normalized, in file order
    QStringList errors;               // "第12行：…" for the first bad lines; empty when all is well
    bool ok() const { return errors.isEmpty(); }
};

// Reads draws in free format: blanks and line ends before a number are skipped, so one draw
// may run over several lines; after the last number of a draw the rest of its line is skipped;
// an issue of 0 (or the end of the text) ends the reading. With `with_blue` a draw is eight
// numbers, else seven and the special number is 1. A draw with a token that is not a number or
// a number the pools do not allow is reported by line, at most `max_errors` lines.
draw_text_read read_draw_text(const QString& text, bool with_blue, int32_t red_max, int32_t blue_max,
                              int max_errors = 5);

// Appends the draws to the store in memory only (no rewrite of its file): issue, main numbers
// and special number, every other field 0. The store is left in key state on its last draw.
void append_draws(t_s_dm& s, const std::vector<draw_numbers>& draws);

// The export format: each field two digits at least, one blank after every field (the last too).
QString format_draw_line(const draw_numbers& d, bool with_blue);

// The name a text export (draws, indicator values) is written to: ".txt" appended unless the name
// already holds it (the comparison is case-sensitive, so "abc.TXT" becomes "abc.TXT.txt").
QString export_file_name(const QString& chosen);

// The issue of every stored draw as text, in store order: what the issue range lists offer.
QStringList issue_texts(const t_s_dm& s);
// The same issues as numbers, for lists that write out only the items they show.
std::vector<int32_t> issue_numbers(const t_s_dm& s);
