#pragma once
// Two-zone tickets without their window: pairing red results with special-number results,
// random tickets, the checks a ticket passes where it enters, the prize levels with their
// stable sort and summary, the ticket file, the print file and the prediction row.
#include "combination/zh_state.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <span>
#include <vector>

constexpr int32_t ticket_limit = tzh_state::ticket_room;

// Replaces `out` by the tickets of the style named by `style` ("顺序匹配", "随机匹配",
// "全组合匹配"; any other text leaves no tickets). Returns the refusal message, with `out`
// unchanged, for too many tickets or no results on either side; empty on success.
QString build_tickets(std::span<const tcombo> reds, std::span<const uint8_t> blues, const QString& style,
                      std::vector<tticket>& out);

// n random tickets: six distinct main numbers 1..red_max ascending (the last six of a working
// list 1..red_max shuffled again for each ticket) and a special number 1..blue_max.
std::vector<tticket> random_tickets(int32_t n, int32_t red_max, int32_t blue_max);

// True when the six main numbers are distinct and in 1..red_max and the special number is in
// 1..blue_max.
bool valid_ticket(const tticket& t, int32_t red_max, int32_t blue_max);
// Six main numbers and the special number typed into seven edits, kept in the typed order.
// False, with a message naming the edit by `names` (its label) and the index of that edit in
// `bad`, when one is not a whole number, out of range, or a main number is repeated.
bool ticket_from_texts(const std::array<QString, 7>& texts, const std::array<QString, 7>& names, int32_t red_max,
                       int32_t blue_max, tticket& out, QString& message, size_t* bad = nullptr);

// 0 = 未中奖, 1..6 = 一等奖..六等奖 for a ticket against the drawn result.
uint8_t prize_level(const tticket& t, const std::array<uint8_t, 6>& drawn, uint8_t drawn_blue);
QString prize_text(uint8_t level);
// Sets every ticket's level and returns the count per level (index 0 = no prize).
std::array<int32_t, 7> check_prizes(std::span<tticket> tickets, const std::array<uint8_t, 6>& drawn,
                                    uint8_t drawn_blue);
// Levels 1 first, no prize last; tickets of equal level keep their order.
void sort_by_prize(std::span<tticket> tickets);
// "一等奖:0个;二等奖:0个;…;未中奖:n个".
QString reward_summary(const std::array<int32_t, 7>& counts);

// The ticket file: seven two-digit numbers each followed by one blank, CR LF after each line.
QByteArray ticket_file_bytes(std::span<const tticket> tickets);
// Reads a ticket file whole: empty lines skipped, text after the seventh number ignored; every
// other line must be a valid ticket, and there may be at most 50,000. On any fault nothing is
// returned: false, with a message naming the first bad lines.
bool parse_ticket_file(const QByteArray& bytes, int32_t red_max, int32_t blue_max, std::vector<tticket>& out,
                       QString& message);
// The print file: the header line, then per ticket "第n条" padded to 12 columns (a CJK
// character takes two) and for each of the seven numbers six blanks and two digits.
QString ticket_print_text(std::span<const tticket> tickets);

// Writes the ticket as the prediction row (issue 9999999, mark 2): main numbers ascending and
// the special number, over the stored row or into a new one with every other field 0; posts.
// False when the draw file could not be written.
bool put_ticket_prediction(const tticket& t, t_s_dm& store);
