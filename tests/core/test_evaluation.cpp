/*
 * Checks how codes and formulas get their number at the cursor draw of a store. Small stores built
 * from literal rows pin exact values. The shared history then checks that different routes agree:
 * a derived code with the routine of its base code, a series with evaluation draw by draw, a
 * tabled omission with the walk back. Reading earlier draws moves the cursor, so tests set it
 * before a call and compare it afterwards, in several cases also when the formula raises. The last
 * tests cover statistics of the value column and the rounding of halves to even.
 */
#include "core/custom_codes.h"
#include "core/evaluation.h"
#include "core/features.h"
#include "core/vocabulary.h"
#include "formula_reference.h"
#include "platform/platform_error.h"
#include "test_support.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

namespace {

// A store built from rows of six reds; issues 2009001 on, `value` as given.
void build(t_s_dm& s, const std::vector<std::array<int32_t, 6>>& reds, const std::vector<int32_t>& values = {})
{
    std::vector<draw_numbers> d(reds.size());
    for (size_t i = 0; i < reds.size(); ++i) {
        d[i].issue = 2009001 + int32_t(i);
        d[i].reds = reds[i];
        // Special numbers run 1 to 16 and start over, so the 17th row gets 1 again.
        d[i].blue = 1 + int32_t(i % 16);
    }
    vztest::fill_store(s, d, values);
}

// Identical reds for every draw, for tests whose results depend on the value column.
std::vector<std::array<int32_t, 6>> plain_draws(int n)
{
    return std::vector<std::array<int32_t, 6>>(size_t(n), std::array<int32_t, 6>{1, 2, 3, 4, 5, 6});
}

// The sum tail written with line sums: the same number as z_hw.
const QString sum_tail = QStringLiteral("(xh21+xh43+xh65)%10");

TEST(Getzb, CodesOfTheDrawItself)
{
    t_s_dm s;
    build(s, {{2, 3, 4, 5, 6, 7}, {1, 5, 12, 20, 28, 33}}, {4, 9});
    s.last();
    struct row {
        const char* code;
        int32_t value;
    };
    // The cursor is on the second draw. xh21 is 5 + 1 = 6 and xc61 is 33 - 1 = 32; the zf codes
    // compare with the first draw, so xc61zf is 32 - (7 - 2) = 27. A code that is not evaluated
    // gives -999. Matching is exact: capitals, a trailing blank or swapped digits as in xh12 are
    // enough to miss.
    const row rows[] = {
        {"xh21", 6},   {"xh61", 34},    {"xc61", 32},      {"xc31", 11},      {"xc65", 5},
        {"z_num1_w", 1}, {"z_num6_w", 3}, {"z_num4_w", 0},  {"test", 9},       {"abc", -999},
        {"", -999},    {"Z_HZ", -999},  {"xh12", -999},    {"z_num7_w", -999}, {"z_num6ylzf", -999},
        {"f_hz", -999}, {"f_hzzf", -999}, {"f_num2yl", -999}, {"z_xjhe", 6}, {"f_sdzf", -999},
        {"xh21zf", 1},  {"xc61zf", 27},  {"z_hzyl ", -999}, {"z_hz", 99},    {"z_hw", 9},
        {"z_hzzf", 99 - 27}, {"z_num1yl_toall", 1},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.code);
        EXPECT_EQ(getzb(QString::fromLatin1(r.code), s), r.value);
        // The zf and yl codes read the first draw on the way, so the cursor has to be brought back
        // to 2.
        EXPECT_EQ(s.recno(), 2);
    }
}

TEST(Getzb, EveryEvaluatedCodeOfTheVocabularyHasAValue)
{
    t_s_dm s;
    vztest::load_shared_history(s);
    int evaluated = 0;
    for (const zb_code_row& row : zb_vocabulary()) {
        SCOPED_TRACE(row.code.toString().toStdString());
        // Draws 1 and 2 are the edge cases, with no earlier draw and with just one.
        for (int32_t at : {1, 2, 1000, s.recordcount()}) {
            s.setrecno(at);
            const int32_t v = getzb(row.code, s);
            if (row.evaluated)
                EXPECT_NE(v, -999);
            else
                EXPECT_EQ(v, -999);
            EXPECT_EQ(s.recno(), at);
        }
        evaluated += row.evaluated;
    }
    // The flag adds 0 or 1, so 210 rows must be marked as evaluated. A row that gains or loses the
    // flag fails here even if its own value agrees with it.
    EXPECT_EQ(evaluated, 224 - 14);
    // Every feature routine is reached through its code.
    s.setrecno(777);
    for (const feature_entry& f : feature_table())
        EXPECT_EQ(getzb(f.code, s), f.fn(s)) << f.code.toString().toStdString();
}

