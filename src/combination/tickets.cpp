/*
 * Builds, checks, grades and converts two-zone tickets as plain functions that keep no state
 * between calls; the caller owns the vector or span they work on. Tickets come from pairing,
 * random drawing, typed texts or a file. Those that can refuse their input change the caller's
 * output only once it has been accepted. Grading writes a level into the tickets themselves, and
 * sorting reads it back, so check_prizes has to run before sort_by_prize.
 */
#include "combination/tickets.h"

#include "combination/result_list.h"
#include "core/prediction.h"
#include "core/random.h"
#include "platform/convert.h"

#include <QStringList>
#include <algorithm>

namespace {

// Indexed by prize level, with no prize at 0, so the array order differs from the display order
// that reward_summary produces.
const char* const level_texts[7] = {"未中奖", "一等奖", "二等奖", "三等奖", "四等奖", "五等奖", "六等奖"};

QString style_text(const char* s) { return QString::fromUtf8(s); }


} // namespace

QString build_tickets(std::span<const tcombo> reds, std::span<const uint8_t> blues, const QString& style,
                      std::vector<tticket>& out)
{
    // Signed 64-bit counts keep the product exact: 50,000 x 50,000 is 2,500,000,000, which is more
    // than an int32_t holds.
    const int64_t r = int64_t(reds.size()), b = int64_t(blues.size());
    const bool every = style == style_text("全组合匹配");
    // Only the full pairing multiplies the two sides. With 16 special numbers, 3,125 combinations
    // give exactly 50,000 tickets and pass, while 3,126 give 50,016 and are refused.
    if ((every && r * b > ticket_limit) || r > ticket_limit)
        return QStringLiteral("双区组合后得到的注数不能超过50000条，请缩小过滤范围");
    if (r == 0)
        return QStringLiteral("主区没有过滤结果，请先在主区号码中得出过滤结果");
    // The pairings below also rely on this test: b is the divisor in i % b and the bound passed to
    // random_below.
    if (b == 0)
        return QStringLiteral("副区没有过滤结果，请先在副区号码中得出过滤结果");
    // Cleared only after the last refusal, so a refused call leaves the caller's earlier tickets
    // in place.
    out.clear();
    auto ticket = [](const tcombo& c, uint8_t blue) {
        tticket t;
        std::copy(c.begin(), c.end(), t.reds.begin());
        t.blue = blue;
        return t;
    };
    // One ticket per combination, with the special numbers taken in turn: five combinations and
    // three special numbers use indexes 0, 1, 2, 0, 1.
    if (style == style_text("顺序匹配")) {
        for (int64_t i = 0; i < r; ++i)
            out.push_back(ticket(reds[size_t(i)], blues[size_t(i % b)]));
    } else if (style == style_text("随机匹配")) {
        // Each combination draws its special number independently, so one may come up several
        // times and another not at all.
        for (int64_t i = 0; i < r; ++i)
            out.push_back(ticket(reds[size_t(i)], blues[size_t(random_below(int32_t(b)))]));
    } else if (every) {
        // Combinations form the outer loop: A and B with 1 and 2 come out as A1, A2, B1, B2.
        out.reserve(size_t(r * b));
        for (const tcombo& c : reds)
            for (uint8_t blue : blues)
                out.push_back(ticket(c, blue));
    }
    return {};
}

std::vector<tticket> random_tickets(int32_t n, int32_t red_max, int32_t blue_max)
{
    std::vector<tticket> out;
    // Six distinct numbers need a list of at least six, and work.end() - 6 below would otherwise
    // point before its start.
    if (red_max < 6 || blue_max < 1)
        return out;
    // A negative n becomes 0 here; cast to size_t for the reserve it would turn into a huge size.
    n = std::clamp(n, 0, ticket_limit);
    // The entries are bytes, so the numbers stay distinct only for red_max up to 255.
    std::vector<uint8_t> work(static_cast<size_t>(red_max));
    for (int32_t i = 0; i < red_max; ++i)
        work[size_t(i)] = uint8_t(i + 1);
    out.reserve(size_t(n));
    for (int32_t k = 0; k < n; ++k) {
        // Swaps only reorder the list, so each number stays in it once and its last six need no
        // test for repeats. The order carries over to the next ticket. Whole tickets are not
        // compared, so two may be equal.
        for (int32_t i = 0; i < red_max; ++i)
            std::swap(work[size_t(i)], work[size_t(random_below(red_max))]);
        tticket t;
        std::copy(work.end() - 6, work.end(), t.reds.begin());
        std::sort(t.reds.begin(), t.reds.end());
        t.blue = uint8_t(random_below(blue_max) + 1);
        out.push_back(t);
    }
    return out;
}

