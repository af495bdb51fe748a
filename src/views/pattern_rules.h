#pragma once
// Rules of the trend window's combination-pattern and extension-series pages that need no
// window: the pattern and extension codes the pages build from their controls, the class-name
// texts they show, the chart series written into tdrawrec.value2, the rows of the pattern table
// and the colours of its class characters.
#include "core/u_s_dm.h"

#include <QColor>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

class tgs;

// Kinds 0..13 have class names; 14 + i is item i of the 更多组合指标 list (three indicators only).
constexpr int32_t pattern_named_kinds = 14;
constexpr int32_t pattern_more_first = 14;
// Charts follow at most this many draws from the cursor.
constexpr int32_t pattern_chart_draws = 70;

// The kind of a page's choice: the first checked of the kinds 0..13 (-1 when none is), else
// 14 + the item of the feature list when its radio button is checked, else 0.
int32_t pattern_kind_choice(int32_t first_checked, bool more_checked, int32_t more_item);

// "c_2zbzh:" or "c_3zbzh:", the first two or three formulas trimmed and joined by "|", then ":".
// Any other indicator count gives "c_".
QString pattern_prefix(int32_t indicators, std::span<const QString> formulas);
// The prefix followed by the kind; "c_" alone for an indicator count other than 2 or 3.
QString pattern_code(int32_t indicators, std::span<const QString> formulas, int32_t kind);
// The formula form of a code: "getzb(" + code + ")".
QString pattern_formula(const QString& code);
// Whether one of the first `indicators` formulas holds a parenthesis. The formula language ends
// a function's argument at the first ")", so such a pattern cannot be wrapped into its formula
// form: it would be valued as a different, cut-off code.
bool pattern_formulas_nested(int32_t indicators, std::span<const QString> formulas);
// The message that refuses such a pattern.
QString pattern_nested_message();

// "i=  name" for every class of the kind, in class order; nothing for kinds without names.
QStringList pattern_item_texts(int32_t indicators, int32_t kind);
// The memo line: every item text after six blanks, all on one line.
QString pattern_memo_line(int32_t indicators, int32_t kind);

// Colour of a class character in the pattern table; black for a character of no class.
QColor pattern_char_colour(QChar c);

// The observed range of a chart series (start values as the charts begin them).
struct series_range {
    int32_t lo = 9999999;
    int32_t hi = -999;
};
// A constant series is charted on v..v + 5.
series_range widened(series_range r);

// Writes value(store) at the current draw and each following draw into tdrawrec.value2 (in
// memory), for at most `draws` draws and stopping at the end of the store, and returns the range
// of the values written. The cursor is back on its draw afterwards, also when value raises.
series_range write_value2_series(t_s_dm& store, int32_t draws, const std::function<int32_t(t_s_dm&)>& value);

// Draws charted per page for a page-size text ("显示36期" …); any other text charts 36.
int32_t chart_page_draws(const QString& text);

// ---- pattern table ----

// The seven ordered kinds the table shows, one per classification.
constexpr std::array<int32_t, 7> pattern_table_kinds{0, 2, 4, 6, 8, 10, 12};

struct pattern_table_row {
    int32_t issue = 0;
    QString numbers;                     // "01 02 03 04 05 06 | 07"
    std::array<int32_t, 3> values{};     // the formulas' values, 0 for a failing one
    std::array<QString, 7> names;        // of pattern_table_kinds; empty for a value without a name
};

// "01 02 03 04 05 06 | 07": the six main numbers and the special number, two digits each.
QString pattern_numbers_text(const tdrawrec& d);

// Up to `rows` rows from the draw of `start_issue` on (found by key; an issue not stored leaves
// the cursor and the rows start there), stopping at the end of the store. The formulas are
// valued by `gs`, the patterns by getzb of the pattern prefix and each ordered kind. The cursor
// is put back on its draw. A formula that fails is valued 0; `failure`, when given, gets the
// message of the first failure (it stays empty when none failed).
std::vector<pattern_table_row> fill_pattern_table(t_s_dm& store, int32_t start_issue, int32_t rows,
                                                  int32_t indicators, std::span<const QString> formulas, tgs& gs,
                                                  std::optional<QString>* failure = nullptr);

// ---- extension series ----

// The leading parameter of a style combo: "0" for exactly "求奖号个数", "1" for any other text.
QString extend_style(const QString& style_text);
// prefix + "_" + every part joined by "_".
QString extend_code(const QString& prefix, const QStringList& parts);