TEST(Getzb, DerivedCodesAreTheRoutinesOfTheirBaseCode)
{
    t_s_dm s;
    vztest::load_shared_history(s);
    struct derived {
        const char* code;
        const char* base;
        int32_t (*routine)(const QString&, t_s_dm&);
    };
    // The suffix picks the routine: zf the amplitude, yl the omission, ylzf the amplitude of the
    // omission. z_num1ylzf also ends in zf, so the longer suffix has to win; otherwise the base
    // would be taken as z_num1yl instead of z_num1.
    const derived rows[] = {
        {"xh21zf", "xh21", getzf},         {"xc61zf", "xc61", getzf},         {"xh53zf", "xh53", getzf},
        {"z_hzzf", "z_hz", getzf},         {"z_gwgszf", "z_gwgs", getzf},     {"z_ylhzzf", "z_ylhz", getzf},
        {"z_num7zf", "z_num7", getzf},     {"f_num1zf", "f_num1", getzf},     {"z_aczf", "z_ac", getzf},
        {"z_hzyl", "z_hz", getylz},        {"z_num6yl", "z_num6", getylz},    {"z_averyl", "z_aver", getylz},
        {"f_num1yl", "f_num1", getylz},    {"z_num1ylzf", "z_num1", getylzzf}, {"z_hwylzf", "z_hw", getylzzf},
        {"f_num1ylzf", "f_num1", getylzzf},
    };
    for (int32_t at : {1, 2, 3, 500, 2512, s.recordcount()}) {
        for (const auto& r : rows) {
            SCOPED_TRACE(std::string(r.code) + " at " + std::to_string(at));
            s.setrecno(at);
            // The expected value is computed first, on the same store. The comparison below is at
            // the same draw because the routine puts the cursor back.
            const int32_t want = r.routine(QString::fromLatin1(r.base), s);
            EXPECT_EQ(getzb(QString::fromLatin1(r.code), s), want);
            EXPECT_EQ(s.recno(), at);
        }
    }
    // Features of their own, although they carry a suffix.
    s.setrecno(100);
    for (const char* code : {"z_num1yl_toall", "z_ylhz", "z_hw"}) {
        const feature_fn f = find_feature(QString::fromLatin1(code));
        // Where the table has no routine for the code, the expected value falls back to the -999
        // of a code without evaluation.
        EXPECT_EQ(getzb(QString::fromLatin1(code), s), f ? f(s) : -999) << code;
    }
}

TEST(Getzb, CustomCodesGoToTheirEvaluators)
{
    t_s_dm s;
    build(s, {{1, 5, 12, 20, 28, 33}});
    s.last();
    // Each code is valued in two ways, directly by its text and through the resolved form, and
    // both must give what the custom evaluator gives.
    for (const char* code : {"c_cz_3", "c_xw_cz_2", "c_2zbzh:z_num1%10|z_num2%10:0", "my_c_hz_34"}) {
        const QString c = QString::fromLatin1(code);
        EXPECT_EQ(getzb(c, s), custom_code_value(c, s)) << code;
        EXPECT_EQ(zb_value(resolve_zb(c), s), custom_code_value(c, s)) << code;
    }
}

TEST(Getzb, ReadsTheSharedStoreByDefault)
{
    // Fills the shared store, which the calls below use without naming it: they pass a code or a
    // formula and no store.
    build(dm, {{1, 5, 12, 20, 28, 33}}, {17});
    dm.last();
    EXPECT_EQ(getzb(u"xh21"), 6);
    EXPECT_EQ(getzb(u"test"), 17);
    int32_t v = 0;
    EXPECT_TRUE(main_gs.calc(QStringLiteral("xc61+test"), v));
    EXPECT_EQ(v, 32 + 17);
    // Empties the shared store again, so that tests running later do not count this draw.
    dm.setrecordcount(0);
}

