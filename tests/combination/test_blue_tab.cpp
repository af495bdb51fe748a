// The special-number page as the user drives it: the rows and their pickers, a run with its
// labels, the prediction-row and bad-bound refusals, the hand edits of the list and the reset.
#include "test_support.h"
#include "test_getchoice_support.h"

#include "combination/u_getchoiceextend.h"
#include "combination/u_getchoiceextend_plus.h"
#include "combination/u_zh.h"
#include "core/condition_state.h"
#include "core/prediction.h"
#include "core/zones.h"
#include "platform/file_errors.h"
#include "platform/host.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <cerrno>

namespace {

// Drives a real Tf_zh window by clicking its widgets, on the shared history held in the global
// `dm`. The two picker dialogs live for the whole suite; the history and the window are made anew
// for each test. Messages the page shows are caught by the responder, where tests read them.
class blue_tab : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        screen_width = 1024;
        screen_height = 768;
        f_getchoiceextend = new Tf_getchoiceextend;
        f_getchoiceextend_plus = new Tf_getchoiceextend_plus;
    }
    static void TearDownTestSuite()
    {
        delete f_getchoiceextend_plus;
        delete f_getchoiceextend;
        // The pointers are globals, so they are emptied to keep later code from reaching the
        // deleted dialogs.
        f_getchoiceextend_plus = nullptr;
        f_getchoiceextend = nullptr;
    }
    void SetUp() override
    {
        // The history and the zones are in place before the window is built on them; TearDown
        // undoes this in reverse order.
        history = std::make_unique<choicetest::history_in_dm>();
        init_zones();
        f = std::make_unique<Tf_zh>();
        // Drops anything logged while the window was being built, so a test sees only its own
        // messages.
        vztest::responder().clear();
    }
    void TearDown() override
    {
        f.reset();
        history.reset();
        // The pickers set these globals, so they are emptied lest the next test start with an old
        // formula.
        cur_zb_code.clear();
        cur_zb_formula.clear();
    }
    template <class W>
    W* find(const QString& name) const
    {
        return vztest::named_child<W>(f.get(), name);
    }
    QCheckBox* box(const char* x) const { return find<QCheckBox>(QStringLiteral("cb_blue") + QLatin1String(x)); }
    // The tolerance box of a row carries the row's name plus "rc": "jo" gives cb_bluejo for the
    // row and cb_bluejorc for its tolerance.
    QCheckBox* rc(const char* x) const
    {
        return find<QCheckBox>(QStringLiteral("cb_blue") + QLatin1String(x) + QStringLiteral("rc"));
    }
    QStringList lines() const
    {
        QStringList l;
        for (int i = 0; i < f->lb_bluefilter->count(); ++i)
            l << f->lb_bluefilter->item(i)->text();
        return l;
    }
    // `blues` is filled from index 1, and only its first `bluecount` entries are results; what
    // lies behind them is not looked at.
    std::vector<int> results() const { return {f->blues.begin() + 1, f->blues.begin() + 1 + f->bluecount}; }
    static int last_blue() { return dm.record(dm.recordcount())[tdrawrec::blue]; }

    // Declared before the window, so the window goes first even when members are destroyed without
    // TearDown's resets.
    std::unique_ptr<choicetest::history_in_dm> history;
    std::unique_ptr<Tf_zh> f;
};

