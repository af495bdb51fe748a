// The scheme optimiser: random and search generation, the scheme rules checked against a plain
// reading of them (the scheme's run counted outward draw by draw), and the window driven headless
// with its launcher 重建当前方案 on 特别码提胆.
#include "core/formula.h"
#include "core/shared_state.h"
#include "indicators/scheme_optimiser.h"
#include "indicators/u_scfa.h"
#include "indicators/u_searchgs.h"
#include "indicators/u_tdsh.h"
#include "platform/files.h"
#include "platform/string_grid.h"
#include "searchgs_fixture.h"
#include "test_support.h"

#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>


namespace {

using K = tdsh_kind;

// Adds scheme settings to the shared search fixture. The optimiser tests use it directly and the
// window tests through window_fixture; each test that calls over() has opened its draws first.
class scfa : public searchgs_test::fixture {
protected:
    // Records from_rec to to_rec, both included, with values from 1 to hi. Targets of 0 and 100
    // let every accuracy pass, so a candidate can be rejected only by a rule that the test
    // switches on afterwards.
    static scfa_settings over(K kind, int from_rec, int to_rec, int32_t hi)
    {
        scfa_settings s;
        s.search.kind = kind;
        s.search.from = 1;
        s.search.to = hi;
        s.search.target_lo = 0;
        s.search.target_hi = 100;
        s.search.first_issue = issue(from_rec);
        s.search.last_issue = issue(to_rec);
        return s;
    }
};

// The rules read plainly: each candidate's text evaluated at every draw, the scheme's run at a
// wrong draw counted outward from it in both directions.
class plain_optimiser {
public:
    // The seed must be the one given to the scheme_optimiser under test: both draw their
    // candidates from it, and only then can they be compared one by one.
    plain_optimiser(const scfa_settings& s, int first_rec, uint64_t seed) : s_(s), first_rec_(first_rec), random_(seed)
    {
        // Counts the draws from first_rec up to the last issue. It relies on issues rising with
        // the record number and stops at the end of the store if the last issue lies beyond it.
        d_ = 0;
        while (first_rec + d_ <= dm.recordcount() && issue(first_rec + d_) <= s.search.last_issue)
            ++d_;
        // Draws, like formulas, are counted from 1 and slot 0 stays unused. firstwrong holds the
        // number of the first formula wrong at a draw, and 9999 while none is.
        firstwrong.assign(size_t(d_ + 1), 9999);
        wrongmarks.assign(size_t(d_ + 1), 0);
        results.assign(101, QString());
    }
    static int32_t issue(int rec) { return dm.record(rec)[tdrawrec::issue]; }