TEST(Omission, SumTailExamples)
{
    t_s_dm s;
    // Sum tails 5, 7, 7, 5, 9.
    build(s, {{1, 2, 3, 4, 5, 10}, {1, 2, 3, 4, 5, 12}, {2, 3, 4, 5, 6, 7}, {1, 2, 3, 4, 5, 20}, {1, 2, 3, 4, 5, 14}});
    // An omission is the number of draws between this one and the last earlier draw with the same
    // value. At draw 4 the tail 5 was last seen at draw 1, with draws 2 and 3 between, so it is 2.
    // Without an earlier match all earlier draws count: tail 9 at draw 5 gives 4, and the first
    // draw gives 0.
    const int32_t expected[] = {0, 1, 0, 2, 4};
    for (int32_t at = 1; at <= 5; ++at) {
        s.setrecno(at);
        // Set to another state first, so that the st_key expected below can only come from the
        // call.
        s.state = t_s_dm::st_browse;
        EXPECT_EQ(getylz(sum_tail, s), expected[at - 1]) << at;
        EXPECT_EQ(s.recno(), at);
        EXPECT_EQ(s.state, t_s_dm::st_key);
    }
    for (int32_t at = 1; at <= 5; ++at) {
        s.setrecno(at);
        EXPECT_EQ(getylz(QStringLiteral("z_hw"), s), expected[at - 1]) << at;
        EXPECT_EQ(getzb(u"z_hwyl", s), expected[at - 1]) << at;
    }
    // The amplitude at the first draw is the value itself; the omission amplitude there is 0.
    s.first();
    EXPECT_EQ(getzf(QStringLiteral("z_hz"), s), 25);
    EXPECT_EQ(getylzzf(QStringLiteral("z_hz"), s), 0);
    s.first();
    EXPECT_EQ(getzf(QStringLiteral("xh21+xh43+xh65"), s), 25);
    EXPECT_EQ(getylzzf(QStringLiteral("xh21+xh43+xh65"), s), 0);
    s.setrecno(4);
    EXPECT_EQ(getzf(QStringLiteral("xh21+xh43+xh65"), s), 35 - 27);
    EXPECT_EQ(getylzzf(sum_tail, s), 2);
    EXPECT_EQ(s.recno(), 4);
    // A formula that fails its first checks is 0 everywhere; one that fails later is what it reached.
    EXPECT_EQ(getylz(QStringLiteral("(1"), s), 0);
    EXPECT_EQ(getzf(QString(), s), 0);
    // The value reached before the failure is xh21: 2 + 1 = 3 at draw 4 and 3 + 2 = 5 at draw 3.
    // The amplitude is the absolute difference, 2. With [-1] in front, each reading moves back one
    // draw and compares 5 with 3.
    EXPECT_EQ(getzf(QStringLiteral("xh21+"), s), 5 - 3);
    EXPECT_EQ(getzf(QStringLiteral("[-1]xh21+"), s), 5 - 3);
}

// A plain function with the signature of a feature routine, so the tests can pass it without any
// code or formula text.
int32_t red1_of(t_s_dm& s) { return s.fieldvalue(tdrawrec::red1); }

TEST(Omission, FeatureRoutinesPassedDirectly)
{
    t_s_dm s;
    build(s, {{1, 2, 3, 4, 5, 6}, {2, 3, 4, 5, 6, 7}, {3, 4, 5, 6, 7, 8}, {2, 4, 5, 6, 7, 8}});
    s.last();
    s.state = t_s_dm::st_browse;
    // The first reds are 1, 2, 3, 2. The 2 at draw 4 was last seen at draw 2 with one draw
    // between, so the omission is 1.
    EXPECT_EQ(getylz_fn(red1_of, s), 1);
    // Put back by number: the state is left as it was.
    EXPECT_EQ(s.recno(), 4);
    EXPECT_EQ(s.state, t_s_dm::st_browse);
    EXPECT_EQ(getzf_fn(red1_of, s), 1);
    s.first();
    EXPECT_EQ(getylz_fn(red1_of, s), 0);
    // Without an earlier draw the amplitude is the value itself, here 1.
    EXPECT_EQ(getzf_fn(red1_of, s), 1);
    EXPECT_EQ(s.recno(), 1);
}