TEST_F(blue_tab, a_run_with_tolerance_labels_and_an_untouched_history)
{
    const int32_t count = dm.recordcount();
    // With no row checked every number from 1 to 16 passes.
    f->b_bluefilter->click();
    EXPECT_EQ(f->bluecount, 16);
    EXPECT_EQ(f->f_result->text(), QStringLiteral("蓝号过滤后的号码有16个"));

    box("jo")->click();
    EXPECT_TRUE(f->findChild<QComboBox*>(QStringLiteral("combo_bluejo"))->isEnabled());
    f->b_bluefilter->click();
    EXPECT_EQ(results(), (std::vector<int>{1, 3, 5, 7, 9, 11, 13, 15}));
    rc("jo")->click();
    box("dxq")->click();
    rc("dxq")->click();
    f->cb_bluercnum->click();
    f->combo_bluercnum->setCurrentText(QStringLiteral("1"));
    f->b_bluefilter->click();
    // 10, 12, 14 and 16 miss both rows, and the bound of one miss drops them: 16 - 4 = 12.
    EXPECT_EQ(f->bluecount, 12);  // the even numbers above 8 miss twice
    // Numbers 1 to 9 all stay, so line n - 1 still belongs to number n here.
    EXPECT_EQ(lines()[1], QStringLiteral("02            奇偶"));
    EXPECT_EQ(lines()[8], QStringLiteral("09           大小区"));
    f->combo_bluercnum->setCurrentText(QStringLiteral("2"));
    f->b_bluefilter->click();
    EXPECT_EQ(f->bluecount, 16);
    EXPECT_EQ(lines()[9], QStringLiteral("10           大小区"));
    EXPECT_EQ(f->f_result->text(), QStringLiteral("蓝号过滤后的号码有16个"));

    EXPECT_EQ(dm.recordcount(), count);
    EXPECT_EQ(choicetest::file_bytes(history->path), history->saved);
    // An ordinary run must not raise any message.
    EXPECT_TRUE(vztest::responder().log.empty());

    f->resize(1024, 690);
    f->show();
    f->p_hmzh->setCurrentWidget(f->ts_fqgl);
    // Lets the pending layout and paint events run before the picture is taken.
    QCoreApplication::processEvents();
    EXPECT_TRUE(choicetest::save_screenshot(*f, QStringLiteral("blue_filter.png")));
}

TEST_F(blue_tab, mean_rows_fill_their_bounds_and_compare_exactly)
{
    box("twojz")->click();
    QLineEdit* from = find<QLineEdit>(QStringLiteral("e_bluetwojzfrom"));
    QLineEdit* to = find<QLineEdit>(QStringLiteral("e_bluetwojzto"));
    EXPECT_EQ(from->text(), QStringLiteral("1"));
    EXPECT_EQ(to->text(), QStringLiteral("16"));
    // The filled-in bounds 1 and 16 cover every possible mean, so the row by itself drops nothing.
    f->b_bluefilter->click();
    EXPECT_EQ(f->bluecount, 16);
    // Around the last special number s the two-draw mean (s + b) / 2 lies in s..s+0.5 for b = s, s+1.
    const int s = last_blue();
    from->setText(QString::number(s));
    to->setText(QString::number(s) + QStringLiteral(".5"));
    f->b_bluefilter->click();
    // With s = 7 the bounds 7 to 7.5 keep 7 (mean 7.0) and 8 (mean 7.5). When s is 16 there is no
    // 17, so only 16 is left; min() takes care of that.
    std::vector<int> expected;
    for (int b = s; b <= std::min(16, s + 1); ++b)
        expected.push_back(b);
    EXPECT_EQ(results(), expected);

    box("twojz")->click();
    EXPECT_TRUE(from->text().isEmpty());
    EXPECT_FALSE(from->isEnabled());
    box("fivejz")->click();
    // This edit's name begins with "me_", unlike the "e_" of the two-draw row.
    find<QLineEdit>(QStringLiteral("me_bluefivejzto"))->setText(QStringLiteral("abc"));
    f->b_bluefilter->click();
    EXPECT_TRUE(vztest::responder().last_text().contains(QStringLiteral("五期均值")));
    // The refused run leaves the earlier results standing, so the count is still that of the
    // previous run.
    EXPECT_EQ(f->bluecount, int(expected.size())) << "no run";
    // Real issues lie below prediction_issue, so a leftover candidate would be found by this
    // comparison.
    for (int32_t r = 1; r <= dm.recordcount(); ++r)
        ASSERT_LT(dm.record(r)[tdrawrec::issue], prediction_issue);
    EXPECT_EQ(choicetest::file_bytes(history->path), history->saved);
}