    // Tests one candidate from the first draw on. Its misses are entered at once under the number
    // it would get, found + 1, because the scheme rule has to see them together with those of the
    // formulas already kept. Acceptance makes that number real; rejection takes the entries back.
    void step()
    {
        const gs_settings& g = s_.search;
        QString text;
        tseqlist c;
        // Exactly one formula is drawn per step, whatever becomes of it. An extra or missing draw
        // would shift each later candidate against the fast optimiser.
        gene_random_gs(random_, g.n, g.code, g.from, g.to, c, text);
        // These marks belong to the current candidate alone. Left standing, the misses of an
        // earlier one would count towards the run at the end.
        if (s_.last_wrong_run)
            std::fill(wrongmarks.begin(), wrongmarks.end(), uint8_t(0));
        const formula_ptr f = compile_formula(text);
        int32_t run = 0, longest = 0, right_count = 0, tested = 0;
        bool rejected = false;
        for (int32_t d = 1; d <= d_ && !rejected; ++d) {
            // Draw 1 is record first_rec_, hence the minus one: from record 9 on, draw 3 is record
            // 11.
            dm.setrecno(first_rec_ + d - 1);
            const formula_outcome o = run_formula(*f, dm);
            ASSERT_TRUE(o.ok);
            ++tested;
            if (tdsh_right(g.kind, o.value, dm.record(first_rec_ + d - 1))) {
                ++right_count;
                run = 0;
                continue;
            }
            ++run;
            // An earlier formula's number stays, so a draw that several formulas miss belongs to
            // the first of them and survives the rejection of a later one.
            if (firstwrong[size_t(d)] == 9999)
                firstwrong[size_t(d)] = found + 1;
            wrongmarks[size_t(d)] = 1;
            longest = std::max(longest, run);
            // The limit itself is still allowed: with a limit of 1 the second miss in a row
            // rejects, and the remaining draws are not tested.
            if (g.max_wrong_run && longest > *g.max_wrong_run) {
                rejected = true;
                break;
            }
            // The rule looks at how many formulas are already kept. With a count of 3 it binds the
            // candidates for places 1, 2 and 3 and no later ones.
            if (s_.scheme_max_wrong_run && found < s_.scheme_rule_count) {
                // Counts this draw and its wrong neighbours on both sides, whichever formula
                // missed them. With 3, 4 and 6 already wrong, a miss at 5 gives 1 + 2 + 1 = 4.
                // Later draws can be marked only by formulas already kept, since this candidate
                // has not reached them.
                int32_t scheme_run = 1;
                for (int32_t j = d - 1; j >= 1 && firstwrong[size_t(j)] != 9999; --j)
                    ++scheme_run;
                for (int32_t j = d + 1; j <= d_ && firstwrong[size_t(j)] != 9999; ++j)
                    ++scheme_run;
                rejected = scheme_run > *s_.scheme_max_wrong_run;
            }
        }
        if (!rejected && s_.last_wrong_run && found < s_.last_rule_count) {
            // A candidate that gets here was tested on every draw, so the count runs back from the
            // last draw of the range to the nearest right one.
            int32_t back = 0;
            for (int32_t d = tested; d >= 1 && wrongmarks[size_t(d)]; --d)
                ++back;
            rejected = back < *s_.last_wrong_run;
        }
        // Multiplied out instead of divided, so nothing is rounded: 2 right of 3 gives 200, which
        // reaches 66 * 3 = 198 but not 67 * 3 = 201.
        if (!rejected && right_count * 100 >= g.target_lo * tested && right_count * 100 <= g.target_hi * tested) {
            results[size_t(++found)] = text;
            return;
        }
        // Only entries under the unused number are reset. If they stayed, the misses of a rejected
        // candidate would lengthen the scheme's runs for those that follow.
        for (int32_t& e : firstwrong)
            if (e == found + 1)
                e = 9999;
    }