bool valid_ticket(const tticket& t, int32_t red_max, int32_t blue_max)
{
    // Each number is compared with those before it, so order does not matter: 1 2 3 4 5 5 fails at
    // i = 5 against j = 4.
    for (size_t i = 0; i < 6; ++i) {
        if (t.reds[i] < 1 || t.reds[i] > red_max)
            return false;
        for (size_t j = 0; j < i; ++j)
            if (t.reds[j] == t.reds[i])
                return false;
    }
    return t.blue >= 1 && t.blue <= blue_max;
}

bool ticket_from_texts(const std::array<QString, 7>& texts, const std::array<QString, 7>& names, int32_t red_max,
                       int32_t blue_max, tticket& out, QString& message, size_t* bad)
{
    // Filled locally and copied to out at the end, so a refusal halfway leaves out untouched.
    tticket t;
    auto refuse = [&](size_t i, const QString& why) {
        message = why;
        if (bad)
            *bad = i;
        return false;
    };
    for (size_t i = 0; i < 7; ++i) {
        const QString& name = names[i];
        const int32_t max = i < 6 ? red_max : blue_max;
        int32_t v = 0;
        if (!platform::try_str_to_int(texts[i].trimmed(), v))
            return refuse(i, name + QStringLiteral("不是一个整数：\"") + texts[i].trimmed() + QStringLiteral("\""));
        // Must precede the casts to uint8_t below: without it, 257 would be stored as 1.
        if (v < 1 || v > max)
            return refuse(i, name + QStringLiteral("必须在1到%1之间").arg(max));
        if (i < 6) {
            // The later edit of an equal pair is the one reported: for 5, 8, 5 the index is 2 and
            // the message names the third and first edits.
            for (size_t j = 0; j < i; ++j)
                if (t.reds[j] == v)
                    return refuse(i, name + QStringLiteral("与") + names[j] + QStringLiteral("重复了：%1，六个号码必须互不相同").arg(v));
            t.reds[i] = uint8_t(v);
        } else {
            t.blue = uint8_t(v);
        }
    }
    out = t;
    return true;
}

uint8_t prize_level(const tticket& t, const std::array<uint8_t, 6>& drawn, uint8_t drawn_blue)
{
    // Counts equal pairs, so the order on either side is irrelevant. With distinct numbers on both
    // sides the result is 0 to 6.
    int hits = 0;
    for (uint8_t a : t.reds)
        for (uint8_t d : drawn)
            hits += a == d;
    const bool special = t.blue == drawn_blue;
    if (hits >= 6)
        return special ? 1 : 2;
    if (hits == 5)
        return special ? 3 : 4;
    // A matching special number can make up for one missing main number: four hits with it and
    // five without both give level 4.
    if (hits == 4)
        return special ? 4 : 5;
    if (hits == 3)
        return special ? 5 : 0;
    // Two, one or no main hits still win level 6 when the special number matches.
    return special ? 6 : 0;
}

// A level above 6 gets the no-prize text instead of reading past the table.
QString prize_text(uint8_t level) { return QString::fromUtf8(level_texts[level <= 6 ? level : 0]); }

std::array<int32_t, 7> check_prizes(std::span<tticket> tickets, const std::array<uint8_t, 6>& drawn,
                                    uint8_t drawn_blue)
{
    std::array<int32_t, 7> counts{};
    for (tticket& t : tickets) {
        t.level = prize_level(t, drawn, drawn_blue);
        // prize_level returns 0 to 6, so the index fits, and the counts add up to the number of
        // tickets.
        ++counts[t.level];
    }
    return counts;
}