TEST_F(blue_tab, a_stored_prediction_row_is_cleared_and_nothing_runs)
{
    ASSERT_TRUE(put_prediction_draw({1, 2, 3, 4, 5, 6}));
    // A marker no run has produced: if it is still 3 after the click, the command stopped before
    // touching the results.
    f->bluecount = 3;
    f->b_bluefilter->click();
    EXPECT_EQ(vztest::responder().last_text(),
              QStringLiteral("由于你未清除预测区，可能导至条件设置不对，现已将预测区清除，请重新设置条件，然后开始筛选。"));
    EXPECT_EQ(f->bluecount, 3);
    EXPECT_EQ(choicetest::file_bytes(history->path), history->saved);
}

// The commands that clear a stored prediction row tell the windows once, through the one place
// every open window listens to (the analysis window follows from there): the special-number
// filter (which then stops) and the ticket page's 清除预测区. A run's own candidate draw was
// never in the file: it leaves memory without a save and without a word to the windows.
TEST_F(blue_tab, clearing_the_prediction_row_tells_the_windows_once)
{
    int told = 0;
    platform::host().history_changed = [&] { ++told; };
    // The pointer is null, yet its deleter still runs at the end of the scope. That removes the
    // callback, which refers to the local `told`, even when an ASSERT returns early.
    const std::shared_ptr<void> forget(nullptr, [](void*) { platform::host().history_changed = {}; });
    const std::pair<const char*, QAbstractButton*> commands[] = {{"开始过滤", f->b_bluefilter}, {"清除预测区", f->Button8}};
    for (const auto& [name, button] : commands) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(put_prediction_draw({1, 2, 3, 4, 5, 6}));
        const int32_t count = dm.recordcount();
        // Reset after the prediction row is stored, so only what the click itself reports is
        // counted.
        told = 0;
        button->click();
        EXPECT_EQ(told, 1);
        // `count` was taken with the prediction row in place, so one draw less means just that row
        // went.
        EXPECT_EQ(dm.recordcount(), count - 1);
        EXPECT_LT(dm.record(dm.recordcount())[tdrawrec::issue], prediction_issue);
        EXPECT_EQ(choicetest::file_bytes(history->path), history->saved);
        EXPECT_EQ(f->bluecount, 0) << "no run";
    }

    // Now no prediction row is stored, so the same button runs the filter, and adding and removing
    // its own candidate must stay silent.
    const int32_t count = dm.recordcount();
    told = 0;
    f->b_bluefilter->click();
    EXPECT_EQ(f->bluecount, 16);
    EXPECT_EQ(told, 0);
    EXPECT_EQ(dm.recordcount(), count);
    EXPECT_EQ(choicetest::file_bytes(history->path), history->saved);
}

