#pragma once
#include <QString>
#include <cstdint>

// How every screen writes a ball number: two digits at least ("05", "12", "-5").
QString inttostr2(int32_t n);

// n in decimal, padded on the left with `width` zeros (blanks when `spaces`), then cut to its
// last `width` characters: (7, 3) "007", (1234, 3) "234", (7, 4, spaces) "   7".
QString inttostr_w(int32_t n, int32_t width, bool spaces = false);

// Non-overlapping occurrences of `sub` in `text`, searching on after each match; 0 for an
// empty `sub`.
int32_t count_substr(const QString& sub, const QString& text);

// The number of draws a chart page's size box names ("显示36期" 36 …); 0 for any other text.
int32_t qs_from_text(const QString& text);
