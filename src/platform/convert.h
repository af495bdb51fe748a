#pragma once
#include <QString>
#include <QStringList>
#include <cstdint>

namespace platform {

// Decimal text to int32 the strict way: optional sign, digits only, within 32 bits.
// Leading and trailing blanks are accepted when `trimmed` is true (the usual edit-box reading);
// anything else raises the platform conversion error.
int32_t str_to_int(const QString& text, bool trimmed = true);

// A piece of outside text fit to be quoted in a message: control characters shown as "?", and
// cut to `max_chars` characters (with "…" after a cut), so a line of a foreign file never makes
// a box as wide as the screen.
QString quotable(const QString& text, int max_chars = 40);

// The lenient reading: `fallback` when the text is not such a number.
int32_t str_to_int_def(const QString& text, int32_t fallback);

// True and the value in `out` when the text is a decimal int32 (no blanks allowed).
bool try_str_to_int(const QString& text, int32_t& out);

// The numbers lo to hi as texts, for the lists of number choices.
QStringList number_items(int lo, int hi);

} // namespace platform
