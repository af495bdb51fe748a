/*
 * Checks the small text helpers with tables of input and expected result: padding numbers,
 * counting substrings and reading a choice text. The rows cover signs, empty text and widths of
 * zero or less.
 */
#include "core/formatting.h"

#include <gtest/gtest.h>

TEST(IntToStr2, PadsOneCharacterToTwo)
{
    // Zeros are added by text length, so -5 already has two characters and stays as it is, and
    // longer numbers are not cut.
    struct row { int32_t n; const char* text; } rows[] = {
        {5, "05"}, {12, "12"}, {0, "00"}, {-5, "-5"}, {100, "100"}, {-12, "-12"},
    };
    for (const auto& r : rows)
        EXPECT_EQ(inttostr2(r.n), QString::fromUtf8(r.text)) << r.n;
}

TEST(IntToStrW, PadsThenKeepsTheLastWidthCharacters)
{
    // Padding comes before the sign, so -5 at width 3 is "0-5".
    struct row { int32_t n, width; bool spaces; const char* text; } rows[] = {
        {7, 3, false, "007"}, {1234, 3, false, "234"}, {7, 4, true, "   7"}, {7, 0, false, ""},
        {7, 0, true, ""},     {-5, 3, false, "0-5"},   {42, 2, false, "42"},  {2009001, 7, false, "2009001"},
        {7, -2, false, ""},
    };
    for (const auto& r : rows)
        EXPECT_EQ(inttostr_w(r.n, r.width, r.spaces), QString::fromUtf8(r.text)) << r.n << ' ' << r.width;
}

TEST(CountSubstr, CountsNonOverlappingOccurrences)
{
    // A search goes on after the whole match: "ababa" holds "aba" once. An empty pattern counts 0.
    struct row { const char* sub; const char* text; int32_t n; } rows[] = {
        {"a", "aaaa", 4},   {"aa", "aaaa", 2}, {"aa", "aaa", 1},   {"x", "aaaa", 0},
        {"", "aaaa", 0},    {"ab", "", 0},     {"05", "01 05 12 05 ", 2}, {"期", "显示36期期", 2},
        {"aba", "ababa", 1},
    };
    for (const auto& r : rows)
        EXPECT_EQ(count_substr(QString::fromUtf8(r.sub), QString::fromUtf8(r.text)), r.n) << r.sub << " in " << r.text;
}

TEST(QsFromText, ReadsTheFiveChoicesExactly)
{
    // A surrounding space or an unlisted number gives 0.
    struct row { const char* text; int32_t qs; } rows[] = {
        {"显示36期", 36}, {"显示45期", 45}, {"显示54期", 54}, {"显示60期", 60}, {"显示66期", 66},
        {"显示36期 ", 0}, {" 显示45期", 0}, {"显示30期", 0},  {"", 0},         {"36", 0},
    };
    for (const auto& r : rows)
        EXPECT_EQ(qs_from_text(QString::fromUtf8(r.text)), r.qs) << r.text;
}
