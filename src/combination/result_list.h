#pragma once
// The red results of the combination tab as plain data: the combinations with their tolerance
// codes, the page arithmetic of the result grid, and the text forms of the list (the combination
// list file of 保存组号 / 载入组号 and the print file).
#include "combination/zh_state.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

constexpr int64_t result_capacity = tzh_state::result_room;
constexpr int32_t results_per_page = tzh_state::page_size;

// Results in order with one code each (0 = passed exactly, else the code of a tolerated miss).
struct result_list {
    std::vector<tcombo> combos;
    std::vector<uint8_t> codes;

    int64_t size() const { return int64_t(combos.size()); }
    bool empty() const { return combos.empty(); }
    void clear()
    {
        combos.clear();
        codes.clear();
    }
    void append(const tcombo& c, uint8_t code = 0)
    {
        combos.push_back(c);
        codes.push_back(code);
    }
    // Removes result k (0-based); the later results and their codes move up by one.
    void remove(int64_t k);
    void swap_entries(int64_t a, int64_t b);
    void truncate(int64_t n);
};

// Pages of `count` results, 10000 a page, the last one partial; 0 without results.
int32_t page_count(int64_t count);
// The 0-based index of the result shown in grid row `row` (1-based, row 0 is the header) of
// `page` (1-based).
int64_t result_index(int32_t page, int32_t row);

// Sorts six numbers ascending.
tcombo sorted_combo(tcombo c);
// True when the six numbers are distinct and each lies in 1..red_max.
bool valid_combo(const tcombo& c, int32_t red_max);

// The combination list file: each number as two digits followed by one blank, CR LF after
// every line, no header.
QByteArray combination_list_bytes(const result_list& r);

// Reads a combination list file whole. Empty lines are skipped and text after the sixth number
// of a line is ignored; every other line must start with six distinct numbers 1..red_max,
// which are stored ascending with code 0. On any bad line nothing is returned: false, with a
// message naming the first bad lines.
bool parse_combination_list(const QByteArray& bytes, int32_t red_max, result_list& out, QString& message);

// Reads n blank-separated whole numbers 0..255 from the start of [p, end) into out; false when
// the line has fewer or one of them is no decimal integer in that range.
bool read_list_numbers(const char* p, const char* end, uint8_t* out, int n);
// Walks the lines of a number list file (LF or CR LF); `take` gets each non-empty line from its
// first non-blank character to its end and says whether the line is good. Returns the first
// five bad line numbers joined by "、" (then "等" when there are more), empty when none is bad.
QString bad_list_lines(const QByteArray& bytes, const std::function<bool(const char*, const char*)>& take);

// The print file: a header line, then per result "第n条" padded to 12 columns (a CJK character
// takes two) and for each number six blanks and the two-digit number. Lines end in CR LF.
QString print_file_text(const result_list& r);
// One line of a print file: record `number` and n numbers, with its CR LF.
void append_print_line(QString& out, int64_t number, const uint8_t* numbers, int n);
