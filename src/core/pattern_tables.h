#pragma once
// Pattern values of two or three combined indicators: the class of each value, how the classes
// combine into one pattern value, the three-value features, and the class names the screens
// print for pattern values (entry i of a table names pattern value i).
#include <QString>
#include <array>
#include <cstdint>
#include <span>

// Pattern types 0..13 come in pairs, ordered (单选, even t) then unordered (组选, odd t), of
// these kinds; types 14..30 are features of three values.
enum class pattern_kind : uint8_t { oe, pc, bs, sml, mod3, rep, nbr };

constexpr int32_t pattern_types_two = 14;    // types 0..13 exist for two values
constexpr int32_t pattern_types_three = 31;  // types 0..30 exist for three values
constexpr int32_t pattern_unknown = -999;

// The kind of a type 0..13.
constexpr pattern_kind pattern_kind_of(int32_t t) { return pattern_kind(t / 2); }
// Classes per value of a kind: 2 for 奇偶, 质合, 尾大小; 3 for the others.
constexpr int32_t pattern_class_count(pattern_kind k) { return k <= pattern_kind::bs ? 2 : 3; }

// Whether a type reads the values at the previous draw, and two draws back.
bool pattern_reads_previous(int32_t t);
bool pattern_reads_two_back(int32_t t);

// The class of one value. `prev` and `prev2` are the values of all the code's formulas at the
// previous draw and two draws back; only 复隔中 and 邻孤传 read them. Remainders truncate, and a
// negative remainder is moved into range by the divisor, so -1 is odd (奇) and has the 012路
// class 2, just as 2 and 5 have; tail digits of negative values are small (小).
int32_t pattern_class(pattern_kind k, int32_t v, std::span<const int32_t> prev,
                      std::span<const int32_t> prev2);

// The pattern value of type t for the values of two or three formulas at a draw, the previous
// draw and two draws back (the last two only as the type reads them). Types 0..13 give the
// class index of their table; types 14..30 (three values only) the feature. -999 for a type
// that does not exist for that many values.
int32_t pattern_value(int32_t t, std::span<const int32_t> cur, std::span<const int32_t> prev,
                      std::span<const int32_t> prev2);

// Three-value features (types 14..25 without the ones that read the previous draw). Arithmetic
// wraps at 32 bits.
int32_t v3_id(int32_t a, int32_t b, int32_t c);        // |(|a-b| - |b-c|)|
int32_t v3_weighted(int32_t a, int32_t b, int32_t c);  // a + 2b + 3c
int32_t v3_ac(int32_t a, int32_t b, int32_t c);        // distinct values among |a-b|, |b-c|, |a-c|
int32_t v3_codedist(int32_t a, int32_t b, int32_t c);  // max(a - c + 9, |a-b|, |b-c|)
int32_t v3_span(int32_t a, int32_t b, int32_t c);
int32_t v3_avg(int32_t a, int32_t b, int32_t c);       // (a + b + c) div 3, truncating
int32_t v3_max(int32_t a, int32_t b, int32_t c);
int32_t v3_mid(int32_t a, int32_t b, int32_t c);       // nearest to the mean rounded to 0.1
int32_t v3_min(int32_t a, int32_t b, int32_t c);
int32_t v3_sum(int32_t a, int32_t b, int32_t c);
int32_t v3_sumtail(int32_t a, int32_t b, int32_t c);   // (a + b + c) mod 10, truncating

// Class names. Ordered tables spell the classes of value 1, 2 (and 3) in order, the first value
// most significant; unordered tables count each class present, lowest class first.
extern const std::array<QString, 4> xt2dx_oe, xt2dx_pc, xt2dx_bs;
extern const std::array<QString, 9> xt2dx_sml, xt2dx_mod3, xt2dx_rep, xt2dx_nbr;
extern const std::array<QString, 3> xt2zx_oe, xt2zx_pc, xt2zx_bs;
extern const std::array<QString, 6> xt2zx_sml, xt2zx_mod3, xt2zx_rep, xt2zx_nbr;
extern const std::array<QString, 8> xt3dx_oe, xt3dx_pc, xt3dx_bs;
extern const std::array<QString, 27> xt3dx_sml, xt3dx_mod3, xt3dx_rep, xt3dx_nbr;
extern const std::array<QString, 4> xt3zx_oe, xt3zx_pc, xt3zx_bs;
extern const std::array<QString, 10> xt3zx_sml, xt3zx_mod3, xt3zx_rep, xt3zx_nbr;

struct pattern_name_table {
    const char* code;               // "xt2dx_oe" …
    std::span<const QString> names;
};

// The 28 tables in the order the pattern explanation lists them: two values ordered, two values
// unordered, three values ordered, three values unordered, each group in kind order.
extern const std::array<pattern_name_table, 28> pattern_name_tables;
// The four group headers of that listing, one per group of seven tables.
extern const std::array<QString, 4> pattern_name_groups;

// The names of type t (0..13) for two or three values; empty for any other type.
std::span<const QString> pattern_names(int32_t value_count, int32_t t);
// The name of pattern value v of type t; empty when the table has no entry v.
QString pattern_value_name(int32_t value_count, int32_t t, int32_t v);