// A file that refuses every write, with and without a prediction row it keeps: the run tells the
// refused removal once, tests the real draws only (the two-draw mean reads the draw before the
// candidate), and leaves memory equal to the file; the next save that succeeds writes no
// candidate.
TEST_F(blue_tab, a_refusing_file_keeps_its_row_and_the_run_sees_the_real_draws)
{
    const int s = last_blue();
    box("twojz")->click();
    find<QLineEdit>(QStringLiteral("e_bluetwojzfrom"))->setText(QString::number(s));
    find<QLineEdit>(QStringLiteral("e_bluetwojzto"))->setText(QString::number(s) + QStringLiteral(".5"));
    f->b_bluefilter->click();
    // The result with a writable file is the yardstick: every refusing case below must give the
    // same numbers.
    const std::vector<int> reference = results();
    ASSERT_FALSE(reference.empty());
    const int32_t count = dm.recordcount();

    // Views the draws as one block of bytes starting at record 1, which can be compared directly
    // with the file's contents.
    const auto memory_bytes = [] {
        return QByteArray(reinterpret_cast<const char*>(&dm.record(1)), dm.recordcount() * tdrawrec::byte_size);
    };
    enum class refusal { read_only, disk_full };
    struct row {
        refusal how;
        bool stored_prediction;
    };
    const row rows[] = {{refusal::read_only, false}, {refusal::read_only, true}, {refusal::disk_full, false},
                        {refusal::disk_full, true}};
    for (const row& r : rows) {
        SCOPED_TRACE(std::to_string(int(r.how)) + " " + std::to_string(r.stored_prediction));
        if (r.stored_prediction) {
            // Stored while the file still accepts writes, so the row is in both memory and file
            // before the refusal begins.
            ASSERT_TRUE(put_prediction_draw({1, 2, 3, 4, 5, 6}));
        }
        const QByteArray before = choicetest::file_bytes(history->path);
        if (r.how == refusal::read_only)
            QFile(history->path).setPermissions(QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
        else
            platform::simulate_write_error(ENOSPC);
        vztest::responder().clear();
        // Emptied so that the results compared below can only come from this click.
        f->bluecount = 0;
        f->b_bluefilter->click();
        // Both kinds of refusal are lifted whichever was set, because the save further down has to
        // succeed.
        platform::simulate_write_error(0);
        QFile(history->path).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);

        EXPECT_EQ(results(), reference);
        // Only the removal of a stored row is reported; without one, the refusing file goes
        // unnoticed by the user.
        EXPECT_EQ(int(vztest::responder().texts().size()), r.stored_prediction ? 1 : 0);
        // The row that could not be removed from the file stays in memory too, so the two still
        // agree.
        EXPECT_EQ(dm.recordcount(), count + (r.stored_prediction ? 1 : 0));
        EXPECT_EQ(choicetest::file_bytes(history->path), before);
        EXPECT_EQ(memory_bytes(), before);

        // Room again: the next save writes what memory holds, and that is no candidate.
        dm.last();
        ASSERT_TRUE(dm.post());
        EXPECT_EQ(choicetest::file_bytes(history->path), before);
        if (r.stored_prediction) {
            // Takes the stored row out again, so the next case starts from the saved history.
            ASSERT_TRUE(clear_prediction_draw(dm));
            EXPECT_EQ(choicetest::file_bytes(history->path), history->saved);
        }
    }
}

TEST_F(blue_tab, pickers_offer_their_ranges_and_preselect_their_lists)
{
    struct row {
        const char* x;
        QDialog* dialog;
        int32_t hi;
        const char* formula;
        int32_t list;
    };
    // The upper ends follow from the formulas: a residue of 3 reaches 2, of 4 reaches 3, of 5
    // reaches 4. Only the omission row opens the second picker.
    const row rows[] = {
        {"c3ys", f_getchoiceextend, 2, "f_num1%3", 45},
        {"c4ys", f_getchoiceextend, 3, "f_num1%4", 46},
        {"c5ys", f_getchoiceextend, 4, "f_num1%5", 47},
        {"zf", f_getchoiceextend, 16, "getzf(f_num1)", 48},
        {"yl", f_getchoiceextend_plus, 150, "getylz(f_num1)", 49},
    };
    // Away from the last draw, so a picker that moved the cursor without putting it back would be
    // noticed.
    dm.setrecno(100);
    const int32_t issue = dm.record(100)[tdrawrec::issue];
    for (const row& r : rows) {
        // Checking the row comes first, because its picker button is disabled while the row is
        // unchecked.
        box(r.x)->click();
        int32_t lo = -1, hi = -1, listindex = -1;
        QDialog* seen = nullptr;
        // Must be queued before the button is clicked, as it answers the dialog that the click
        // opens. It captures this round's locals by reference, so it has to be used up within the
        // same round.
        vztest::responder().modal_hooks.push_back([&](QDialog& d) {
            seen = &d;
            auto& base = static_cast<choice_dialog_base&>(d);
            lo = base.lo;
            hi = base.hi;
            // The two pickers mark values through different methods, hence the two branches; both
            // choose 0 and 2, values that lie in every row's range.
            if (&d == f_getchoiceextend) {
                listindex = f_getchoiceextend->listindex;
                f_getchoiceextend->set_chosen(0, true);
                f_getchoiceextend->set_chosen(2, true);
            } else {
                listindex = f_getchoiceextend_plus->listindex;
                f_getchoiceextend_plus->set_checked(0, true);
                f_getchoiceextend_plus->set_checked(2, true);
            }
            // Accepting is what hands the marked values on to the row's list and edit, checked
            // after the click.
            return int(QDialog::Accepted);
        });
        find<QPushButton>(QStringLiteral("b_blue") + QLatin1String(r.x))->click();
        EXPECT_EQ(seen, r.dialog) << r.x;
        EXPECT_EQ(lo, 0) << r.x;
        EXPECT_EQ(hi, r.hi) << r.x;
        EXPECT_EQ(listindex, r.list) << r.x;
        EXPECT_EQ(cur_zb_formula, QString::fromLatin1(r.formula)) << r.x;
        EXPECT_TRUE(cur_zb_code.isEmpty());
        EXPECT_EQ(condlists[r.list].count(), 2) << r.x;
        // Each value is followed by two blanks, the last one included.
        EXPECT_EQ(find<QLineEdit>(QStringLiteral("e_blue") + QLatin1String(r.x))->text(), QStringLiteral("0  2  "));
        EXPECT_EQ(dm.recno(), 100) << r.x;
        EXPECT_EQ(dm.fieldvalue(tdrawrec::issue), issue) << r.x;
    }
    // Unchecking a list row empties its list and its edit.
    box("c3ys")->click();
    EXPECT_EQ(condlists[45].count(), 0);
    EXPECT_FALSE(find<QPushButton>(QStringLiteral("b_bluec3ys"))->isEnabled());
    // 重置 unchecks the thirteen rows, empties lists 44..50 and the results; the miss bound stays.
    f->cb_bluercnum->click();
    // Gives the reset some results to clear; the count was still 0 before.
    f->b_bluefilter->click();
    f->Button15->click();
    EXPECT_FALSE(box("zf")->isChecked());
    EXPECT_EQ(condlists[48].count(), 0);
    EXPECT_EQ(f->bluecount, 0);
    EXPECT_EQ(f->lb_bluefilter->count(), 0);
    EXPECT_TRUE(f->f_result->text().isEmpty());
    EXPECT_TRUE(f->cb_bluercnum->isChecked());
}