TEST(Omission, RaisesPassThroughAndTheCursorComesBack)
{
    t_s_dm s;
    build(s, plain_draws(6), {1, 2, 0, 4, 5, 6});
    using routine = int32_t (*)(const QString&, t_s_dm&);
    // At draw 4 every routine reaches draw 3, where the value is 0.
    for (routine f : {routine(getylz), routine(getzf), routine(getylzzf)}) {
        s.setrecno(4);
        // At draw 4 the formula divides by 4 and succeeds, so the raise comes from the step back
        // to draw 3. The cursor is away from draw 4 at that moment and must still be returned.
        EXPECT_THROW(f(QStringLiteral("10/test+test"), s), platform::platform_error);
        EXPECT_EQ(s.recno(), 4);
    }
    EXPECT_THROW(getylz_series(QStringLiteral("10/test"), s), platform::platform_error);
    EXPECT_EQ(s.recno(), 4);
}

TEST(Omission, WholeHistorySeriesEqualTheRoutineAtEveryDraw)
{
    t_s_dm s;
    vztest::load_shared_history(s);
    QRandomGenerator rng(7);
    // Values from 0 to 39 over the whole history repeat often, which gives formulas on `test` real
    // matches to find. The fixed seed makes each run use the same ones.
    for (int32_t j = 1; j <= s.recordcount(); ++j)
        s.record(j)[tdrawrec::value] = int32_t(rng.bounded(40));
    s.setrecno(1234);
    // Besides plain codes the list has shifts that point before the first or past the last draw,
    // the incomplete text 2+, an empty formula and an omission inside a formula. The series must
    // treat them as the single evaluations do.
    for (const char* text : {"xh21", "test", "z_num1_w*10+z_num2_w", "[-1]xh21+xc61", "z_hz", "z_num1", "2+",
                             "", "[3]test", "getylz(z_num6_w)", "max(test,xh21)"}) {
        SCOPED_TRACE(text);
        const QString f = QString::fromLatin1(text);
        const auto values = formula_series(f, s);
        const auto omissions = getylz_series(f, s);
        const auto amplitudes = getzf_series(f, s);
        const auto omission_amplitudes = getylzzf_series(f, s);
        ASSERT_EQ(omissions.size(), size_t(s.recordcount()));
        EXPECT_EQ(s.recno(), 1234);
        const formula_ptr c = compile_formula(f);
        // Draw j is compared with element j - 1, since records count from 1 and the series from 0.
        for (int32_t j = 1; j <= s.recordcount(); ++j) {
            s.setrecno(j);
            ASSERT_EQ(values[size_t(j - 1)], formula_value(*c, s)) << j;
            ASSERT_EQ(omissions[size_t(j - 1)], getylz(f, s)) << j;
            ASSERT_EQ(amplitudes[size_t(j - 1)], getzf(f, s)) << j;
            ASSERT_EQ(omission_amplitudes[size_t(j - 1)], getylzzf(f, s)) << j;
        }
        // And the plain reading agrees at a few draws.
        for (int32_t j : {1, 2, 100, s.recordcount()}) {
            s.setrecno(j);
            EXPECT_EQ(omissions[size_t(j - 1)], reference::getylz(f, s)) << j;
            EXPECT_EQ(omission_amplitudes[size_t(j - 1)], reference::getylzzf(f, s)) << j;
        }
        // The loops above leave the cursor on the last draw, and the next formula expects to find
        // it at 1234 after its series.
        s.setrecno(1234);
    }
}

