#pragma once
// The matrix file (".jz") and the matrix dialog's box texts, without a window: the determinant
// page and the field chart read and write their orders through these.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

// Both sizes of a matrix lie in 1..10: the dialog has ten columns and rows of boxes, and an
// order holds at most 100 cells.
constexpr int32_t jz_max_side = 10;

// One order as a file holds it: cells row by row, top row first (cols × rows values).
struct jz_matrix {
    QString name;
    int32_t cols = 0;
    int32_t rows = 0;
    std::vector<int32_t> cells;
};

// The cell text of a box of the matrix dialog: "空" is the empty cell "99", an empty box "00",
// one character gets a leading "0", a longer text keeps its last two characters.
QString box_cell_text(const QString& box);
// Whether a box holds something the cell text can be read from: 空, nothing, or digits only.
bool box_is_number(const QString& box);

// The file's text (CR LF line ends): the name, the columns, the rows, then one line per row of
// its cell texts each followed by one blank ("05 17 99 ").
QString jz_file_text(const QString& name, int32_t cols, int32_t rows, const QStringList& row_major_cells);

// Reads a file's text: the name from line 1, the first integer of lines 2 and 3 as columns and
// rows, then the cells as whitespace-separated integers, the first cols × rows of them. Nothing
// when a size lies outside 1..10, fewer cells are there, or a cell is no number of 0..99.
std::optional<jz_matrix> parse_jz_text(const QString& text);
// The same from a file (UTF-8, or GBK from older files); nothing when it cannot be read either.
std::optional<jz_matrix> read_jz_file(const QString& path);

// The message for a file that is no matrix file.
QString jz_format_message(const QString& path);