TEST_F(blue_tab, hand_edits_of_the_result_list)
{
    f->show();  // fills the number box
    f->cb_spec_add->setCurrentText(QStringLiteral("7"));
    f->b_spec_add->click();
    f->b_spec_add->click();
    // Duplicates are accepted, and a number added by hand is shown bare, without a leading zero.
    EXPECT_EQ(lines(), (QStringList{QStringLiteral("7"), QStringLiteral("7")}));
    f->cb_spec_add->setCurrentText(QStringLiteral("17"));
    f->b_spec_add->click();
    // 17 is refused with a message and the two entries stay.
    EXPECT_EQ(f->bluecount, 2);
    EXPECT_TRUE(vztest::responder().last_text().contains(QStringLiteral("1到16")));

    f->lb_bluefilter->clearSelection();
    // Row -1 means no current row, so the delete button has nothing to act on.
    f->lb_bluefilter->setCurrentRow(-1);
    f->b_spec_delete->click();
    EXPECT_EQ(vztest::responder().last_text(), QStringLiteral("请先在上边的列表中选择一组需要删除的号码"));

    f->b_bluefilter->click();  // 16 labelled lines
    f->lb_bluefilter->setCurrentRow(0);
    f->b_spec_delete->click();
    EXPECT_EQ(f->bluecount, 15);
    // After a deletion the rest is listed as bare numbers: the first line is "2", no longer "02".
    EXPECT_EQ(lines()[0], QStringLiteral("2"));
    f->cb_spec_add->setCurrentText(QStringLiteral("3"));
    // 15 entries remain, so 25 clicks bring the list to its limit of 40.
    for (int i = f->bluecount; i < 40; ++i)
        f->b_spec_add->click();
    EXPECT_EQ(f->bluecount, 40);
    // Cleared so that the message checked next can only come from the forty-first add.
    vztest::responder().clear();
    f->b_spec_add->click();
    EXPECT_EQ(f->bluecount, 40);
    EXPECT_FALSE(vztest::responder().log.empty());
    // The list widget counts from 0, so row 39 is the fortieth and last entry; deleting it checks
    // the upper edge of the full list.
    f->lb_bluefilter->setCurrentRow(39);
    f->b_spec_delete->click();
    EXPECT_EQ(f->bluecount, 39);
    f->hide();
}

} // namespace