// A series computes the omissions its formula asks for from one table per omission; each value
// and each failure must be what evaluating at that draw alone gives, whose walk back runs to the
// first draw for a value that never repeats.
TEST(Omission, SeriesOfFormulasThatAskForOmissionsEqualEvaluationAtEveryDraw)
{
    t_s_dm s;
    vztest::load_shared_history(s);
    s.setrecordcount(700);
    s.setrecno(321);
    QStringList derived;  // a few …yl and …ylzf codes of the vocabulary
    for (const zb_code_row& row : zb_vocabulary())
        if ((row.code.endsWith(u"yl") || row.code.endsWith(u"ylzf")) && derived.size() < 4)
            derived << row.code.toString();
    ASSERT_EQ(derived.size(), 4);
    int raising = 0;
    // The first formula packs four main numbers into one value: 1, 5, 12, 20 become 1051220. No
    // number needs more than two digits, so different sets never share a value, matches are rare
    // and the walk back is long.
    const QStringList formulas = {
        QStringLiteral("getylz(z_num1*1000000+z_num2*10000+z_num3*100+z_num4)"),
        QStringLiteral("getylz(z_hz)+getylzzf(z_num1)+[-1]getylz(z_ac)"),
        QStringLiteral("[-1]getylz(z_ac)*1000+getylz(z_num2*1000+z_num1)"),
        QStringLiteral("[-3]getylzzf(z_num1*100+z_num6)"),
        derived.join(u'+'),
        // An argument ends at the first ")", so these divide by tail digits: they raise where one is 0.
        QStringLiteral("getylz(100/z_num1_w)"),
        QStringLiteral("getylz(z_hz)+100/(z_num6-33)"),  // raises outside the omission
        QStringLiteral("getylz(z_num2*1000+1000/z_num3_w)"),
    };
    for (const QString& f : formulas) {
        SCOPED_TRACE(f.toStdString());
        const formula_ptr c = compile_formula(f);
        // Draw by draw, outside any series.
        std::vector<int32_t> expected;
        QString first_failure;
        int32_t failing_draw = 0;
        // Stops at the first failure. If draw j raises, nothing was added for it, so `expected`
        // holds exactly the j - 1 values before it.
        for (int32_t j = 1; j <= s.recordcount() && first_failure.isEmpty(); ++j) {
            s.setrecno(j);
            try {
                expected.push_back(formula_value(*c, s));
            } catch (const platform::platform_error& e) {
                first_failure = e.message();
                failing_draw = j;
            }
        }
        s.setrecno(321);
        if (first_failure.isEmpty()) {
            EXPECT_EQ(formula_series(f, s), expected);
            EXPECT_EQ(s.recno(), 321);
            continue;
        }
        ++raising;
        // The history up to the draw before the first failure gives the same values; with that
        // draw it fails with the same message.
        t_s_dm before = s;
        // Works on a copy, so the 700 draws of `s` stay in place for the next formula.
        before.setrecordcount(failing_draw - 1);
        before.setrecno(1);
        EXPECT_EQ(formula_series(f, before), expected);
        t_s_dm upto = s;
        upto.setrecordcount(failing_draw);
        upto.setrecno(1);
        try {
            // A series gives no partial result: one failing draw makes the whole call raise.
            // Reaching the line after it means the failure was lost.
            formula_series(f, upto);
            ADD_FAILURE() << "no failure at draw " << failing_draw;
        } catch (const platform::platform_error& e) {
            EXPECT_EQ(e.message(), first_failure);
        }
        EXPECT_EQ(upto.recno(), 1);
    }
    // Three of the eight formulas contain a division, and each has to meet a zero divisor
    // somewhere in the 700 draws. Otherwise the branch for failures would go untested.
    EXPECT_EQ(raising, 3);  // the failure path was taken
}

