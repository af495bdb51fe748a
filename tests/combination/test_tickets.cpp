// Two-zone tickets as rules: the three pairings and their limits, random tickets, the checks at
// entry, prize levels with the stable sort and summary, the ticket and print files, and the
// prediction row.
#include "test_support.h"

#include "combination/tickets.h"
#include "core/random.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <set>

namespace {

// The numbers stay in the order given, so a test can pass them unsorted, as the prize table does
// with 6 5 4 3 2 1. The casts are needed because a braced list does not accept a narrowing from
// int.
tcombo combo(int a, int b, int c, int d, int e, int f)
{
    return {uint8_t(a), uint8_t(b), uint8_t(c), uint8_t(d), uint8_t(e), uint8_t(f)};
}

tticket ticket(int a, int b, int c, int d, int e, int f, int blue)
{
    tticket t;
    t.reds = combo(a, b, c, d, e, f);
    t.blue = uint8_t(blue);
    return t;
}

std::vector<tcombo> red_results(int n)
{
    // The first five numbers are fixed and the sixth runs from 6 to 33, so each row is ascending
    // and within 1 to 33. Rows repeat after 28: i = 27 gives 33 and i = 28 gives 6 again.
    std::vector<tcombo> v;
    for (int i = 0; i < n; ++i)
        v.push_back(combo(1, 2, 3, 4, 5, 6 + i % 28));
    return v;
}

const QString too_many = QStringLiteral("双区组合后得到的注数不能超过50000条，请缩小过滤范围");

TEST(tickets, pairing_styles_and_limits)
{
    const std::vector<tcombo> five = red_results(5);
    const std::vector<uint8_t> two = {3, 9};
    std::vector<tticket> out;
    EXPECT_EQ(build_tickets(five, two, QStringLiteral("顺序匹配"), out), QString());
    ASSERT_EQ(out.size(), 5u);
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(out[i].reds, five[i]);
        // The shorter blue list is used in a circle, so five reds with {3, 9} get 3, 9, 3, 9, 3.
        EXPECT_EQ(out[i].blue, two[i % 2]);
    }
    EXPECT_EQ(build_tickets(five, two, QStringLiteral("全组合匹配"), out), QString());
    ASSERT_EQ(out.size(), 10u);
    // Full pairing runs through the blues inside each red: tickets 0 and 1 share five[0] with 3
    // and 9, and ticket 2 starts five[1] with 3 again.
    EXPECT_EQ(out[1].reds, five[0]);
    EXPECT_EQ(out[1].blue, 9);
    EXPECT_EQ(out[2].reds, five[1]);
    EXPECT_EQ(out[2].blue, 3);
    // Each red result in its order, with the blue the program's generator draws for it: the same
    // seed gives the same blues, and over many results both blues come up.
    const std::vector<tcombo> many = red_results(200);
    seed_random(7);
    std::vector<uint8_t> drawn;
    // One draw per red, in red order, is what build_tickets must do as well. An extra draw there,
    // or another order, would shift the blues and break the comparison below.
    for (size_t i = 0; i < many.size(); ++i)
        drawn.push_back(two[size_t(random_below(2))]);
    const auto threes = std::count(drawn.begin(), drawn.end(), uint8_t(3));
    // Both blues must occur in the sample, or a pairing that gave every red the same blue could
    // still match.
    ASSERT_GT(threes, 0);
    ASSERT_LT(threes, 200);
    // The draws above moved the generator on, so it is seeded again to start from the same point.
    seed_random(7);
    EXPECT_EQ(build_tickets(many, two, QStringLiteral("随机匹配"), out), QString());
    ASSERT_EQ(out.size(), many.size());
    for (size_t i = 0; i < many.size(); ++i) {
        EXPECT_EQ(out[i].reds, many[i]) << i;
        EXPECT_EQ(out[i].blue, drawn[i]) << i;
    }
    // An unknown style gives no message but still empties the output, which held 200 tickets from
    // the call before.
    EXPECT_EQ(build_tickets(five, two, QStringLiteral("随便"), out), QString());
    EXPECT_TRUE(out.empty());

