// The formula search: its candidates, their scoring against the kill page's back-test, the
// search's determinism under a seed, and the window driven headless (run, stop, refusals, the
// launcher on 特别码提胆).
#include "core/evaluation.h"
#include "core/formula.h"
#include "core/shared_state.h"
#include "indicators/formula_search.h"
#include "indicators/tdsh_backtest.h"
#include "indicators/u_searchgs.h"
#include "indicators/u_tdsh.h"
#include "platform/files.h"
#include "platform/string_grid.h"
#include "searchgs_fixture.h"
#include "test_support.h"

#include <QFile>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>


namespace {

using K = tdsh_kind;

// Adds search settings to the shared fixture. Many tests here build a second search or a bare
// generator from the same seed, to learn independently which formula the first one must produce.
class searchgs : public searchgs_test::fixture {
protected:
    // Settings over records from..to of dm.
    static gs_settings over(K kind, int from_rec, int to_rec, int32_t n = 6, int32_t lo = 1, int32_t hi = 16)
    {
        gs_settings s;
        s.kind = kind;
        s.n = n;
        s.from = lo;
        s.to = hi;
        // Targets of 0 and 100 let every accuracy pass. Unless a test narrows them or limits the
        // wrong run, the first candidate is accepted.
        s.target_lo = 0;
        s.target_hi = 100;
        s.first_issue = issue(from_rec);
        s.last_issue = issue(to_rec);
        return s;
    }
};

// ---- candidates ----

TEST_F(searchgs, CandidateTextHasTheShapeAndItsCoefficients)
{
    // Captures the two factors and the constant. The end follows from the range: 1 to 10 has ten
    // values, so the sum is taken modulo 10 and moved up by 1.
    const QRegularExpression shape(QStringLiteral("^\\(\\((\\d+)\\*\\[-1\\]z_hw\\)\\+\\((\\d+)\\*\\[-2\\]z_hw\\)\\+(\\d+)\\)%10\\+1$"));
    gs_random r(7);
    // One list serves 2000 candidates, so the count of 3 below also shows that each call empties
    // it before adding its own.
    tseqlist c;
    // Checks that both ends, 0 and 99, come up. The fixed seed makes the outcome the same on each
    // run.
    bool saw_low = false, saw_high = false;
    for (int i = 0; i < 2000; ++i) {
        QString f;
        gene_random_gs(r, 2, QStringLiteral("z_hw"), 1, 10, c, f);
        const QRegularExpressionMatch m = shape.match(f);
        ASSERT_TRUE(m.hasMatch()) << f.toStdString();
        ASSERT_EQ(c.count(), 3);
        for (int k = 1; k <= 3; ++k) {
            const int v = m.captured(k).toInt();
            EXPECT_EQ(v, c.get(k));
            EXPECT_TRUE(v >= 0 && v <= 99) << v;
            saw_low |= v == 0;
            saw_high |= v == 99;
        }
    }
    EXPECT_TRUE(saw_low && saw_high);
    // With known coefficients the order is visible: the k-th one multiplies the indicator k draws
    // back, and the last one is the constant.
    c.clear();
    for (int v : {37, 5, 81})
        c.add(v);
    EXPECT_EQ(gs_formula_text(c, 2, QStringLiteral("z_hw"), 1, 10), QStringLiteral("((37*[-1]z_hw)+(5*[-2]z_hw)+81)%10+1"));
    c.clear();
    c.add(4);
    // With no draws to look back on only the constant is left, and the indicator does not appear
    // at all. The range 3 to 7 gives modulo 5.
    EXPECT_EQ(gs_formula_text(c, 0, QStringLiteral("f_num1"), 3, 7), QStringLiteral("(4)%5+3"));
    // A range below zero subtracts: the language reads no sign after an operator.
    EXPECT_EQ(gs_formula_text(c, 0, QStringLiteral("f_num1"), -3, 7), QStringLiteral("(4)%11-3"));
}

TEST_F(searchgs, IndicatorListHoldsTheCatalogueItems)
{
    const QStringList items = gszb_items();
    // Asserted before the fixed positions below are read.
    ASSERT_EQ(items.size(), 78);
    EXPECT_EQ(gszb_default_item(), QStringLiteral("z_hw                 主区和尾"));
    EXPECT_EQ(items[19], gszb_default_item());
    EXPECT_EQ(items[0], QStringLiteral("z_num1               红号一"));
    EXPECT_EQ(items[17], QStringLiteral("f_num1               蓝码"));
    EXPECT_EQ(items[45].split(u' ').first(), QStringLiteral("z_num1yl"));
    EXPECT_EQ(items[77].split(u' ').first(), QStringLiteral("xc51"));
    // Each item needs a name after its code; section() from the first blank on is empty when there
    // is none.
    for (const QString& i : items)
        EXPECT_FALSE(i.section(u' ', 1).trimmed().isEmpty()) << i.toStdString();
}

// With 加速 a candidate's value is its text's value wherever N earlier draws exist; before that
// only the terms reaching before the first draw are missing (the text values the first draw).
TEST_F(searchgs, QuickValueIsTheTextsValue)
{
    open_real(30);
    struct row {
        const char* code;
        int32_t n, from, to;
    };
    // The rows include the odd cases: no look-back at all, twelve draws back with a range starting
    // below zero, a range of one value where modulo 1 leaves only 0, and a code that does not
    // exist.
    const row rows[] = {{"z_hw", 6, 1, 10},       {"z_hz", 3, 1, 16}, {"f_num1", 1, 5, 9},
                        {"z_num1yl", 4, 0, 33},   {"xh21", 0, 1, 7},  {"z_hz", 12, -3, 40},
                        {"zz_unknown", 6, 1, 16}, {"z_hz", 2, 0, 0},  {"z_ac", 6, 1, 3}};
    for (const row& r : rows) {
        gs_settings s = over(K::fqtd, 1, 30, r.n, r.from, r.to);
        s.code = QString::fromLatin1(r.code);
        gs_tester t(s, dm);
        gs_random rnd(11);
        for (int cand = 0; cand < 40; ++cand) {
            // Sets the coefficients that quick_values, quick_value and text_value all work from
            // until the next call.
            t.next_candidate(rnd);
            // The walk's values, a block at a time from the first draw and from draw N + 1.
            int32_t from_first[gs_tester::quick_block], after_n[gs_tester::quick_block];
            // The blocks must give what the single values give, from whichever draw they start.
            // Neither call asks for more than 30 values, which have to fit into quick_block.
            t.quick_values(1, 30, from_first);
            t.quick_values(r.n + 1, 30 - r.n, after_n);
            for (int32_t d = 1; d <= 30; ++d) {
                EXPECT_EQ(from_first[d - 1], t.quick_value(d));
                if (d > r.n) {
                    // This block begins at draw N + 1, so with N = 6 draw 7 stands at index 0.
                    EXPECT_EQ(after_n[d - r.n - 1], t.quick_value(d));
                }
                int32_t text = 0;
                ASSERT_TRUE(t.text_value(d, text)) << t.failure.toStdString();
                // The same sum by hand, the missing terms once left out and once valued at draw 1.
                int64_t kept = t.coefficients().get(r.n + 1), clamped = kept;
                // At draw 3 with N = 6, terms 1 and 2 read records 2 and 1 while terms 3 to 6
                // would reach record 0 and below. The text reads record 1 for those four, and the
                // quick way leaves them out.
                for (int32_t k = 1; k <= r.n; ++k) {
                    const int rec = d - k;
                    dm.setrecno(std::max(1, rec));
                    const int64_t term = int64_t(t.coefficients().get(k)) * getzb(QString::fromLatin1(r.code));
                    clamped += term;
                    if (rec >= 1)
                        kept += term;
                }
                // The number of values in the range: 1 to 16 gives 16, and -3 to 40 gives 44.
                const int32_t m = r.to - r.from + 1;
                EXPECT_EQ(text, int32_t(clamped % m) + r.from) << r.code << " d " << d;
                EXPECT_EQ(t.quick_value(d), int32_t(kept % m) + r.from) << r.code << " d " << d;
                if (d > r.n) {
                    EXPECT_EQ(t.quick_value(d), text);
                }
            }
        }
    }
}

TEST_F(searchgs, AccuracyIsComparedExactlyAndShownWithFifteenDigits)
{
    struct row {
        int32_t correct, tested, lo, hi;
        bool within;
        const char* text;
    };
    // 2 of 3 lies above 66 and below 67, so it passes a lower bound of 66, misses one of 67 and
    // also misses an upper bound of 66. Rounding to whole percents would turn some of these
    // around.
    const row rows[] = {
        {2, 3, 66, 100, true, "66.6666666666667"}, {2, 3, 67, 100, false, "66.6666666666667"},
        {2, 3, 0, 66, false, "66.6666666666667"},  {29, 50, 58, 58, true, "58"},
        {1, 3, 30, 34, true, "33.3333333333333"},  {50, 50, 100, 100, true, "100"},
        {0, 7, 0, 0, true, "0"},                   {4, 5, 81, 100, false, "80"},
    };
    for (const row& r : rows) {
        EXPECT_EQ(gs_accuracy_within(r.correct, r.tested, r.lo, r.hi), r.within) << r.correct << "/" << r.tested;
        EXPECT_EQ(gs_accuracy_text(r.correct, r.tested), QString::fromLatin1(r.text));
    }
}

// ---- the search ----

TEST_F(searchgs, TargetZeroToHundredAcceptsTheFirstCandidate)
{
    open_store(40);
    // Records 11 to 40 are 30 draws, and the first of them already has the six earlier draws that
    // the formula needs.
    formula_search f(over(K::fqtd, 11, 40), dm, 5);
    EXPECT_EQ(f.test_one(true), formula_search::state::accepted);
    EXPECT_EQ(f.candidates(), 1);
    EXPECT_EQ(f.tested, 30);
    // A bare generator with the same seed must give the same first formula, so the search draws
    // nothing from it beforehand.
    gs_random r(5);
    tseqlist c;
    QString first;
    gene_random_gs(r, 6, QStringLiteral("z_hw"), 1, 16, c, first);
    EXPECT_EQ(f.formula, first);
}

// A special number 1 + i % 16 is 1 on every sixteenth draw only: a fixed 1 is wrong on long runs,
// a killed 1 wrong on single draws.
TEST_F(searchgs, WrongRunLimitRejectsLongerRuns)
{
    open_store(40);
    struct row {
        K kind;
        std::optional<int32_t> limit;
        bool accepted;
        int32_t longest;
    };
    // The range 1 to 1 makes every formula worth 1 whatever its coefficients, so only the draws
    // and the limit decide. Without a limit the 15 draws between two ones form the longest run.
    // The rejected row expects 0, because no candidate was accepted to report a run.
    const row rows[] = {{K::fqtd, 1, false, 0}, {K::fqtd, std::nullopt, true, 15}, {K::lmsh, 1, true, 1}};
    for (const row& r : rows) {
        gs_settings s = over(r.kind, 1, 40, 2, 1, 1);
        s.max_wrong_run = r.limit;
        formula_search f(s, dm, 3);
        // A rejected candidate leaves the search running, so fifty tries without acceptance count
        // as a rejection by the limit.
        for (int i = 0; i < 50 && f.current() == formula_search::state::running; ++i)
            f.test_one(true);
        EXPECT_EQ(f.current() == formula_search::state::accepted, r.accepted) << int(r.kind);
        EXPECT_EQ(f.longest_wrong_run, r.longest);
    }
}

// Every tab's rule gives the search the count of right draws the page's back-test gives the same
// formula over the same draws.
TEST_F(searchgs, EachTabsRuleAgreesWithTheBackTest)
{
    open_real(36);
    struct row {
        K kind;
        bool quick;
        int first_rec;
        int32_t lo, hi;
    };
    // The quick rows start at record 7 or later, where six earlier draws exist and both ways of
    // valuing a formula agree. The back-test works from the text.
    const row rows[] = {{K::hmsh, false, 1, 1, 33}, {K::lmsh, true, 7, 1, 16}, {K::hmtd, true, 9, 1, 33},
                        {K::fqtd, false, 1, 1, 16}, {K::selfsh, false, 1, 1, 16}, {K::selfsh, true, 8, 0, 9}};
    for (const row& r : rows)
        for (uint64_t seed = 1; seed <= 6; ++seed) {
            gs_settings s = over(r.kind, r.first_rec, 36, 6, r.lo, r.hi);
            // Set for each kind and handed to the back-test as well, so that both sides of a
            // selfsh row judge by the same indicator.
            s.indicator = QStringLiteral("f_num1%10");
            formula_search f(s, dm, seed);
            ASSERT_EQ(f.test_one(r.quick), formula_search::state::accepted);

            tscheme_store& store = *tdsh_info(r.kind).store;
            // The found formula goes into the first place of the kind's shared store, from which
            // the back-test reads it.
            store.formula(1, 1) = f.formula;
            tdsh_run_input in;
            in.kind = r.kind;
            in.start_issue = issue(r.first_rec);
            in.k = 1;
            in.selfsh_zb = s.indicator;
            const tdsh_run_result res = run_tdsh_backtest(in, store, dm);
            ASSERT_TRUE(res.refusal.isEmpty());
            // Counts the cells of the first formula's column that say 正确, each adding 0 or 1, and
            // compares the sum with the search's own count.
            int32_t right = 0;
            for (int32_t row = 1; row <= res.table.d; ++row)
                right += res.table.cell(tdsh_info(r.kind).first_formula_col, row).contains(QStringLiteral("正确"));
            EXPECT_EQ(f.tested, res.table.d);
            EXPECT_EQ(f.correct, right) << int(r.kind) << " seed " << seed << " " << f.formula.toStdString();
        }
}

// A target about one candidate in twenty reaches.
gs_settings sparse_target(gs_settings s)
{
    s.target_lo = 20;
    s.target_hi = 100;
    return s;
}

TEST_F(searchgs, SameSeedSameFormulaHoweverSliced)
{
    open_real(40);
    const gs_settings s = sparse_target(over(K::fqtd, 21, 40));
    formula_search whole(s, dm, 42);
    EXPECT_EQ(whole.run_slice(true, 10'000'000), formula_search::state::accepted);
    // With a first candidate that already fits there would be nothing to slice.
    ASSERT_GT(whole.candidates(), 1);
    formula_search sliced(s, dm, 42);
    int slices = 0;
    // With a budget of 0 each call still tests one candidate. Calls that return running are
    // counted here, so the accepting call makes the one extra below.
    while (sliced.run_slice(true, 0) == formula_search::state::running)
        ++slices;
    EXPECT_EQ(slices + 1, sliced.candidates());
    EXPECT_EQ(sliced.formula, whole.formula);
    EXPECT_EQ(sliced.candidates(), whole.candidates());
    // Shows that the formula depends on the seed, without which the equality above would prove
    // little.
    formula_search other(s, dm, 43);
    other.run_slice(true, 10'000'000);
    EXPECT_NE(other.formula, whole.formula);
}

TEST_F(searchgs, RefusedSettings)
{
    open_store(20);
    struct row {
        std::function<void(gs_settings&)> change;
        const char* message;
    };
    // Each change spoils one setting of an otherwise good search over records 5 to 20. The last
    // two rows must pass: nothing changed, and a range of a single value.
    const row rows[] = {
        {[](gs_settings& s) { s.to = 0; }, "取值范围的上限不能小于下限。"},
        {[](gs_settings& s) { s.target_lo = 90, s.target_hi = 80; }, "目标准确率的下限不能大于上限。"},
        {[](gs_settings& s) { s.n = -1; }, "回溯期数须在0到2000之间。"},
        {[](gs_settings& s) { s.first_issue = 2010100; }, "搜索范围的起始期2010100不在开奖数据中。"},
        {[](gs_settings& s) { s.last_issue = s.first_issue - 1; }, "搜索范围内没有开奖数据。"},
        {[](gs_settings&) {}, ""},
        {[](gs_settings& s) { s.to = s.from; }, ""},
    };
    for (const row& r : rows) {
        gs_settings s = over(K::fqtd, 5, 20);
        r.change(s);
        EXPECT_EQ(gs_refusal(s, dm), QString::fromUtf8(r.message));
    }
}

// ---- the window ----

using searchgs_window = searchgs_test::window_fixture<searchgs, Tf_searchgs, f_searchgs>;

TEST_F(searchgs_window, ShowingDropsAPredictionRowAndFillsTheRange)
{
    struct row {
        int draws;
        bool prediction;
        int first_index;
    };
    // The range starts so that it covers the last fifty draws: 60 draws give index 10, and with 50
    // or fewer it starts at the first.
    const row rows[] = {{60, true, 10}, {30, false, 0}, {50, false, 0}};
    for (const row& r : rows) {
        open_store(r.draws, r.prediction);
        f_searchgs->e_ssgs->setText(QStringLiteral("old"));
        show();
        EXPECT_EQ(dm.recordcount(), r.draws);
        // The prediction row has to leave the file as well as the store, so the file is measured
        // in whole records.
        EXPECT_EQ(tdsh_test::file_bytes(draw_file).size(), r.draws * tdrawrec::byte_size);
        EXPECT_EQ(f_searchgs->cb_ssfw_from->count(), r.draws);
        EXPECT_EQ(f_searchgs->cb_ssfw_from->currentIndex(), r.first_index);
        EXPECT_EQ(f_searchgs->cb_ssfw_to->currentText(), QString::number(issue(r.draws)));
        EXPECT_TRUE(f_searchgs->e_ssgs->text().isEmpty());
        f_searchgs->hide();
    }
}

// On a draw file the user may not write the stored prediction row stays (told once), but the
// range lists hold the real draws only and a search over a range typed up to the row tests the
// same draws as a writable file's search after the row's removal.
TEST_F(searchgs_window, APredictionRowTheFileKeepsIsNoDrawOfTheRange)
{
    open_store(60);
    gs_settings s = over(K::fqtd, 11, 60);
    // The range is closed with the issue of the prediction row although this store has none, so
    // the reference tests records 11 to 60, 50 draws.
    s.last_issue = prediction_issue;
    formula_search reference(s, dm, 9);
    reference.test_one(true);
    ASSERT_EQ(reference.tested, 50);

    struct row {
        bool read_only, stored_prediction;
        int32_t count_after;
        int told;
    };
    // Only the last row has both a prediction row and a file that refuses the change. It keeps 61
    // records and brings one message; a read-only file with nothing to remove stays silent.
    const row rows[] = {{false, true, 60, 0}, {true, false, 60, 0}, {true, true, 61, 1}};
    for (const row& r : rows) {
        open_store(60, r.stored_prediction);
        // Has to come after the store is written and before the window is shown, since showing is
        // what tries to remove the row.
        if (r.read_only)
            QFile(draw_file).setPermissions(QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
        // Drops earlier messages, so that only those caused by showing the window are counted.
        vztest::responder().clear();
        show();
        const std::string at = std::to_string(r.read_only) + " " + std::to_string(r.stored_prediction);
        EXPECT_EQ(int(vztest::responder().texts().size()), r.told) << at;
        EXPECT_EQ(dm.recordcount(), r.count_after) << at;
        EXPECT_EQ(tdsh_test::file_bytes(draw_file).size(), r.count_after * tdrawrec::byte_size) << at;
        EXPECT_EQ(f_searchgs->cb_ssfw_to->count(), 60) << at;
        EXPECT_EQ(f_searchgs->cb_ssfw_to->currentText(), QString::number(issue(60))) << at;
        // Uses the settings whose last issue is the prediction row's. With that row still stored,
        // a search that took it for a draw would count 51.
        formula_search same(s, dm, 9);
        same.test_one(true);
        EXPECT_EQ(same.formula, reference.formula) << at;
        EXPECT_EQ(same.correct, reference.correct) << at;
        EXPECT_EQ(same.tested, reference.tested) << at;
        f_searchgs->hide();
        // Gives the write permission back, which the next round needs to write its own draw file.
        QFile(draw_file).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    }
}

TEST_F(searchgs_window, ARunFindsAFormulaAndGivesTheSettingsBack)
{
    open_store(60);
    // A position with no part in the search; the run moves through the records and has to return
    // to this one.
    dm.setrecno(17);
    show();
    EXPECT_EQ(f_searchgs->windowTitle(), QStringLiteral("公式搜索"));
    EXPECT_EQ(f_searchgs->cb_gszb->currentText(), QStringLiteral("z_hw                 主区和尾"));
    f_searchgs->seed = 9;
    // A lower bound of 0 accepts the first candidate, so the reference below needs a single test
    // to find the same formula.
    f_searchgs->e_mbzql->setText(QStringLiteral("0"));
    f_searchgs->cb_contwrong->setChecked(true);
    f_searchgs->combo_contwrong->setCurrentIndex(19);
    click(f_searchgs->b_beginss);
    run_out();
    EXPECT_FALSE(f_searchgs->running());
    EXPECT_EQ(f_searchgs->windowTitle(), QStringLiteral("公式搜索"));
    EXPECT_EQ(f_searchgs->b_beginss->text(), QStringLiteral("开始搜索"));
    EXPECT_TRUE(f_searchgs->cb_gszb->isEnabled() && f_searchgs->b_ok->isEnabled() && f_searchgs->combo_contwrong->isEnabled());

    // The settings the window starts with, written out: 6 draws back, values 1 to 10, and the last
    // fifty of the 60 draws.
    gs_settings s = over(K::hmsh, 11, 60, 6, 1, 10);
    s.target_lo = 0;
    formula_search same(s, dm, 9);
    same.test_one(true);
    EXPECT_EQ(f_searchgs->e_ssgs->text(), same.formula);
    EXPECT_EQ(f_searchgs->e_xdzql->text(), gs_accuracy_text(same.correct, 50));
    EXPECT_EQ(f_searchgs->e_contwrong->text(), QStringLiteral("实际最大连错：") + QString::number(same.longest_wrong_run));
    EXPECT_EQ(dm.recno(), 17);
    vztest::write_screenshot(QStringLiteral("searchgs_after.png"), f_searchgs->grab().toImage());
}

TEST_F(searchgs_window, StopIsTakenAtTheNextSliceAndEndsTheRun)
{
    // The real history with a target no candidate reaches: the run would go on for ever.
    vztest::load_shared_history(dm);
    dm.setrecno(100);
    show();
    f_searchgs->e_mbzql->setText(QStringLiteral("101"));
    f_searchgs->e_mbzqlto->setText(QStringLiteral("101"));
    f_searchgs->cb_ssfw_from->setCurrentIndex(0);
    f_searchgs->cb_quick->setChecked(false);
    click(f_searchgs->b_beginss);
    ASSERT_TRUE(f_searchgs->running());
    EXPECT_EQ(f_searchgs->windowTitle(), QStringLiteral("正在搜索中，请稍候"));
    EXPECT_EQ(f_searchgs->b_beginss->text(), QStringLiteral("停止搜索"));
    for (QWidget* w : std::initializer_list<QWidget*>{f_searchgs->cb_gszb, f_searchgs->e_hsqs, f_searchgs->b_ok,
                                                      f_searchgs->b_cancel, f_searchgs->cb_ssfw_from})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    // These two stay usable during a run, while the fields listed above are locked until it ends.
    EXPECT_TRUE(f_searchgs->e_qzfrom->isEnabled() && f_searchgs->cb_quick->isEnabled());

    // Every slice is one tick of the window's timer; this counter runs after each. The stop is
    // queued from inside the fourth slice, as a click waiting while a slice runs: it is taken
    // by the next slice at the latest, and no slice runs after it.
    int slices = 0, queued_at = -1, taken_at = -1;
    bool stopped = false;
    // Connected after the window's own slot and therefore called after it, so the count includes
    // the slice just finished.
    QObject::connect(f_searchgs->Timer1, &QTimer::timeout, f_searchgs, [&] {
        ++slices;
        if (slices == 2) {
            EXPECT_TRUE(vztest::write_screenshot(QStringLiteral("searchgs_running.png"), f_searchgs->grab().toImage()));
            // Changes the way of valuing in mid-run, so that one search goes through slices of
            // both kinds.
            f_searchgs->cb_quick->setChecked(true);
        }
        if (slices == 4) {
            queued_at = slices;
            // Queued, so the click reaches the window from the event loop once this tick has
            // returned, as a real one would.
            QMetaObject::invokeMethod(
                f_searchgs,
                [&] {
                    taken_at = slices;
                    click(f_searchgs->b_beginss);
                    // Read right after the click, so it shows that the click itself ended the run
                    // and not something later.
                    stopped = !f_searchgs->running();
                },
                Qt::QueuedConnection);
        }
    });
    run_out(60000);
    EXPECT_FALSE(f_searchgs->running());
    // Both marks start at -1, so the comparisons below count only once the click is known to have
    // been queued and delivered.
    ASSERT_EQ(queued_at, 4);
    ASSERT_GE(taken_at, queued_at);
    EXPECT_LE(taken_at - queued_at, 1);
    EXPECT_TRUE(stopped);
    // A slice after the stop would have raised the count past the value noted at the click.
    EXPECT_EQ(slices, taken_at);
    EXPECT_FALSE(f_searchgs->Timer1->isActive());
    f_searchgs->Timer1Timer();  // a tick that was already due finds nothing to run
    EXPECT_FALSE(f_searchgs->running());
    EXPECT_EQ(f_searchgs->windowTitle(), QStringLiteral("公式搜索"));
    EXPECT_TRUE(f_searchgs->e_ssgs->text().isEmpty());
    EXPECT_EQ(dm.recno(), 100);
}

TEST_F(searchgs_window, RefusalsAndFailuresStopEverything)
{
    open_store(30);
    show();
    vztest::responder().clear();
    f_searchgs->e_qzto->setText(QStringLiteral("0"));
    click(f_searchgs->b_beginss);
    EXPECT_FALSE(f_searchgs->running());
    // The window checks its own fields and words this differently from gs_refusal, so the text is
    // compared in full.
    EXPECT_EQ(vztest::responder().texts(), QStringList{QStringLiteral("取值最小值不能大于最大值")});
    EXPECT_EQ(f_searchgs->windowTitle(), QStringLiteral("公式搜索"));

    // A code the formula text cannot hold fails without 加速 once, and the run ends.
    vztest::responder().clear();
    f_searchgs->e_qzto->setText(QStringLiteral("10"));
    // No candidate reaches 101 percent, so the failure is the only thing that can end this run and
    // the next.
    f_searchgs->e_mbzql->setText(QStringLiteral("101"));
    f_searchgs->e_mbzqlto->setText(QStringLiteral("101"));
    // The extra bracket closes the term early, so the text of the first candidate does not
    // compile. Without the quick way that text is what gets evaluated.
    f_searchgs->cb_gszb->setEditText(QStringLiteral("z_hw)"));
    f_searchgs->cb_quick->setChecked(false);
    click(f_searchgs->b_beginss);
    run_out();
    EXPECT_FALSE(f_searchgs->running());
    ASSERT_EQ(vztest::responder().texts().size(), 1);
    EXPECT_TRUE(vztest::responder().last_text().startsWith(QStringLiteral("公式有误:"))) << vztest::responder().last_text().toStdString();
    // The prefix alone is five characters, so the message must also say what is wrong.
    EXPECT_GT(vztest::responder().last_text().size(), 5);

    // A division by zero raised inside a slice ends the run and is told once.
    vztest::responder().clear();
    // This text compiles, and the division fails only when a draw is valued. The accuracy of 101
    // and the slow way are still set from the case before.
    f_searchgs->cb_gszb->setEditText(QStringLiteral("z_hw/0"));
    click(f_searchgs->b_beginss);
    run_out();
    EXPECT_FALSE(f_searchgs->running());
    EXPECT_EQ(vztest::responder().texts().size(), 1);
    EXPECT_EQ(f_searchgs->windowTitle(), QStringLiteral("公式搜索"));
    EXPECT_TRUE(f_searchgs->b_ok->isEnabled());
}

// ---- the launcher on 特别码提胆 ----

TEST_F(searchgs_window, LauncherStoresTheFoundFormulaAsConfirmingDoes)
{
    open_store(40);
    // Scheme 3 with formula 2 selected, the one place the found formula may go.
    Tf_tdsh::sheet_controls& tab = fqtd_page(3, 2);
    const QString file = exe_dir + QStringLiteral("save/fqtd0.txt");
    const QByteArray before = tdsh_test::file_bytes(file);
    ASSERT_FALSE(before.isEmpty());
    QPushButton* launcher = vztest::named_child<QPushButton>(f_tdsh, QStringLiteral("b_fqtd_gsss"));
    ASSERT_TRUE(launcher->isEnabled());

    // Filled inside the hook while the window is open and compared after the click has returned.
    struct presets {
        QString from, to, lo;
    } seen;
    // OK with nothing found changes nothing.
    vztest::responder().modal_hooks.push_back([&](QDialog&) {
        seen = {f_searchgs->e_qzfrom->text(), f_searchgs->e_qzto->text(), f_searchgs->e_mbzql->text()};
        return int(QDialog::Accepted);
    });
    click(launcher);
    EXPECT_EQ(seen.from, QStringLiteral("1"));
    EXPECT_EQ(seen.to, QStringLiteral("16"));
    EXPECT_EQ(seen.lo, QStringLiteral("30"));
    EXPECT_EQ(tdsh_test::file_bytes(file), before);
    // Only the grid's four other rows: confirming without a formula has started no back-test.
    EXPECT_EQ(tab.grid->row_count(), 4);

    QString found;
    vztest::responder().modal_hooks.push_back([&](QDialog&) {
        // The fixed seed repeats the same run, and a lower bound of 0 makes it end at the first
        // candidate.
        f_searchgs->seed = 4;
        f_searchgs->e_mbzql->setText(QStringLiteral("0"));
        click(f_searchgs->b_beginss);
        run_out();
        found = f_searchgs->e_ssgs->text();
        vztest::write_screenshot(QStringLiteral("searchgs_found.png"), f_searchgs->grab().toImage());
        return int(QDialog::Accepted);
    });
    click(launcher);
    ASSERT_FALSE(found.isEmpty());
    EXPECT_EQ(fqtd_gs.formula(3, 2), found);
    EXPECT_EQ(tab.editor->text(), found);
    const QList<QByteArray> old_lines = before.split('\n'), new_lines = tdsh_test::file_bytes(file).split('\n');
    // Asserted, because the loop below reads both lists at the same index.
    ASSERT_EQ(old_lines.size(), new_lines.size());
    int changed = 0;
    for (int i = 0; i < old_lines.size(); ++i)
        if (old_lines[i] != new_lines[i]) {
            ++changed;
            // With ten lines to a scheme, formula 2 of scheme 3 stands at index (3 - 1) * 10 + 1 =
            // 21.
            EXPECT_EQ(i, 21);
            EXPECT_EQ(new_lines[i], found.toUtf8() + '\r');
        }
    // Exactly one line differs, so storing the formula left the other schemes and the rest of this
    // one untouched.
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(tab.grid->row_count(), 40 + 4);  // the back-test ran from the default start issue
}

} // namespace