// The red filter values omissions at a candidate draw after a history that stays as it is; with
// the candidate scope they come from one table of the history, and every value and failure must
// be the walk back's, also for formulas that read the draw after them (the candidate itself).
TEST(Omission, CandidateAfterAFrozenHistoryIsValuedAsByTheWalk)
{
    t_s_dm s;
    vztest::load_shared_history(s);
    s.setrecordcount(600);
    const int32_t h = s.recordcount();
    const QStringList formulas = {
        QStringLiteral("getylz(z_hw)"),       QStringLiteral("getylzzf(z_hz)"),
        QStringLiteral("z_hzyl+z_num1ylzf"),  QStringLiteral("getylz([1]z_hw)"),
        QStringLiteral("getylz(100/z_num1_w)"), QStringLiteral("getylz(getzb(c_ylz_0_0_5))"),
        QStringLiteral("[-1]getylz(z_ac)+getylz(z_num1)"),
    };
    // Holds either a value or a failure message. On a raise the value stays 0, so outcomes from
    // both ways can be compared field by field.
    struct outcome {
        int32_t value = 0;
        QString failure;
        bool operator==(const outcome&) const = default;
    };
    // Puts one candidate behind the 600 draws, values all formulas on it and takes it off again.
    // The history itself is never written, which is what lets one table serve all candidates.
    const auto value_all = [&](const std::array<int32_t, 6>& reds) {
        std::vector<outcome> out;
        s.setrecordcount(h + 1);
        // Cutting the count leaves the old draw in this slot, so the record is reset before the
        // candidate's fields are set.
        tdrawrec& r = s.record(h + 1);
        r = tdrawrec{};
        r[tdrawrec::issue] = 9999998;
        for (int k = 0; k < 6; ++k)
            r[tdrawrec::red1 + k] = reds[size_t(k)];
        for (const QString& f : formulas) {
            s.setrecno(h + 1);
            outcome o;
            try {
                o.value = formula_value(*compile_formula(f), s);
            } catch (const platform::platform_error& e) {
                o.failure = e.message();
            }
            // Checked after a raise as well as after a value.
            EXPECT_EQ(s.recno(), h + 1);
            out.push_back(o);
        }
        s.setrecordcount(h);
        return out;
    };
    QRandomGenerator rng(11);
    // The second candidate starts with 10, whose tail digit is 0, so 100/z_num1_w raises on the
    // candidate itself.
    std::vector<std::array<int32_t, 6>> candidates = {{1, 2, 3, 4, 5, 6}, {10, 20, 30, 31, 32, 33}};
    for (int i = 0; i < 40; ++i) {
        std::array<int32_t, 6> c{};
        for (auto& n : c)
            n = 1 + int32_t(rng.bounded(33));
        // Main numbers are stored ascending, so the random ones are sorted to match. A number may
        // occur twice in a candidate, which does not matter for comparing the two ways.
        std::sort(c.begin(), c.end());
        candidates.push_back(c);
    }
    // Valued before any scope exists, so these are the results of the walk back that the tabled
    // ones are measured against.
    std::vector<std::vector<outcome>> walked;
    for (const auto& c : candidates)
        walked.push_back(value_all(c));
    int failures = 0;
    {
        // Opened while the store holds just the 600 draws of history; the candidates come and go
        // while it is alive.
        const candidate_omission_scope scope(s);
        for (size_t i = 0; i < candidates.size(); ++i) {
            SCOPED_TRACE(i);
            const auto tabled = value_all(candidates[i]);
            for (size_t k = 0; k < size_t(formulas.size()); ++k) {
                EXPECT_EQ(tabled[k].value, walked[i][k].value) << formulas[qsizetype(k)].toStdString();
                EXPECT_EQ(tabled[k].failure, walked[i][k].failure) << formulas[qsizetype(k)].toStdString();
                failures += !walked[i][k].failure.isEmpty();
            }
        }
    }
    EXPECT_GT(failures, 0);  // the failure path was taken
}

