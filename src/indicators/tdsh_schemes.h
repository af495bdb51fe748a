#pragma once
// The files behind the kill and fixed-number schemes: the four scheme formula files of every
// lottery type, which the program creates and rewrites, and the self-defined kill scheme files
// (".scs"), which it only reads. No widgets here; the page shows what these return.
#include "core/shared_state.h"

#include <QString>
#include <cstdint>
#include <vector>

// The formula every line of a new scheme file holds: the last digit of the previous draw's sum.
inline constexpr char16_t default_scheme_formula[] = u"[-1]z_hw";

// exe_dir + "save/" + stem + type + ".txt" ("save/hmsh0.txt" … "save/fqtd10.txt").
QString scheme_file_path(const QString& stem, int32_t cpstyle);

// The file's text: one formula a line, each ended by CR LF, in store order.
QString scheme_file_text(const tscheme_store& store);

// Fills `store` from its scheme file. A missing file is first created with the default formula
// on every line (a file that cannot be created still leaves the defaults in memory); a file
// that exists but cannot be read is left alone and the store reads empty. Lines are taken as
// they stand, less a trailing CR; a short file leaves the rest empty, extra lines are ignored.
// Returns what the user must be told, empty when all went well.
QString load_scheme_store(tscheme_store& store, const QString& path);

// Writes the whole store over its file (written aside and renamed, so a failed write keeps the
// old file). Returns the message for the user, empty on success.
QString save_scheme_store(const tscheme_store& store, const QString& path);

// A self-defined kill scheme file: the indicator expression, its value range and 10 schemes of
// 100 formulas.
struct selfsh_scheme {
    QString zb;
    int32_t qzfrom = 0;
    int32_t qzto = 0;
    std::vector<QString> formulas;  // 1000, store order
};

// The most values a range may span: the intersection statistics keep one count per value.
constexpr int32_t selfsh_max_values = 1000;

// Reads and checks a whole ".scs" text: line 1 the expression as it stands, lines 2 and 3
// decimal integers (blanks around them allowed), lower <= upper and at most 1000 values, then
// up to 1000 formula lines (a short file leaves the rest empty). Returns the message naming the
// faulty line, empty when `out` holds the file.
QString parse_selfsh_text(const QString& text, const QString& path, selfsh_scheme& out);
// The same from the file; a file that cannot be read gets its own message.
QString read_selfsh_file(const QString& path, selfsh_scheme& out);