    struct row {
        int reds;
        std::vector<uint8_t> blues;
        const char* style;
        QString message;
    };
    // The limit counts the tickets made, not the reds: 10000 reds with 6 blues make 60000 in full
    // pairing and are refused, while the same input in sequence makes only 10000. Exactly 50000,
    // from 10000 by 5, is accepted.
    const row rows[] = {
        {60000, {1}, "顺序匹配", too_many},
        {60000, {1}, "随机匹配", too_many},
        {60000, {1}, "全组合匹配", too_many},
        {10000, {1, 2, 3, 4, 5, 6}, "全组合匹配", too_many},
        {10000, {1, 2, 3, 4, 5, 6}, "顺序匹配", QString()},
        {10000, {1, 2, 3, 4, 5}, "全组合匹配", QString()},
        {0, {1}, "顺序匹配", QStringLiteral("主区没有过滤结果，请先在主区号码中得出过滤结果")},
        {5, {}, "顺序匹配", QStringLiteral("副区没有过滤结果，请先在副区号码中得出过滤结果")},
    };
    for (const row& r : rows) {
        // One known ticket is put in first, so that a refusal which cleared or filled the output
        // would show in its size.
        out = {ticket(1, 2, 3, 4, 5, 6, 7)};
        const std::vector<tcombo> reds = red_results(r.reds);
        EXPECT_EQ(build_tickets(reds, r.blues, QString::fromUtf8(r.style), out), r.message) << r.reds << r.style;
        if (!r.message.isEmpty()) {
            EXPECT_EQ(out.size(), 1u) << "a refusal changes nothing";
        }
    }
}

TEST(tickets, random_tickets_are_valid_and_sorted)
{
    seed_random(11);
    const std::vector<tticket> t = random_tickets(500, 33, 16);
    ASSERT_EQ(t.size(), 500u);
    std::set<int> blues;
    for (const tticket& x : t) {
        EXPECT_TRUE(valid_ticket(x, 33, 16));
        EXPECT_TRUE(std::is_sorted(x.reds.begin(), x.reds.end()));
        blues.insert(x.blue);
    }
    // With 500 tickets each of the 16 blues should turn up, which a draw that left out an end of
    // the range would fail.
    EXPECT_EQ(blues.size(), 16u);
    seed_random(11);
    const std::vector<tticket> again = random_tickets(500, 33, 16);
    for (size_t i = 0; i < t.size(); ++i)
        EXPECT_EQ(t[i].reds, again[i].reds);
}

TEST(tickets, typed_numbers_are_checked)
{
    // Despite its name, message_part is compared with the whole message, so the wording must match
    // exactly.
    struct row {
        std::array<const char*, 7> texts;
        bool ok;
        const char* message_part;
    };
    // A leading space is accepted, as in " 5". With six equal numbers only the first clash is
    // told, the second box against the first. Both ends of the red range are tried, with 0 and 34.
    const row rows[] = {
        {{"12", " 5", "33", "1", "20", "28", "7"}, true, ""},
        {{"5", "5", "5", "5", "5", "5", "7"}, false, "主号二与主号一重复了：5，六个号码必须互不相同"},
        {{"1", "2", "3", "4", "5", "34", "7"}, false, "主号六必须在1到33之间"},
        {{"1", "2", "3", "4", "5", "6", "17"}, false, "蓝号必须在1到16之间"},
        {{"1", "2", "x", "4", "5", "6", "7"}, false, "主号三不是一个整数：\"x\""},
        {{"1", "2", "3", "4", "5", "6", ""}, false, "蓝号不是一个整数：\"\""},
        {{"0", "2", "3", "4", "5", "6", "1"}, false, "主号一必须在1到33之间"},
    };
    // The caller supplies the box names used in the messages, so two dialogs can share the check
    // and still use their own labels.
    const std::array<QString, 7> names{QStringLiteral("主号一"), QStringLiteral("主号二"), QStringLiteral("主号三"),
                                       QStringLiteral("主号四"), QStringLiteral("主号五"), QStringLiteral("主号六"),
                                       QStringLiteral("蓝号")};
    for (const row& r : rows) {
        std::array<QString, 7> texts;
        for (size_t i = 0; i < 7; ++i)
            texts[i] = QString::fromUtf8(r.texts[i]);
        // The starting reds differ from those of the accepted row, so both a change and the lack
        // of one can be seen.
        tticket t = ticket(1, 2, 3, 4, 5, 6, 1);
        QString message;
        EXPECT_EQ(ticket_from_texts(texts, names, 33, 16, t, message), r.ok) << r.texts[0];
        if (!r.ok)
            EXPECT_EQ(message, QString::fromUtf8(r.message_part));
        if (r.ok) {
            EXPECT_EQ(t.reds, combo(12, 5, 33, 1, 20, 28)) << "kept as typed";
            EXPECT_EQ(t.blue, 7);
        } else {
            EXPECT_EQ(t.reds, combo(1, 2, 3, 4, 5, 6)) << "nothing changed";
        }
    }
}

