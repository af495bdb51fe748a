// A store emptied after it held draws keeps its cursor number and, beyond its count, the draws
// it held. Every count over a range of records counts none of them.
#include "core/evaluation.h"
#include "core/features.h"
#include "core/shared_state.h"
#include "indicators/zbpxz_signal.h"
#include "indicators/zbpxz_stats.h"
#include "views/tjq_rules.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// 300 draws of varied numbers and values, then emptied as 清空 empties it: the cursor stays on
// record 300 and the slots keep the draws.
t_s_dm emptied_store()
{
    t_s_dm s;
    for (int32_t i = 0; i < 300; ++i) {
        s.append();
        s.setfieldvalue(tdrawrec::issue, 2010001 + i);
        // The six offsets 0, 5, ... 25 stay different modulo 33, so no number repeats within a
        // draw. They need not ascend: for i = 4 the first is 29 and the second wraps to 1.
        for (int k = 0; k < 6; ++k)
            s.setfieldvalue(tdrawrec::red1 + k, 1 + (i * 7 + k * 5) % 33);
        s.setfieldvalue(tdrawrec::blue, 1 + i % 16);
        s.setfieldvalue(tdrawrec::value, i % 10);
    }
    s.setrecordcount(0);
    return s;
}

TEST(emptied_store, counts_over_a_range_count_no_draw)
{
    // These are assigned, not declared, so the values outlast this test.
    red_max = 33, blue_max = 16, red_qs = 30, red_coldcs = 2, red_hotcs = 8;
    t_s_dm s = emptied_store();
    ASSERT_EQ(s.recordcount(), 0);
    // A routine that trusts the cursor would start on record 300 and meet real draws. With the
    // cursor at 0 the cases below could pass without proving anything.
    ASSERT_EQ(s.recno(), 300) << "the fixture keeps the cursor number of the draws it held";

    // Wraps routines with different parameters and results in one signature, so a single loop can
    // expect 0 from all of them.
    struct count_case {
        const char* name;
        std::function<int64_t(t_s_dm&)> counted;
    };
    // The issues asked for, 2010001 to 2010300, are the ones still held in the slots. A zero
    // therefore comes from respecting the record count, not from a range that matches nothing.
    const count_case cases[] = {
        {"record_of", [](t_s_dm& st) { return zbpxz_stats::record_of(st, 2010300); }},
        {"gap_before", [](t_s_dm& st) { return zbpxz_stats::gap_before(st, 2010001, 2010300, 2010300, 99); }},
        {"calc_ylcs_stats draws",
         [](t_s_dm& st) {
             zbpxz_stats::cur_yl_table cur;
             zbpxz_stats::ylcs_table stats;
             return zbpxz_stats::calc_ylcs_stats(st, 0, 9, 2010001, 2010300, cur, stats);
         }},
        {"calc_ylcs_stats 本次遗漏",
         [](t_s_dm& st) {
             // The returned count is ignored here; this case adds up the `n` that the call leaves
             // in `cur` for the values 0 to 9.
             zbpxz_stats::cur_yl_table cur;
             zbpxz_stats::ylcs_table stats;
             zbpxz_stats::calc_ylcs_stats(st, 0, 9, 2010001, 2010300, cur, stats);
             int64_t sum = 0;
             for (int v = 0; v <= 9; ++v)
                 sum += cur[size_t(v)].n;
             return sum;
         }},
        {"segment_stat 区段总和", [](t_s_dm& st) { return segment_stat(2010001, 2010300, u"区段总和", st); }},
        {"recent_averages",
         [](t_s_dm& st) {
             int32_t a2 = 0, a3 = 0, a4 = 0, a5 = 0, a10 = 0;
             recent_averages(a2, a3, a4, a5, a10, st);
             return int64_t(a2) + a3 + a4 + a5 + a10;
         }},
        {"omission of a formula", [](t_s_dm& st) { return getylz(QStringLiteral("z_hw"), st); }},
        {"K-line omission", [](t_s_dm& st) { return zbpxz_signal::omission_at(st, st.recno()); }},
        {"number omission", [](t_s_dm& st) { return zb_z_num1yl_toall(st); }},
        {"omission sum", [](t_s_dm& st) { return zb_z_ylhz(st); }},
        {"warm numbers", [](t_s_dm& st) { return zb_z_lwr_wmgs(st); }},
        {"统计区 custom range",
         [](t_s_dm& st) {
             return resolve_tjq_range(st, {false, QStringLiteral("100"), QStringLiteral("2010201"),
                                           QStringLiteral("2010300"), false});
         }},
    };
    for (const count_case& c : cases) {
        // Each case gets its own copy, so a routine that moves the cursor or writes to the store
        // cannot change what the next one sees.
        t_s_dm st = s;
        EXPECT_EQ(c.counted(st), 0) << c.name;
    }
}

} // namespace