    std::vector<int32_t> firstwrong;
    std::vector<uint8_t> wrongmarks;
    std::vector<QString> results;
    // Also the index of the last filled entry in results.
    int32_t found = 0;

private:
    scfa_settings s_;
    int first_rec_;
    int32_t d_;
    gs_random random_;
};

// Runs the fast optimiser and the plain one in step on the same seed and compares them after each
// candidate, rejected ones included.
TEST_F(scfa, SchemeRulesAgreeWithTheirPlainReading)
{
    open_real(48);
    struct row {
        K kind;
        int32_t hi, lo;
        std::optional<int32_t> contwrong, fa;
        int32_t fa_count;
        std::optional<int32_t> lastlc;
        int32_t lastlc_count;
        bool quick;
        int first_rec;
    };
    // An empty value switches a rule off. The quick rows start at record 7 or later, so the six
    // earlier draws a formula reaches back to exist; before that the quick value can differ from
    // the text's value, which the plain reading uses.
    const row rows[] = {
        {K::hmsh, 33, 0, std::nullopt, 2, 3, std::nullopt, 5, false, 1},
        {K::hmsh, 33, 0, 1, 3, 3, std::nullopt, 5, true, 9},
        {K::lmsh, 16, 0, std::nullopt, std::nullopt, 5, 1, 5, false, 11},
        {K::hmsh, 33, 0, std::nullopt, 1, 3, 1, 2, true, 7},
        {K::lmsh, 16, 80, 3, 2, 100, 1, 3, false, 19},
        {K::hmsh, 33, 0, std::nullopt, 3, 4, 1, 50, true, 21},
    };
    for (const row& r : rows)
        for (uint64_t seed : {1, 2, 3}) {
            scfa_settings s = over(r.kind, r.first_rec, 48, r.hi);
            s.search.target_lo = r.lo;
            s.search.max_wrong_run = r.contwrong;
            s.scheme_max_wrong_run = r.fa;
            s.scheme_rule_count = r.fa_count;
            s.last_wrong_run = r.lastlc;
            s.last_rule_count = r.lastlc_count;
            s.target = 8;
            std::vector<QString> results(101);
            scheme_optimiser fast(s, dm, seed, results);
            plain_optimiser plain(s, r.first_rec, seed);
            // The cap only keeps a rule that rejects everything from looping for ever; the check
            // after the loop demands that the target was reached within it.
            for (int i = 0; i < 3000 && fast.current() == scheme_optimiser::state::running; ++i) {
                fast.test_one(r.quick);
                plain.step();
                // Asserted at each candidate, because after one difference the two schemes diverge
                // and later messages would say nothing.
                ASSERT_EQ(fast.found(), plain.found) << int(r.kind) << " seed " << seed << " candidate " << i;
                ASSERT_EQ(fast.firstwrong(), plain.firstwrong) << int(r.kind) << " seed " << seed << " candidate " << i;
            }
            EXPECT_EQ(fast.current(), scheme_optimiser::state::finished) << int(&r - rows) << " seed " << seed;
            EXPECT_EQ(results, plain.results);
            // The rules did reject candidates.
            EXPECT_GT(fast.candidates(), s.target) << int(&r - rows) << " seed " << seed;
        }
}

// The scheme rule's promise, seen on the finished scheme: no longer run of draws with a wrong
// formula than allowed, as long as the rule applied to every formula found; when it stops
// applying, longer runs come back.
TEST_F(scfa, SchemeRunLimitHoldsWhileItApplies)
{
    open_real(48);
    // The longest stretch of draws that at least one formula missed, starting at 1 because slot 0
    // stands for no draw.
    auto longest_block = [](const std::vector<int32_t>& fw) {
        int32_t best = 0, run = 0;
        for (size_t d = 1; d < fw.size(); ++d) {
            run = fw[d] != scfa_no_wrong ? run + 1 : 0;
            best = std::max(best, run);
        }
        return best;
    };
    struct row {
        int32_t limit, count;
        bool holds;
    };
    // In the last row the rule binds only the first of six formulas. The five after it may join
    // separate misses, so a run longer than 1 is expected.
    const row rows[] = {{1, 10, true}, {2, 10, true}, {1, 1, false}};
    for (const row& r : rows) {
        // A killed special number is seldom wrong, so schemes without neighbouring misses exist.
        scfa_settings s = over(K::lmsh, 9, 48, 16);
        s.target = 6;
        s.scheme_max_wrong_run = r.limit;
        s.scheme_rule_count = r.count;
        s.search.target_lo = 0;
        std::vector<QString> results(101);
        scheme_optimiser o(s, dm, 77, results);
        // The budget is large enough for one call to run to the end.
        o.run_slice(true, 10'000'000);
        ASSERT_EQ(o.current(), scheme_optimiser::state::finished);
        // Compares two truth values, so the last row fails if the limit happens to hold.
        EXPECT_EQ(longest_block(o.firstwrong()) <= r.limit, r.holds) << r.limit << " " << r.count;
    }
}

TEST_F(scfa, LastWrongRunAcceptsOnlyFormulasWrongAtTheEnd)
{
    open_real(40);
    scfa_settings s = over(K::fqtd, 11, 40, 16);
    // The count of 50 lies above the target of 5, so the rule binds each formula of the scheme.
    s.last_wrong_run = 2;
    s.last_rule_count = 50;
    s.target = 5;
    std::vector<QString> results(101);
    scheme_optimiser o(s, dm, 5, results);
    o.run_slice(true, 10'000'000);
    ASSERT_EQ(o.found(), 5);
    for (int i = 1; i <= 5; ++i) {
        const formula_ptr f = compile_formula(results[size_t(i)]);
        // A run of two at the end of records 11 to 40 means that both of these were missed.
        for (int rec : {39, 40}) {
            dm.setrecno(rec);
            EXPECT_FALSE(tdsh_right(K::fqtd, run_formula(*f, dm).value, dm.record(rec))) << i << " at " << rec;
        }
    }
}

TEST_F(scfa, RandomModeStoresUntestedFormulasAndKeepsLaterEntries)
{
    open_store(30);
    scfa_settings s = over(K::fqtd, 1, 30, 12);
    s.random_mode = true;
    s.target = 4;
    // Filled beforehand, so that an entry the run must not touch can be told from one it wrote.
    std::vector<QString> results(101, QStringLiteral("old"));
    scheme_optimiser o(s, dm, 8, results);
    EXPECT_EQ(o.run_slice(true, 10'000'000), scheme_optimiser::state::finished);
    // Nothing is tested in random mode, so each candidate is kept and four are enough.
    EXPECT_EQ(o.candidates(), 4);
    // A generator with the same seed repeats the four formulas. 6 and z_hw are the defaults of the
    // settings, which over() leaves alone.
    gs_random r(8);
    for (int i = 1; i <= 4; ++i) {
        QString text;
        tseqlist c;
        gene_random_gs(r, 6, QStringLiteral("z_hw"), 1, 12, c, text);
        EXPECT_EQ(results[size_t(i)], text);
    }
    EXPECT_EQ(results[5], QStringLiteral("old"));
    // One slot for each of the 30 draws plus the unused slot 0, none marked, since no draw was
    // tested.
    EXPECT_EQ(o.firstwrong(), std::vector<int32_t>(31, scfa_no_wrong));

    // A search stopped before its target leaves the entries after the last found.
    s.random_mode = false;
    s.search.target_lo = 25;
    s.target = 10;
    std::fill(results.begin(), results.end(), QStringLiteral("old"));
    scheme_optimiser stopped(s, dm, 8, results);
    // Stops by hand at two of ten, as a user may, so entries 3 to 100 must still hold the old
    // text.
    while (stopped.found() < 2)
        stopped.test_one(true);
    EXPECT_NE(results[2], QStringLiteral("old"));
    for (int i = 3; i <= 100; ++i)
        EXPECT_EQ(results[size_t(i)], QStringLiteral("old"));
}

TEST_F(scfa, AFailingFormulaKindStopsTheRun)
{
    open_store(20);
    scfa_settings s = over(K::hmsh, 1, 20, 10);
    // A text that is no known kind is taken as the user's own formula. This one ends in an
    // operator and does not compile.
    const scfa_kind k = scfa_kind_of(QStringLiteral("z_hw+"));
    EXPECT_EQ(k.kind, K::selfsh);
    EXPECT_EQ(scfa_kind_of(QStringLiteral("lmsh")).kind, K::lmsh);
    s.search.kind = k.kind;
    s.search.indicator = k.formula;
    std::vector<QString> results(101);
    scheme_optimiser o(s, dm, 1, results);
    // The bad indicator shows up when the first candidate is tested, not when the optimiser is
    // built. The run then ends with a message and nothing found.
    EXPECT_EQ(o.test_one(true), scheme_optimiser::state::failed);
    EXPECT_TRUE(o.failure().startsWith(QStringLiteral("公式有误:")));
    EXPECT_EQ(o.found(), 0);
}

// ---- the window ----

using scfa_window = searchgs_test::window_fixture<scfa, Tf_scfa, f_scfa>;

TEST_F(scfa_window, ModesShowTheirCaptionsAndRules)
{
    open_store(30);
    struct row {
        bool scheme;
        const char* caption;
        int32_t target;
    };
    const row rows[] = {{true, "优化方案", 10}, {false, "单个公式搜索", 1}};
    for (const row& r : rows) {
        f_scfa->schememode = r.scheme;
        // Set to 10 in both modes, so that single mode has to lower it to 1 while the window is
        // shown.
        f_scfa->target = 10;
        show();
        EXPECT_EQ(f_scfa->windowTitle(), QString::fromUtf8(r.caption));
        EXPECT_EQ(f_scfa->target, r.target);
        // These belong to the scheme as a whole and are hidden for a single formula; the rule
        // about the last misses stays in both modes.
        for (QWidget* w : std::initializer_list<QWidget*>{f_scfa->cb_fa_contwrong, f_scfa->combo_fa_contwrong,
                                                          f_scfa->cb_gsgs, f_scfa->combo_fags_lastlc_gsgs, f_scfa->pb1})
            EXPECT_EQ(w->isVisible(), r.scheme) << w->objectName().toStdString();
        EXPECT_TRUE(f_scfa->cb_fags_lastlc->isVisible());
        EXPECT_FALSE(f_scfa->b_ok->isEnabled());
        EXPECT_EQ(f_scfa->cb_gsgs->count(), 100);
        EXPECT_EQ(f_scfa->cb_gsgs->currentText(), QStringLiteral("5"));
        EXPECT_EQ(f_scfa->combo_fags_lastlc->currentText(), QStringLiteral("1"));
        EXPECT_EQ(f_scfa->cb_ssfw_from->currentIndex(), 0);
        f_scfa->hide();
    }
    // Random generation tests nothing, so the accuracy bounds have no effect and are disabled
    // until searching is chosen again.
    f_scfa->rb_randsc->setChecked(true);
    EXPECT_FALSE(f_scfa->e_mbzqlfrom->isEnabled());
    f_scfa->rb_sssc->setChecked(true);
    EXPECT_TRUE(f_scfa->e_mbzqlto->isEnabled());
}

// The target of 10 is set before the window is shown and still only one formula is found: entry 2
// keeps its old text.
TEST_F(scfa_window, SingleModeStopsAtTheFirstAccepted)
{
    open_store(30);
    f_scfa->schememode = false;
    f_scfa->target = 10;
    show();
    f_scfa->results.assign(101, QStringLiteral("old"));
    f_scfa->seed = 3;
    f_scfa->e_mbzqlfrom->setText(QStringLiteral("0"));
    f_scfa->cb_contwrong->setChecked(true);
    f_scfa->combo_contwrong->setCurrentIndex(19);
    click(f_scfa->b_beginsc);
    run_out();
    EXPECT_EQ(f_scfa->found, 1);
    EXPECT_NE(f_scfa->results[1], QStringLiteral("old"));
    EXPECT_EQ(f_scfa->results[2], QStringLiteral("old"));
    EXPECT_EQ(f_scfa->windowTitle(), QStringLiteral("搜索完毕"));
    EXPECT_TRUE(f_scfa->e_contwrong->text().startsWith(QStringLiteral("实际最大连错：")));
    EXPECT_TRUE(f_scfa->b_ok->isEnabled());
}

TEST_F(scfa_window, ASchemeRunShowsItsProgressAndStopsAtTheNextSlice)
{
    // The real history with a target no candidate reaches: the run would go on for ever.
    vztest::load_shared_history(dm);
    dm.setrecno(50);
    f_scfa->schememode = true;
    f_scfa->target = 10;
    show();
    f_scfa->results.assign(101, QStringLiteral("old"));
    f_scfa->e_mbzqlfrom->setText(QStringLiteral("101"));
    f_scfa->e_mbzqlto->setText(QStringLiteral("101"));
    f_scfa->e_qzto->setText(QStringLiteral("16"));
    f_scfa->cb_fa_contwrong->setChecked(true);
    f_scfa->cb_fags_lastlc->setChecked(true);
    f_scfa->cb_contwrong->setChecked(true);
    click(f_scfa->b_beginsc);
    ASSERT_TRUE(f_scfa->running());
    EXPECT_EQ(f_scfa->windowTitle(), QStringLiteral("正在生成中，请稍候"));
    EXPECT_EQ(f_scfa->b_beginsc->text(), QStringLiteral("停止生成"));
    EXPECT_EQ(f_scfa->pb1->maximum(), 10);
    for (QWidget* w : std::initializer_list<QWidget*>{f_scfa->e_qzfrom, f_scfa->cb_gszb, f_scfa->rb_sssc, f_scfa->b_ok,
                                                      f_scfa->b_cancel, f_scfa->combo_fa_contwrong})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    // Unlike the settings above, this box may be changed while the run goes on.
    EXPECT_TRUE(f_scfa->cb_quick->isEnabled());
    // Every slice is one tick of the window's timer; this counter runs after each. The stop is
    // queued from inside the fourth slice, as a click waiting while a slice runs: it is taken
    // by the next slice at the latest, and no slice runs after it.
    int slices = 0, queued_at = -1, taken_at = -1;
    // Qt calls the slots of a signal in the order of their connection, and the window connected
    // its own before this one. The count therefore includes the slice just finished.
    QObject::connect(f_scfa->Timer1, &QTimer::timeout, f_scfa, [&] {
        ++slices;
        if (slices == 2)
            EXPECT_TRUE(vztest::write_screenshot(QStringLiteral("scfa_running.png"), f_scfa->grab().toImage()));
        if (slices == 4) {
            queued_at = slices;
            // Queued, so the click arrives from the event loop after this tick has returned and
            // not in the middle of the timer's signal.
            QMetaObject::invokeMethod(
                f_scfa,
                [&] {
                    taken_at = slices;
                    click(f_scfa->b_beginsc);
                },
                Qt::QueuedConnection);
        }
    });
    run_out(60000);
    // Checked first, because both marks start at -1 and the differences below mean nothing if the
    // click was not queued or delivered.
    ASSERT_EQ(queued_at, 4);
    ASSERT_GE(taken_at, queued_at);
    // One more tick may come up before the queued click is delivered, so a distance of 0 or 1 is
    // right.
    EXPECT_LE(taken_at - queued_at, 1);
    EXPECT_EQ(slices, taken_at);
    EXPECT_FALSE(f_scfa->Timer1->isActive());
    f_scfa->Timer1Timer();  // a tick that was already due finds nothing to run
    EXPECT_FALSE(f_scfa->running());
    EXPECT_EQ(f_scfa->windowTitle(), QStringLiteral("搜索完毕"));
    // A run stopped without a find leaves the earlier results and the current record as they were.
    EXPECT_EQ(f_scfa->found, 0);
    EXPECT_EQ(f_scfa->pb1->value(), 0);
    EXPECT_EQ(f_scfa->results, std::vector<QString>(101, QStringLiteral("old")));
    EXPECT_TRUE(f_scfa->b_ok->isEnabled() && f_scfa->combo_fa_contwrong->isEnabled());
    EXPECT_TRUE(f_scfa->e_contwrong->text().isEmpty());
    EXPECT_EQ(dm.recno(), 50);
}

TEST_F(scfa_window, RebuildReplacesTheChosenSchemesFormulas)
{
    open_store(40);
    // Scheme 5 with formula 3 selected: the rebuild has to replace all ten formulas of the scheme,
    // and the editor then shows the third.
    Tf_tdsh::sheet_controls& tab = fqtd_page(5, 3);
    const QString file = exe_dir + QStringLiteral("save/fqtd0.txt");
    const QByteArray before = tdsh_test::file_bytes(file);
    QPushButton* launcher = vztest::named_child<QPushButton>(f_tdsh, QStringLiteral("b_fqtd_rebuildfa"));
    ASSERT_TRUE(launcher->isEnabled());

    // OK before any run: nothing found, nothing replaced, no file written.
    vztest::responder().modal_hooks.push_back([&](QDialog&) {
        EXPECT_EQ(f_scfa->windowTitle(), QStringLiteral("优化方案"));
        EXPECT_EQ(f_scfa->e_qzfrom->text(), QStringLiteral("1"));
        EXPECT_EQ(f_scfa->e_qzto->text(), QStringLiteral("12"));
        EXPECT_EQ(f_scfa->e_mbzqlfrom->text(), QStringLiteral("16"));
        EXPECT_EQ(f_scfa->kind, QStringLiteral("fqtd"));
        EXPECT_EQ(f_scfa->target, 10);
        return int(QDialog::Accepted);
    });
    // The click opens the window as a modal dialog and the hook answers it from inside this call,
    // so each hook has to be pushed before its click.
    click(launcher);
    EXPECT_EQ(tdsh_test::file_bytes(file), before);

    vztest::responder().modal_hooks.push_back([&](QDialog&) {
        f_scfa->seed = 6;
        // With a lower bound of 0 each candidate is accepted, so the ten formulas come at once.
        f_scfa->e_mbzqlfrom->setText(QStringLiteral("0"));
        click(f_scfa->b_beginsc);
        run_out();
        vztest::write_screenshot(QStringLiteral("scfa_after.png"), f_scfa->grab().toImage());
        return int(QDialog::Accepted);
    });
    click(launcher);
    ASSERT_EQ(f_scfa->found, 10);
    for (int i = 1; i <= 10; ++i) {
        EXPECT_EQ(fqtd_gs.formula(5, i), f_scfa->results[size_t(i)]);
        // The neighbouring scheme keeps its formulas, which shows that the new ones went to scheme
        // 5 alone.
        EXPECT_EQ(fqtd_gs.formula(4, i), QStringLiteral("[-1]z_hw"));
    }
    EXPECT_EQ(tab.editor->text(), f_scfa->results[3]);
    const QList<QByteArray> lines = tdsh_test::file_bytes(file).split('\n');
    // Each scheme takes ten lines, so scheme 5 starts at index (5 - 1) * 10 = 40 and ends at 49.
    // The carriage return stays because the file is split at the line feed only.
    EXPECT_EQ(lines[40], f_scfa->results[1].toUtf8() + '\r');
    EXPECT_EQ(lines[49], f_scfa->results[10].toUtf8() + '\r');
    // One row for each of the 40 draws besides the grid's four others: the back-test ran again
    // with the new formulas.
    EXPECT_EQ(tab.grid->row_count(), 40 + 4);
}

} // namespace