TEST(tickets, prize_levels)
{
    const std::array<uint8_t, 6> drawn = {1, 2, 3, 4, 5, 6};
    struct row {
        tticket t;
        uint8_t level;
        const char* text;
    };
    // The blue lifts a ticket by one level here: five reds without it and four with it are both
    // level 4. The blue alone still wins level 6, while three reds without it win nothing. The
    // first row is reversed to show that order does not count.
    const row rows[] = {
        {ticket(6, 5, 4, 3, 2, 1, 7), 1, "一等奖"},  {ticket(1, 2, 3, 4, 5, 6, 8), 2, "二等奖"},
        {ticket(1, 2, 3, 4, 5, 9, 7), 3, "三等奖"},  {ticket(1, 2, 3, 4, 5, 9, 8), 4, "四等奖"},
        {ticket(1, 2, 3, 4, 9, 10, 7), 4, "四等奖"}, {ticket(1, 2, 3, 4, 9, 10, 8), 5, "五等奖"},
        {ticket(1, 2, 3, 9, 10, 11, 7), 5, "五等奖"}, {ticket(1, 2, 3, 9, 10, 11, 8), 0, "未中奖"},
        {ticket(1, 20, 21, 9, 10, 11, 7), 6, "六等奖"}, {ticket(20, 21, 22, 23, 24, 25, 7), 6, "六等奖"},
        {ticket(1, 2, 21, 9, 10, 11, 8), 0, "未中奖"},
    };
    for (const row& r : rows) {
        EXPECT_EQ(prize_level(r.t, drawn, 7), r.level) << r.text;
        EXPECT_EQ(prize_text(r.level), QString::fromUtf8(r.text));
    }
}

TEST(tickets, prize_sort_is_stable_and_summary_counts)
{
    const std::array<uint8_t, 6> drawn = {1, 2, 3, 4, 5, 6};
    std::vector<tticket> t = {
        ticket(1, 2, 3, 9, 10, 11, 8),    // none, first
        ticket(1, 20, 21, 22, 23, 24, 7), // 6, first
        ticket(1, 2, 3, 4, 20, 21, 7),    // 4
        ticket(9, 20, 21, 22, 23, 24, 7), // 6, second
        ticket(9, 10, 11, 12, 13, 14, 1), // none, second
    };
    // The check writes each ticket's level, which the sort then reads, so it has to come first.
    const auto counts = check_prizes(t, drawn, 7);
    sort_by_prize(t);
    // Pairs of level and first red. Level 0 goes last although it is the smallest number, and the
    // tickets starting 1 and 9 keep their order within levels 6 and 0.
    const std::vector<std::pair<int, int>> expected = {{4, 1}, {6, 1}, {6, 9}, {0, 1}, {0, 9}};
    for (size_t i = 0; i < t.size(); ++i) {
        EXPECT_EQ(t[i].level, expected[i].first) << i;
        EXPECT_EQ(t[i].reds[0], expected[i].second) << i;
    }
    EXPECT_EQ(reward_summary(counts),
              QStringLiteral("一等奖:0个;二等奖:0个;三等奖:0个;四等奖:1个;五等奖:0个;六等奖:2个;未中奖:2个"));
}

