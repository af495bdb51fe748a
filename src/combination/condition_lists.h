#pragma once
// The three user condition lists of the combination tab as the screens change them: the append
// contracts every screen that hands a condition to the tab goes through, the deletes, and the
// list-box line of each entry. No widgets: the tab registers where the lines go, so an append
// from any screen shows its line in the same step, and tests reach the lists without a window.
#include "core/condition_state.h"
#include "core/lists.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

struct tdrawrec;
class t_s_dm;

enum class condition_list : uint8_t { selfzb, selfcond, wsset };

// Receives the line of every entry the appends add, in entry order. The combination tab sets it
// to its list boxes when it is created; without a sink the lists change alone.
using list_line_sink = std::function<void(condition_list, const QString& line)>;
void set_list_line_sink(list_line_sink sink);

// The condition-set file keeps a formula in 200 bytes of GBK text.
constexpr int32_t selfzb_formula_room = 200;
// Bytes of `text` in GBK (an ASCII character one, a Chinese character two).
int32_t gbk_length(const QString& text);

// Why an append would be refused, or empty when it fits: the list is full, or (custom
// indicators) the trimmed formula does not fit the condition-set file.
QString selfzb_refusal(const QString& formula);
QString selfcond_refusal();
QString wsset_refusal();
// Shows a refusal to the user; false, nothing shown, for an empty one.
bool tell_refusal(const QString& why);

// The appends. Each refuses with the message above (shown to the user, nothing changed) and then
// returns 0; otherwise it fills the next entry, hands its line to the sink and returns the entry
// number. Values and counts are copied in the order given.
//   custom indicator: the formula trimmed, its values into condlists[800 + n];
//   number group: the numbers ascending (at most 40), the allowed hit counts;
//   tail group: the digits ascending, the allowed counts, and whether a tail counts once.
int32_t append_selfzb_entry(const QString& formula, const tseqlist& values, bool tolerated);
int32_t add_group_condition(const std::vector<int32_t>& numbers, const tseqlist& counts, bool tolerated);
int32_t add_tail_condition(const std::vector<int32_t>& digits, const tseqlist& counts, bool tolerated, bool onlyone);

// 修改 of a number group: entry k (1..count) takes the numbers, counts and flag as the append would.
void set_group_condition(int32_t k, const std::vector<int32_t>& numbers, const tseqlist& counts, bool tolerated);

// Entry k (1-based) leaves its list: the later entries move up one place, each keeping its own
// value list (the values are copied list to list). A k outside 1..count changes nothing.
void delete_condition(condition_list which, int32_t k);

// Each value in decimal followed by `separator`, the way lines and edits show a set of values.
QString list_text(const tseqlist& values, const QString& separator = QStringLiteral("  "));

// The list-box line of entry k as the appends and the rebuild after a delete write it.
QString selfzb_line(int32_t k);
QString selfcond_line(int32_t k);
QString wsset_line(int32_t k);
// The line 修改 writes for a custom-indicator entry: " 容错 取值:" / " 取值:" right after the formula.
QString selfzb_modify_line(int32_t k);
// Every line of a list, in entry order (the rebuild after a delete).
std::vector<QString> list_lines(condition_list which);

// The values a dialog's check list gives to a custom-indicator entry edited with 修改: the values
// checked in lo..hi, with the entry's old values outside lo..hi kept (another screen may have
// sent them; the dialog cannot show them), ascending.
std::vector<int32_t> merge_outside_values(const tseqlist& old, const std::vector<int32_t>& checked, int32_t lo,
                                          int32_t hi);

// ---- the counts the filter assistants of the group and tail dialogs chart ----

// How many of the draw's six main numbers are in the group (`in_group[n]` true for n in it).
int32_t group_hits(const tdrawrec& d, const std::vector<bool>& in_group);
// How many of the draw's main numbers end in a tail of the group; with `onlyone` each tail counts
// once (the distinct tails of the group among the six).
int32_t tail_hits(const tdrawrec& d, const std::vector<bool>& tails, bool onlyone);
// Writes value(draw) into tdrawrec.value of every draw of `store`, in memory only.
void fill_value_column(t_s_dm& store, const std::function<int32_t(const tdrawrec&)>& value);

// The analysis-window captions of the two assistants: the group as two-digit numbers, the tails
// as digits, each followed by ",".
QString group_assistant_caption(const std::vector<int32_t>& numbers);
QString tail_assistant_caption(const std::vector<int32_t>& digits, bool onlyone);