void sort_by_prize(std::span<tticket> tickets)
{
    // 999 moves level 0 behind the prizes: levels 0, 5, 0, 2 become 2, 5, 0, 0.
    auto key = [](const tticket& t) { return t.level == 0 ? 999 : int(t.level); };
    std::stable_sort(tickets.begin(), tickets.end(),
                     [&](const tticket& a, const tticket& b) { return key(a) < key(b); });
}

QString reward_summary(const std::array<int32_t, 7>& counts)
{
    QString s;
    // Running to 7 and taking the remainder gives 1 to 6 and then 0, which puts no prize last.
    for (int level = 1; level <= 7; ++level) {
        const int i = level % 7;
        if (level > 1)
            s += u';';
        s += prize_text(uint8_t(i)) + u':' + QString::number(counts[size_t(i)]) + u'个';
    }
    return s;
}

QByteArray ticket_file_bytes(std::span<const tticket> tickets)
{
    // 23 bytes a line: seven numbers of three bytes plus CR LF. The buffer starts uninitialized,
    // so the loop must write exactly that many for each ticket.
    QByteArray out(qsizetype(tickets.size()) * 23, Qt::Uninitialized);
    char* p = out.data();
    for (const tticket& t : tickets) {
        // 7 becomes "07 " and 33 becomes "33 ". Only the last two digits are written, so numbers
        // must stay below 100.
        auto put = [&p](uint8_t n) {
            *p++ = char('0' + n / 10 % 10);
            *p++ = char('0' + n % 10);
            *p++ = ' ';
        };
        for (uint8_t n : t.reds)
            put(n);
        put(t.blue);
        *p++ = '\r';
        *p++ = '\n';
    }
    return out;
}

bool parse_ticket_file(const QByteArray& bytes, int32_t red_max, int32_t blue_max, std::vector<tticket>& out,
                       QString& message)
{
    std::vector<tticket> read;
    // The callback both judges a line and collects its ticket. Good lines are therefore gathered
    // even when others fail, which is why they go into a local vector first.
    const QString bad = bad_list_lines(bytes, [&](const char* p, const char* e) {
        std::array<uint8_t, 7> v{};
        if (!read_list_numbers(p, e, v.data(), 7))
            return false;
        tticket t;
        std::copy(v.begin(), v.begin() + 6, t.reds.begin());
        t.blue = v[6];
        if (!valid_ticket(t, red_max, blue_max))
            return false;
        read.push_back(t);
        return true;
    });
    if (!bad.isEmpty()) {
        message = QStringLiteral("组号文件第%1行不是六个1到%2之间互不相同的红号加一个1到%3之间的蓝号，没有载入任何组号。")
                      .arg(bad)
                      .arg(red_max)
                      .arg(blue_max);
        return false;
    }
    // Tested after the whole file is read, so the message can give the real count.
    if (int64_t(read.size()) > ticket_limit) {
        message = QStringLiteral("组号文件有%1注，超过了50000注，没有载入任何组号。").arg(read.size());
        return false;
    }
    out = std::move(read);
    return true;
}

QString ticket_print_text(std::span<const tticket> tickets)
{
    QString out;
    // Only a size estimate to save reallocations; the text may grow past it.
    out.reserve(qsizetype(tickets.size()) * 64 + 80);
    out += QStringLiteral("记录号          红号一  红号二  红号三  红号四  红号五  红号六  蓝号\r\n");
    int64_t i = 0;
    for (const tticket& t : tickets) {
        std::array<uint8_t, 7> numbers{};
        std::copy(t.reds.begin(), t.reds.end(), numbers.begin());
        numbers[6] = t.blue;
        append_print_line(out, ++i, numbers.data(), 7);
    }
    return out;
}

bool put_ticket_prediction(const tticket& t, t_s_dm& store)
{
    // One save, so the windows hear of the row once, with its special number.
    std::array<int32_t, 6> reds{};
    // A widened copy is sorted because a typed ticket keeps its typed order; the ticket itself
    // stays as it is.
    std::copy(t.reds.begin(), t.reds.end(), reds.begin());
    std::sort(reds.begin(), reds.end());
    return put_prediction_draw(reds, store, t.blue);
}