TEST(tickets, ticket_file_round_trip_and_refusals)
{
    std::vector<tticket> t = {ticket(1, 5, 12, 20, 28, 33, 7), ticket(33, 2, 9, 4, 15, 6, 16)};
    // A level is set to show that the file does not carry it: the ticket reads back with level 0.
    t[0].level = 3;
    const QByteArray bytes = ticket_file_bytes(t);
    EXPECT_EQ(bytes, QByteArray("01 05 12 20 28 33 07 \r\n33 02 09 04 15 06 16 \r\n"));
    std::vector<tticket> back;
    QString message;
    ASSERT_TRUE(parse_ticket_file(bytes, 33, 16, back, message));
    ASSERT_EQ(back.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(back[i].reds, t[i].reds);
        EXPECT_EQ(back[i].blue, t[i].blue);
        EXPECT_EQ(back[i].level, 0);
    }
    // Blank lines are skipped, single digits and leading spaces are accepted, and text after the
    // seventh number is ignored.
    ASSERT_TRUE(parse_ticket_file("\n 1 2 3 4 5 6 7 and more\r\n\r\n", 33, 16, back, message));
    ASSERT_EQ(back.size(), 1u);

    back = t;
    const QByteArray bad = "01 02 03 04 05 06 07\n01 02 03 04 05 34 07\n01 01 03 04 05 06 07\n"
                           "01 02 03 04 05 06\n01 02 03 04 05 06 17\n";
    EXPECT_FALSE(parse_ticket_file(bad, 33, 16, back, message));
    EXPECT_EQ(back.size(), 2u) << "nothing loaded";
    EXPECT_TRUE(message.contains(QStringLiteral("第2、3、4、5行"))) << message.toStdString();

    QByteArray big;
    for (int i = 0; i < ticket_limit + 1; ++i)
        big += "01 02 03 04 05 06 07 \r\n";
    EXPECT_FALSE(parse_ticket_file(big, 33, 16, back, message));
    EXPECT_EQ(back.size(), 2u);
    // Seven numbers of two digits and a space plus the line end make 23 bytes, so this removes
    // exactly one line and leaves the limit itself.
    big.chop(23);
    EXPECT_TRUE(parse_ticket_file(big, 33, 16, back, message));
    EXPECT_EQ(back.size(), size_t(ticket_limit));
}

TEST(tickets, print_file_layout)
{
    std::vector<tticket> t(12, ticket(1, 5, 12, 20, 28, 33, 7));
    const QStringList lines = ticket_print_text(t).split(QStringLiteral("\r\n"));
    EXPECT_EQ(lines[0], QStringLiteral("记录号          红号一  红号二  红号三  红号四  红号五  红号六  蓝号"));
    // The label is padded so that the numbers start in the same column: 第1条 is followed by one
    // space more than 第10条.
    EXPECT_EQ(lines[1], QStringLiteral("第1条       ") + QStringLiteral("      01      05      12      20      28      33      07"));
    EXPECT_TRUE(lines[10].startsWith(QStringLiteral("第10条      ")));
    // The heading, 12 tickets and the empty piece after the last line end make 14.
    EXPECT_EQ(lines.size(), 14);
}

TEST(tickets, prediction_row_takes_the_ticket)
{
    vztest::temp_folder dir;
    t_s_dm store;
    store.setfilename(dir.file(QStringLiteral("d.rec")));
    vztest::load_shared_history(store);
    // The name is set again after the load, so that the predictions go to the file in the
    // temporary folder.
    store.setfilename(dir.file(QStringLiteral("d.rec")));
    const int32_t count = store.recordcount();
    ASSERT_TRUE(put_ticket_prediction(ticket(20, 3, 9, 1, 33, 15, 11), store));
    // The second ticket replaces the first prediction instead of adding another, so the count
    // grows by one only.
    ASSERT_TRUE(put_ticket_prediction(ticket(20, 3, 9, 1, 33, 16, 12), store));
    ASSERT_EQ(store.recordcount(), count + 1);
    const tdrawrec& r = store.record(count + 1);
    EXPECT_EQ(r[tdrawrec::issue], prediction_issue);
    // The reds 20 3 9 1 33 16 are stored ascending, with the blue 12 last. The loop relies on the
    // seven fields following each other from red1.
    const std::array<int32_t, 7> expected = {1, 3, 9, 16, 20, 33, 12};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(r[tdrawrec::red1 + i], expected[size_t(i)]);
    // A second store reads the file afresh, which proves that the row was written to disk and not
    // just kept in memory.
    t_s_dm reread;
    reread.setfilename(store.getfilename());
    ASSERT_TRUE(reread.open());
    EXPECT_EQ(reread.record(count + 1), r);
}

} // namespace