TEST(SegmentStat, StatisticsOfTheValueColumn)
{
    t_s_dm s;
    build(s, plain_draws(6), {9, 3, 3, 5, 3, 2});
    // The cursor matters for a toissue that is not in the store: the walk then starts here, at
    // draw 2, and the sum is 3 + 9 = 12.
    s.setrecno(2);
    struct row {
        int32_t from, to;
        const char* kind;
        int32_t value;
    };
    // For 2009002 to 2009005 the sum is 14 and the mean 3.5 goes to the even 4. The amplitude
    // averages the steps between neighbours, 2, 2 and 0: 4 / 3 rounds to 1. One draw has no
    // neighbour in the range, so its amplitude is 0.
    const row rows[] = {
        // 3, 5, 3, 3 from the newest
        {2009002, 2009005, "区段总和", 14},
        {2009002, 2009005, "区段平均值", 4},
        {2009002, 2009005, "区段最大值", 5},
        {2009002, 2009005, "区段最小值", 3},
        {2009002, 2009005, "区段平均振幅", 1},
        {2009002, 2009005, "相同个数", 3},
        // one draw
        {2009004, 2009004, "区段平均振幅", 0},
        {2009004, 2009004, "区段平均值", 5},
        {2009004, 2009004, "相同个数", 0},
        // halves to even: 2.5 is 2, an amplitude mean of 1.5 is 2
        {2009005, 2009006, "区段平均值", 2},
        {2009004, 2009006, "区段平均振幅", 2},
        {2009004, 2009006, "区段平均值", 3},
        // an absent fromissue walks to the first draw; an absent toissue starts at the current draw
        {2000001, 2009003, "区段总和", 15},
        {2009001, 2010001, "区段总和", 12},
        {2009001, 2009006, "其他", 0},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(std::string(r.kind) + " " + std::to_string(r.from) + ".." + std::to_string(r.to));
        EXPECT_EQ(segment_stat(r.from, r.to, QString::fromUtf8(r.kind), s), r.value);
        EXPECT_EQ(s.recno(), 2);
    }
}

TEST(SegmentStat, RepeatsAreCountedOverAnyLength)
{
    t_s_dm s;
    std::vector<int32_t> v;
    // Multiples of 3 from 0 to 117 become 1000. The other values keep their index and occur once,
    // so they add nothing to the repeats, and the smallest is 1.
    for (int i = 0; i < 120; ++i)
        v.push_back(i % 3 == 0 ? 1000 : i);  // 40 times 1000, 80 values seen once
    build(s, plain_draws(120), v);
    s.last();
    EXPECT_EQ(segment_stat(2009001, 2009120, u"相同个数", s), 40);
    EXPECT_EQ(segment_stat(2009001, 2009120, u"区段最大值", s), 1000);
    EXPECT_EQ(segment_stat(2009001, 2009120, u"区段最小值", s), 1);
}

TEST(RecentAverages, TenTimesTheMeansRoundedTwice)
{
    t_s_dm s;
    struct row {
        std::vector<int32_t> values;
        int32_t at;
        std::array<int32_t, 5> expected;
    };
    // The five results cover 2, 3, 4, 5 and 10 draws up to the cursor. The divisor stays the full
    // length even with fewer draws: a single 7 gives 70 / 2 = 35 and 70 / 10 = 7. At draw 2 of the
    // long row the sum 1 + 2 = 3 gives 15, 10, 8, 6 and 3.
    const row rows[] = {
        {{7}, 1, {35, 23, 18, 14, 7}},                                  // 1.75 -> 17.5 -> 18
        {{5}, 1, {25, 17, 12, 10, 5}},                                  // 1.25 -> 12.5 -> 12
        {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, 12, {115, 110, 105, 100, 75}},
        {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, 2, {15, 10, 8, 6, 3}},
        {{0, -3, -5}, 3, {-40, -27, -20, -16, -8}},
    };
    for (const auto& r : rows) {
        build(s, plain_draws(int(r.values.size())), r.values);
        s.setrecno(r.at);
        std::array<int32_t, 5> got{};
        recent_averages(got[0], got[1], got[2], got[3], got[4], s);
        EXPECT_EQ(got, r.expected);
        EXPECT_EQ(s.recno(), r.at);
    }
}

TEST(Rounding, HalvesGoToEven)
{
    struct row {
        int64_t num, den, value;
    };
    // Integer division in C++ cuts towards zero, so -7 / 2 would give -3, while -3.5 must become
    // the even -4. Results that are not halves go to the nearest whole number: 2 / 3 is 1 and -2 /
    // 3 is -1.
    const row rows[] = {{5, 2, 2}, {7, 2, 4}, {-5, 2, -2}, {-7, 2, -4}, {1, 3, 0}, {2, 3, 1}, {-2, 3, -1}, {10, 5, 2}, {-1, 2, 0}};
    for (const auto& r : rows)
        EXPECT_EQ(round_half_even(r.num, r.den), r.value) << r.num << "/" << r.den;
}

} // namespace
