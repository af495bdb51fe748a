// The red filter as a user runs it on the combination tab: the run and its status texts, the
// random modes, filtering as of an earlier issue, runs that do not complete, the re-test, the
// result pages and the result-list commands, and the screenshots of a run.
#include "filter_fixture.h"
#include "test_support.h"

#include "combination/u_xgzh.h"
#include "combination/u_zh.h"
#include "core/condition_state.h"
#include "core/prediction.h"
#include "core/random.h"
#include "core/shared_state.h"
#include "platform/files.h"
#include "platform/host.h"
#include "platform/platform_error.h"
#include "platform/shell.h"
#include "platform/string_grid.h"
#include "shell/u_showpic.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace filter_fixture;

namespace {

// Drives the combination tab through its own widgets: a test sets number flags and boxes, clicks a
// button or triggers a menu action, then compares the result arrays, the grid, the status panels
// and the draw store. The store dm, the dialog f_xgzh, condlists and selfzb are globals shared
// with the tab, so SetUp loads the draws and ties them to a file in a temporary folder, and
// TearDown empties the store again. Host callbacks record panel texts and wait notices in the
// fixture. Answers, file names and dialog hooks must be queued in vztest::responder() before the
// click that uses them, because questions and modal dialogs run inside that click.
class filter_tab : public testing::Test {
protected:
    // Order matters: the draws must be loaded, written to the temporary file and positioned on the
    // last one before the window is shown, since its show handler reads them for the issue box.
    // The host callbacks come after show, so panels and waits start without anything the opening
    // itself reports.
    void SetUp() override
    {
        red_max = 33;
        blue_max = 16;
        exe_dir = folder.path() + QStringLiteral("/");
        vztest::load_shared_history(dm);
        dm.setfilename(folder.file(QStringLiteral("basedata0.rec")));
        ASSERT_TRUE(dm.post());
        dm.last();
        f_xgzh = new Tf_xgzh;
        f = std::make_unique<Tf_zh>();
        f->show();  // the show handler fills the filter-issue box
        platform::host().set_panel_text = [this](int p, const QString& t) { panels[p] = t; };
        platform::host().panel_text = [this](int p) { return panels[p]; };
        platform::host().show_wait_notice = [this](const QString& t) { waits.append(t); };
        platform::host().hide_wait_notice = [this] { ++hidden; };
    }
    // The callbacks capture this fixture, so they are dropped before the window is destroyed;
    // nothing the window does while closing can then reach them.
    void TearDown() override
    {
        platform::host() = platform::host_services{};
        f.reset();
        delete f_xgzh;
        f_xgzh = nullptr;
        dm.setfilename(QString());
        dm.setrecordcount(0);
        dm_hold.setrecordcount(0);
        red_max = 33;
        exe_dir.clear();
    }

    // Marks the numbers from..to as selectable, with -1 for on and 0 for off; index 0 is not used.
    // The fixed numbers in dmflag are left alone, so a test that set some must clear them itself.
    void only_numbers(int from, int to)
    {
        for (int n = 1; n <= 33; ++n)
            f->kxflag[size_t(n)] = n >= from && n <= to ? -1 : 0;
    }
    // Turns off three checkboxes that could drop combinations, so that a test can expect the plain
    // count, such as C(8,6) = 28.
    void no_switches()
    {
        f->cb_notequaldist->setChecked(false);
        f->cb_specnext->setChecked(false);
        f->cb_nothistory->setChecked(false);
    }
    // Copies the valid part of the result array. Results are stored from index 1, so result i of
    // the tab is element i - 1 of the returned vector.
    std::vector<tcombo> results() const
    {
        return std::vector<tcombo>(f->results.get() + 1, f->results.get() + 1 + f->resultcount);
    }
    // The code of each result, parallel to results(): 0 for an exact match, otherwise the slot of
    // the condition row that was tolerated.
    std::vector<uint8_t> codes() const
    {
        return std::vector<uint8_t>(f->codes.get() + 1, f->codes.get() + 1 + f->resultcount);
    }
    // Fills the result list without a run. The formula keeps each combination ascending: i = 1
    // gives 2 7 9 12 20 22. The pattern repeats after 30 entries, so combinations are not unique
    // in longer lists, and the codes alternate 1, 0. The grid stays as it was until show_page or a
    // page button.
    void set_results(int n)
    {
        f->page = 1;
        f->resultcount = n;
        for (int i = 1; i <= n; ++i) {
            f->results[size_t(i)] = combo({1 + i % 5, 7, 8 + i % 3, 12, 20, 21 + i % 10});
            f->codes[size_t(i)] = uint8_t(i % 2);
        }
    }
    // A full copy of the draws, which are numbered from 1, for comparing the store before and
    // after a run.
    std::vector<tdrawrec> draws() const
    {
        std::vector<tdrawrec> v;
        for (int32_t i = 1; i <= dm.recordcount(); ++i)
            v.push_back(dm.record(i));
        return v;
    }
    // The draw file as it is on disk, so a test can tell a write to the file from a change in
    // memory.
    QByteArray file_bytes() const
    {
        QByteArray b;
        platform::read_file(dm.getfilename(), b);
        return b;
    }
    // One custom-indicator entry, switched on.
    void custom_entry(const QString& formula, std::initializer_list<int> values, bool rc)
    {
        selfzb.count = 1;
        selfzb.nodes[1].gs = formula;
        selfzb.nodes[1].rc = rc ? 1 : 0;
        selfzb.nodes[1].qz->clear();
        for (int v : values)
            selfzb.nodes[1].qz->add(v);
        f->cb_selfzb->setChecked(true);
    }

    vztest::temp_folder folder;
    std::unique_ptr<Tf_zh> f;
    // Last text per panel number; panel 0 holds the status line of the filter.
    std::map<int, QString> panels;
    QStringList waits;
    // Counts the hide calls. It must equal waits.size() after a run, even an abandoned one, or a
    // wait window would stay on the screen.
    int hidden = 0;
};

} // namespace

TEST_F(filter_tab, one_to_eight_without_conditions_gives_28_in_order)
{
    only_numbers(1, 8);
    no_switches();
    // The run must put the cursor of the draw store back where it was.
    const int32_t recno = dm.recno();
    f->b_filter->click();
    ASSERT_EQ(f->resultcount, 28);
    const auto r = results();
    // The order is descending, compared from the highest number down: 3 4 5 6 7 8 comes first,
    // then the lowest number falls to 2 and 1, and only then does the second number change. The
    // last one is 1 2 3 4 5 6.
    EXPECT_EQ(r[0], combo({3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(r[1], combo({2, 4, 5, 6, 7, 8}));
    EXPECT_EQ(r[2], combo({1, 4, 5, 6, 7, 8}));
    EXPECT_EQ(r[3], combo({2, 3, 5, 6, 7, 8}));
    EXPECT_EQ(r[26], combo({1, 2, 3, 4, 5, 7}));
    EXPECT_EQ(r[27], combo({1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(codes(), std::vector<uint8_t>(28, 0));
    // The elapsed time differs from run to run, so only its form is matched; the count is exact.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^超强组号  筛选耗时\\d+微秒  已得到符合条件的红号组有28个$"))
                    .match(panels[0])
                    .hasMatch())
        << panels[0].toStdString();
    EXPECT_EQ(waits, QStringList{QStringLiteral("正在过滤中，请稍候...")});
    EXPECT_EQ(hidden, 1);
    EXPECT_TRUE(f->b_contfilter->isEnabled());
    EXPECT_EQ(f->l_zh_pageinfo->text(), QStringLiteral("第1页/ 1页"));
    const platform::string_grid& g = *f->sg_zqresult;
    EXPECT_EQ(g.col_count(), 7);
    // One heading row and 28 results.
    EXPECT_EQ(g.row_count(), 29);
    EXPECT_EQ(g.row_texts(0), (QStringList{QStringLiteral("序号"), QStringLiteral("红号一"), QStringLiteral("红号二"),
                                           QStringLiteral("红号三"), QStringLiteral("红号四"), QStringLiteral("红号五"),
                                           QStringLiteral("红号六")}));
    EXPECT_EQ(g.row_texts(1), (QStringList{QStringLiteral("第1条"), QStringLiteral("03"), QStringLiteral("04"),
                                           QStringLiteral("05"), QStringLiteral("06"), QStringLiteral("07"),
                                           QStringLiteral("08")}));
    // cell takes the column first, then the row.
    EXPECT_EQ(g.cell(0, 28), QStringLiteral("第28条"));
    EXPECT_EQ(dm.recno(), recno);
    EXPECT_EQ(dm.recordcount(), 2513);
}

// Five numbers cannot fill a combination of six, so the list is empty: the label then reads page 1
// of 0 and the grid keeps only its heading row. With six fixed numbers the only combination
// holding all of them is those six, whatever else is selectable.
TEST_F(filter_tab, too_few_numbers_give_none_and_six_fixed_numbers_one)
{
    only_numbers(1, 5);
    no_switches();
    f->b_filter->click();
    EXPECT_EQ(f->resultcount, 0);
    EXPECT_EQ(f->l_zh_pageinfo->text(), QStringLiteral("第1页/ 0页"));
    EXPECT_EQ(f->sg_zqresult->row_count(), 1);

    only_numbers(1, 33);
    for (int n : {4, 9, 15, 22, 27, 33})
        f->dmflag[size_t(n)] = -1;
    f->b_filter->click();
    ASSERT_EQ(f->resultcount, 1);
    EXPECT_EQ(results()[0], combo({4, 9, 15, 22, 27, 33}));
}

TEST_F(filter_tab, random_tickets_come_from_the_whole_pool)
{
    only_numbers(1, 8);
    f->rb_jxzh->click();
    EXPECT_EQ(f->b_filter->text(), QStringLiteral("机选组号"));
    EXPECT_EQ(f->me_jxzh->text(), QStringLiteral("10"));
    EXPECT_EQ(f->b_xzsgl->text(), QStringLiteral("过滤后机选"));
    EXPECT_TRUE(f->b_xzsgl->isEnabled());
    f->me_jxzh->setText(QStringLiteral("3"));
    // A fixed seed makes the three tickets the same in each run of the test.
    seed_random(7);
    f->b_filter->click();
    ASSERT_EQ(f->resultcount, 3);
    bool beyond_selectable = false;
    for (const tcombo& c : results()) {
        EXPECT_TRUE(std::is_sorted(c.begin(), c.end()));
        EXPECT_TRUE(std::adjacent_find(c.begin(), c.end()) == c.end());
        EXPECT_GE(c[0], 1);
        EXPECT_LE(c[5], 33);
        // The ticket is sorted, so its last number is the highest. One above 8 shows that the draw
        // ignored the selectable numbers 1 to 8.
        beyond_selectable = beyond_selectable || c[5] > 8;
    }
    EXPECT_TRUE(beyond_selectable);

    // 过滤后机选 keeps at most N of the filtered combinations, shuffled.
    only_numbers(1, 7);
    no_switches();
    // Seven numbers give C(7,6) = 7 combinations, fewer than the ten asked for, so all seven are
    // kept. Asking for four below cuts the list to four.
    f->me_jxzh->setText(QStringLiteral("10"));
    f->b_xzsgl->click();
    EXPECT_EQ(f->resultcount, 7);
    auto r = results();
    // The shuffle leaves no order to rely on, so the list is sorted before its smallest
    // combination is checked.
    std::sort(r.begin(), r.end());
    EXPECT_EQ(r.front(), combo({1, 2, 3, 4, 5, 6}));
    f->me_jxzh->setText(QStringLiteral("4"));
    f->b_xzsgl->click();
    EXPECT_EQ(f->resultcount, 4);

    // Going back to the normal mode also empties and disables the ticket count.
    f->rb_cgzh->click();
    EXPECT_EQ(f->b_filter->text(), QStringLiteral("常规过滤"));
    EXPECT_FALSE(f->b_xzsgl->isEnabled());
    EXPECT_FALSE(f->me_jxzh->isEnabled());
    EXPECT_TRUE(f->me_jxzh->text().isEmpty());
}

// Filters as of record 2400 with the "not in history" switch on, fixing the six reds of one draw
// at a time. The reds of record 2400 survive, because that draw is not yet history for its own
// issue; those of record 2399 are dropped.
TEST_F(filter_tab, as_of_an_earlier_issue_the_store_and_file_stay_and_later_draws_are_no_history)
{
    const std::vector<tdrawrec> before = draws();
    const QByteArray file = file_bytes();
    const tdrawrec target = dm.record(2400), earlier = dm.record(2399);
    f->cb_glqh->setCurrentText(QString::number(target[tdrawrec::issue]));
    f->cb_nothistory->setChecked(true);
    const int32_t recno = dm.recno();
    for (const tdrawrec* d : {&target, &earlier}) {
        only_numbers(1, 33);
        // Clears the fixed numbers of the round before; otherwise up to twelve would be fixed and
        // no combination of six could hold them.
        for (int n = 1; n <= 33; ++n)
            f->dmflag[size_t(n)] = 0;
        for (int k = 1; k <= 6; ++k)
            f->dmflag[size_t((*d)[k])] = -1;
        f->b_filter->click();
        EXPECT_EQ(f->resultcount, d == &target ? 1 : 0);
        EXPECT_EQ(draws(), before);
        EXPECT_EQ(file_bytes(), file);
        // dm_hold must be empty once the run is over, so that no draw stays out of dm.
        EXPECT_TRUE(dm_hold.isempty());
        EXPECT_EQ(dm.recno(), recno);
    }
}

TEST_F(filter_tab, runs_that_do_not_complete_change_nothing)
{
    set_results(12);
    f->page = 1;
    f->show_page();
    const auto r0 = results();
    const auto c0 = codes();
    const std::vector<tdrawrec> before = draws();
    const QByteArray file = file_bytes();
    const int32_t recno = dm.recno();
    const QString label = f->l_zh_pageinfo->text();
    const QString status = panels[0];
    // An empty status would make the comparisons below pass without showing anything.
    ASSERT_FALSE(status.isEmpty());
    // Compares the whole visible and stored state with the snapshot above; what names the failing
    // step in the output.
    auto unchanged = [&](const char* what) {
        EXPECT_EQ(panels[0], status) << what;
        EXPECT_EQ(results(), r0) << what;
        EXPECT_EQ(codes(), c0) << what;
        EXPECT_EQ(f->page, 1) << what;
        EXPECT_EQ(f->l_zh_pageinfo->text(), label) << what;
        EXPECT_EQ(draws(), before) << what;
        EXPECT_EQ(file_bytes(), file) << what;
        EXPECT_TRUE(dm_hold.isempty()) << what;
        EXPECT_EQ(dm.recno(), recno) << what;
        EXPECT_EQ(hidden, int(waits.size())) << what;
    };

    // A custom formula that divides by zero at some candidate abandons the run.
    custom_entry(QStringLiteral("z_hz/(z_num1-3)"), {1, 2, 3}, true);
    // With an earlier filter issue the run is limited to a part of the draws, so being abandoned
    // midway must still leave the store, its cursor and dm_hold as they were.
    f->cb_glqh->setCurrentText(QString::number(dm.record(2500)[tdrawrec::issue]));
    // The handler is called directly instead of through click(), since Qt does not support
    // exceptions thrown through its signal dispatch.
    EXPECT_THROW(f->b_filterClick(f->b_filter), platform::platform_error);
    unchanged("division by zero");
    // The re-test works on the list from set_results. Its first entry starts with 2, so the
    // divisor is -1; the second, 3 7 10 12 20 23, starts with 3 and makes it zero.
    EXPECT_THROW(f->b_contfilterClick(), platform::platform_error);
    unchanged("division by zero in the re-test");

    // A filter issue that is no whole number, a total tolerance bound that is none: refused
    // before anything moves.
    f->cb_selfzb->setChecked(false);
    f->cb_glqh->setEditText(QStringLiteral("20a"));
    EXPECT_THROW(f->b_filterClick(f->b_filter), platform::platform_error);
    unchanged("filter issue");
    // A valid issue again, so that the next refusal can come only from the tolerance bound.
    f->cb_glqh->setCurrentText(QStringLiteral("未开奖期"));
    f->cb_rcnumlimit->setChecked(true);
    // The box must be editable before it can take a text that is not in its list.
    f->combo_rcnum_from->setEditable(true);
    f->combo_rcnum_from->setEditText(QStringLiteral("x"));
    EXPECT_THROW(f->b_filterClick(f->b_filter), platform::platform_error);
    unchanged("total tolerance");
}

TEST_F(filter_tab, a_prediction_row_is_cleared_and_the_run_stops)
{
    set_results(30000);
    f->page = 3;
    f->show_page();
    // Row 5 of page 3 is result 2 * 10000 + 5 = 20005, which is 1 7 9 12 20 26. Result 5 is 1 7 10
    // 12 20 26, so leaving out the page offset would show in the third number.
    f->sg_zqresult->set_current(1, 5);
    // Yes takes the selected row as the prediction; No leads to the graphical entry instead.
    vztest::responder().answers.push_back(platform::answer::yes);
    f->N5->trigger();
    const tdrawrec& p = dm.record(dm.recordcount());
    ASSERT_EQ(p[tdrawrec::issue], 9999999);
    const tcombo expected = f->results[20005];
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(p[tdrawrec::red1 + k], expected[size_t(k)]);
    EXPECT_EQ(p[tdrawrec::blue], 1);
    EXPECT_EQ(p[tdrawrec::mark], 2);
    EXPECT_EQ(dm.recordcount(), 2514);

    const auto r0 = results();
    // This click only removes the prediction row and tells the user; the old results stay until
    // the button is pressed again.
    f->b_filter->click();
    EXPECT_EQ(vztest::responder().last_text(),
              QStringLiteral("在过滤前，如果预测区存在，必须先清除预测区，否则条件设置可能存在错误。预测区已清除，请你重新设置条件。"));
    EXPECT_EQ(dm.recordcount(), 2513);
    EXPECT_EQ(results(), r0);
    // The file is read again through a second store, since the row must be gone from disk as well
    // as from memory.
    t_s_dm reread;
    reread.setfilename(dm.getfilename());
    ASSERT_TRUE(reread.open());
    EXPECT_EQ(reread.recordcount(), 2513);

    // Without a selected row: the message, nothing written.
    f->resultcount = 0;
    f->show_page();
    vztest::responder().answers.push_back(platform::answer::yes);
    f->N5->trigger();
    EXPECT_EQ(vztest::responder().last_text(), QStringLiteral("请先在上边的列表中选择一组号码"));
    EXPECT_EQ(dm.recordcount(), 2513);
}

// On a draw file the user may not write the stored row stays (told once) and the run goes on over
// the real draws only: "不与历史六个主号完全相同" keeps the row's numbers, as a writable run after
// the row's removal does.
TEST_F(filter_tab, a_prediction_row_the_file_keeps_is_no_draw_of_the_run)
{
    only_numbers(1, 9);
    no_switches();
    f->cb_nothistory->setChecked(true);
    f->b_filter->click();
    const auto reference = results();
    // All C(9,6) = 84 combinations pass, so none of them equals a past draw. That makes 84 the
    // measure for the run with the stored row.
    ASSERT_EQ(reference.size(), 84u);

    // The row's numbers are one of the 84; if it counted as a past draw, the second run would give
    // 83.
    ASSERT_TRUE(put_prediction_draw({1, 2, 3, 4, 5, 9}));
    const QByteArray before = file_bytes();
    QFile(dm.getfilename()).setPermissions(QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    vztest::responder().clear();
    // Empties the list so that a run which stops early cannot pass on the results of the first.
    f->resultcount = 0;
    f->b_filter->click();
    // Write permission returns before the checks, as Windows does not delete a read-only file when
    // the folder is cleaned up.
    QFile(dm.getfilename()).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_EQ(vztest::responder().texts().size(), 1u);
    EXPECT_TRUE(vztest::responder().last_text().contains(QStringLiteral("预测区没有清除"))) << vztest::responder().last_text().toStdString();
    EXPECT_EQ(results(), reference);
    EXPECT_EQ(file_bytes(), before);
    EXPECT_EQ(dm.recordcount(), 2514);
    EXPECT_EQ(dm.record(2514)[tdrawrec::issue], prediction_issue);
}

TEST_F(filter_tab, retest_keeps_unchanged_results_and_drops_those_without_new_fixed_numbers)
{
    only_numbers(1, 14);
    custom_entry(QStringLiteral("z_hz%3"), {0}, false);
    f->b_filter->click();
    const auto r0 = results();
    ASSERT_GT(r0.size(), 100u);
    f->b_contfilter->click();
    EXPECT_EQ(results(), r0);
    // Both %1 take the same number: with unchanged conditions the count found equals the count
    // kept.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^超强组号  筛选耗时\\d+微秒  已得到符合条件的红号组有%1个  系统保留的记录个数%1$")
                                       .arg(r0.size()))
                    .match(panels[0])
                    .hasMatch())
        << panels[0].toStdString();
    // The re-test shows its own wait text, ending in one dot where the filter has three.
    EXPECT_EQ(waits.last(), QStringLiteral("正在过滤中，请稍候."));
    // A number fixed after the run narrows the existing list: the re-test must keep exactly the
    // results that contain 3. No number occurs twice in a combination, so the count per result is
    // 0 or 1 and the sum is the number of such results.
    f->dmflag[3] = -1;
    f->b_contfilter->click();
    size_t with3 = 0;
    for (const tcombo& c : r0)
        with3 += std::count(c.begin(), c.end(), 3);
    EXPECT_EQ(size_t(f->resultcount), with3);
    for (const tcombo& c : results())
        EXPECT_EQ(std::count(c.begin(), c.end(), 3), 1);
}

TEST_F(filter_tab, pages_of_10000)
{
    set_results(10001);
    f->b_zh_firstpage->click();
    EXPECT_EQ(f->l_zh_pageinfo->text(), QStringLiteral("第1页/ 2页"));
    // 10000 results and the heading row; that this equals the total of 10001 results is chance.
    // The second page holds the one left over, so it has two rows.
    EXPECT_EQ(f->sg_zqresult->row_count(), 10001);
    EXPECT_EQ(panels[0], QStringLiteral("超强组号  已得到符合条件的红号组有10001个"));
    // The page buttons stop at both ends: back from page 1 stays on 1, and forward from page 2
    // stays on 2.
    f->b_zh_priorpage->click();
    EXPECT_EQ(f->page, 1);
    f->b_zh_nextpage->click();
    EXPECT_EQ(f->l_zh_pageinfo->text(), QStringLiteral("第2页/ 2页"));
    EXPECT_EQ(f->sg_zqresult->row_count(), 2);
    // Row labels go on across pages instead of starting again at 1.
    EXPECT_EQ(f->sg_zqresult->cell(0, 1), QStringLiteral("第10001条"));
    f->b_zh_nextpage->click();
    EXPECT_EQ(f->page, 2);
    f->resultcount = 0;
    f->b_zh_lastpage->click();
    EXPECT_EQ(f->l_zh_pageinfo->text(), QStringLiteral("第1页/ 0页"));
    EXPECT_EQ(f->sg_zqresult->row_count(), 1);
}

TEST_F(filter_tab, save_and_load_lists)
{
    f->resultcount = 1;
    f->results[1] = combo({1, 5, 12, 22, 30, 33});
    const QString name = folder.file(QStringLiteral("list"));
    // The name is given without an extension; the save adds .txt. Each number is written with two
    // digits and a following space, the last one too, and the line ends with CR LF.
    vztest::responder().files.push_back(name);
    f->N1->trigger();
    QByteArray saved;
    ASSERT_TRUE(platform::read_file(name + QStringLiteral(".txt"), saved));
    EXPECT_EQ(saved, QByteArray("01 05 12 22 30 33 \r\n"));
    EXPECT_EQ(vztest::responder().file_requests.back().title, QStringLiteral("保存组号结果"));

    f->resultcount = 0;
    vztest::responder().files.push_back(name + QStringLiteral(".txt"));
    f->N2->trigger();
    ASSERT_EQ(f->resultcount, 1);
    EXPECT_EQ(results()[0], combo({1, 5, 12, 22, 30, 33}));
    EXPECT_EQ(vztest::responder().file_requests.back().title, QStringLiteral(" 打开组号结果存储文件"));
    EXPECT_TRUE(f->b_contfilter->isEnabled());

    // One bad line changes nothing.
    const QString bad = folder.file(QStringLiteral("bad.txt"));
    ASSERT_EQ(platform::save_file(bad, QByteArray("01 02 03 04 05 06\r\n01 02 03 04 05 40\r\n")), QString());
    vztest::responder().files.push_back(bad);
    f->N2->trigger();
    EXPECT_EQ(f->resultcount, 1);
    EXPECT_EQ(vztest::responder().last_text(),
              QStringLiteral("组号文件第2行不是六个1到33之间互不相同的号码，没有载入任何组号。"));

    // An empty file: no results, and 继续过滤 is there for them.
    const QString empty = folder.file(QStringLiteral("empty.txt"));
    ASSERT_EQ(platform::save_file(empty, QByteArray()), QString());
    // The first load has already enabled the button on f, so a new window is needed to see the
    // empty load do it. Its count is set to 5 so that the load has something to empty.
    auto fresh = std::make_unique<Tf_zh>();
    fresh->resultcount = 5;
    vztest::responder().files.push_back(empty);
    fresh->N2->trigger();
    EXPECT_EQ(fresh->resultcount, 0);
    EXPECT_TRUE(fresh->b_contfilter->isEnabled());
    EXPECT_EQ(fresh->l_zh_pageinfo->text(), QStringLiteral("第1页/ 0页"));
}

TEST_F(filter_tab, add_delete_modify_and_print)
{
    set_results(3);
    f->show_page();
    // Builds a dialog hook that fills the six boxes and reports the dialog as accepted, without
    // pressing OK. The numbers are captured by value because the hook runs later, inside the menu
    // action.
    auto type = [](std::vector<const char*> numbers) {
        return [numbers](QDialog& d) {
            auto& x = static_cast<Tf_xgzh&>(d);
            int i = 0;
            for (const char* n : numbers)
                x.red_edit(i++)->setText(QString::fromLatin1(n));
            return int(QDialog::Accepted);
        };
    };
    // Typed out of order on purpose: the stored combination must come out ascending.
    vztest::responder().modal_hooks.push_back(type({"33", "5", "1", "12", "22", "30"}));
    f->N6->trigger();
    ASSERT_EQ(f->resultcount, 4);
    EXPECT_EQ(results()[3], combo({1, 5, 12, 22, 30, 33}));
    EXPECT_EQ(f_xgzh->windowTitle(), QStringLiteral("添加组号"));
    // A duplicate, a number above 33 and a letter; each must be refused.
    for (const std::vector<const char*>& numbers :
         {std::vector<const char*>{"1", "2", "3", "4", "5", "5"}, std::vector<const char*>{"1", "2", "3", "4", "5", "34"},
          std::vector<const char*>{"1", "2", "3", "4", "5", "x"}}) {
        // OK is refused while the dialog stays open with the numbers typed.
        bool kept_open = false;
        // Here OK is really clicked, so the dialog's own check runs. Cancel then closes it, as the
        // menu action does not return while the dialog is open, and the rejected result leaves the
        // list at four.
        vztest::responder().modal_hooks.push_back([&kept_open, numbers, type](QDialog& d) {
            type(numbers)(d);
            auto& x = static_cast<Tf_xgzh&>(d);
            const QString typed = x.red_edit(5)->text();  // the masked box takes no letter
            x.b_ok->click();
            kept_open = x.isVisible() && x.red_edit(5)->text() == typed;
            x.b_cancel->click();
            return x.result();
        });
        f->N6->trigger();
        EXPECT_TRUE(kept_open) << numbers[5];
        EXPECT_EQ(f->resultcount, 4);
        EXPECT_EQ(vztest::responder().last_text(), QStringLiteral("请输入六个1到33之间互不相同的号码"));
    }

    // Without a result row to select: the messages, nothing changed.
    const int kept = f->resultcount;
    // Only the count is set to zero; the entries stay in the array, and setting the count back
    // below restores all four.
    f->resultcount = 0;
    f->show_page();
    f->N7->trigger();
    EXPECT_EQ(vztest::responder().last_text(), QStringLiteral("请先在上边的列表中选择一组需要删除的号码"));
    f->n_xgzh->trigger();
    EXPECT_EQ(vztest::responder().last_text(), QStringLiteral("请先在上边的列表中选择一组需要修改的号码"));
    f->resultcount = kept;
    f->show_page();

    const auto before = results();
    // Grid row 2 is the second result. Deleting it moves the later ones up without changing their
    // order.
    f->sg_zqresult->set_current(1, 2);
    f->N7->trigger();
    EXPECT_EQ(results(), (std::vector<tcombo>{before[0], before[2], before[3]}));

    f->sg_zqresult->set_current(1, 1);
    QString shown;
    vztest::responder().modal_hooks.push_back([&shown, type](QDialog& d) {
        // Read before typing, to see that the dialog opened with the numbers of the selected row.
        shown = static_cast<Tf_xgzh&>(d).red_edit(0)->text();
        return type({"2", "4", "6", "8", "10", "3"})(d);
    });
    f->n_xgzh->trigger();
    EXPECT_EQ(shown, QString::number(before[0][0]));
    EXPECT_EQ(f_xgzh->windowTitle(), QStringLiteral("修改组号"));
    EXPECT_EQ(results()[0], combo({2, 3, 4, 6, 8, 10}));

    QString opened;
    // The hook receives the open request, so the test can check its kind and target. It captures a
    // local variable and is therefore removed right after the action.
    platform::set_shell_hook([&](const QString& kind, const QString& target) {
        opened = kind + QStringLiteral(" ") + target;
        return true;
    });
    f->N9->trigger();
    platform::set_shell_hook(nullptr);
    const QString print = exe_dir + QStringLiteral("temppadnote.txt");
    EXPECT_EQ(opened, QStringLiteral("file ") + QFileInfo(print).absoluteFilePath());
    QString text;
    ASSERT_TRUE(platform::read_text_file(print, text));
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    // Three results are left after the deletion. The text splits into five parts: one ahead of the
    // list, the three results, and what follows the last line break.
    ASSERT_EQ(lines.size(), 5);
    // The label is padded to ten characters and each number to eight.
    EXPECT_EQ(lines[1], QStringLiteral("第1条") + QString(7, u' ') + QStringLiteral("      02      03      04      06      08      10"));
}

TEST_F(filter_tab, screenshots_of_a_run)
{
    f->resize(1024, 690);
    QCoreApplication::processEvents();
    Tf_showpic wait;
    QImage during;
    // Replaces the fixture's callback with one that shows the real wait window. It is called from
    // within the run, so events are processed here to get both windows painted before they are
    // grabbed.
    platform::host().show_wait_notice = [&](const QString& t) {
        wait.l_showpic->setText(t);
        wait.size_to_text();
        wait.show();
        QCoreApplication::processEvents();
        // The tab as the user sees it while the run works, the wait window over its middle.
        during = f->grab().toImage();
        QPainter p(&during);
        const QImage w = wait.grab().toImage();
        p.drawImage((during.width() - w.width()) / 2, (during.height() - w.height()) / 2, w);
    };
    platform::host().hide_wait_notice = [&] { wait.hide(); };
    only_numbers(1, 33);
    custom_entry(QStringLiteral("z_hz%7"), {0, 3}, false);
    f->b_filter->click();
    // More than one page is needed, as the next step turns to the second.
    ASSERT_GT(f->resultcount, 10000);
    f->b_zh_nextpage->click();
    QCoreApplication::processEvents();
    EXPECT_TRUE(vztest::write_screenshot(QStringLiteral("filter_wait.png"), during));
    EXPECT_TRUE(vztest::write_screenshot(QStringLiteral("filter_results.png"), f->grab().toImage()));
}

TEST_F(filter_tab, standard_rows_and_range_rows_take_part_through_their_boxes)
{
    only_numbers(1, 8);
    no_switches();
    auto* sum = f->findChild<QCheckBox*>(QStringLiteral("cb_hmhz"));
    auto* sum_rc = f->findChild<QCheckBox*>(QStringLiteral("cb_hmhzrc"));
    ASSERT_TRUE(sum && sum_rc);
    sum->click();
    ASSERT_TRUE(sum->isChecked());
    condlists[82].clear();
    // 21 is the smallest sum six different numbers can have, so only 1 2 3 4 5 6 meets it.
    condlists[82].add(21);
    f->b_filter->click();
    ASSERT_EQ(f->resultcount, 1);
    EXPECT_EQ(results()[0], combo({1, 2, 3, 4, 5, 6}));
    // Tolerated, every combination passes; the re-test then leaves the exact one first and the
    // tolerated ones with the row's slot.
    sum_rc->setChecked(true);
    f->b_filter->click();
    EXPECT_EQ(f->resultcount, 28);
    f->b_contfilter->click();
    ASSERT_EQ(f->resultcount, 28);
    EXPECT_EQ(results()[0], combo({1, 2, 3, 4, 5, 6}));
    const auto c = codes();
    EXPECT_EQ(c[0], 0);
    // The other 27 miss the sum and carry 25, the slot of the sum row.
    EXPECT_EQ(std::count(c.begin(), c.end(), uint8_t(25)), 27);

    // A checked range row without both bounds refuses the run, changing nothing.
    auto* sd = f->findChild<QCheckBox*>(QStringLiteral("cb_bzc"));
    ASSERT_TRUE(sd);
    sd->click();
    const auto before = results();
    f->b_filter->click();
    EXPECT_EQ(vztest::responder().last_text(), QStringLiteral("标准差还未确定范围"));
    EXPECT_EQ(results(), before);
    f->findChild<QLineEdit*>(QStringLiteral("me_bzcfrom"))->setText(QStringLiteral("1"));
    f->findChild<QLineEdit*>(QStringLiteral("me_bzcto"))->setText(QStringLiteral("2"));
    // The sum row still tolerates everything, so only the range decides. The deviation divides by
    // six: the three runs of six give 1.708, and the four sets with one end number set apart by a
    // gap, such as 1 3 4 5 6 7, give 1.972. Dividing by five would put 1 2 3 4 5 7 at 2.16,
    // outside the range.
    f->b_filter->click();
    // σ within 1..2: seven of the 28, 1 2 3 4 5 7 (1.972) among them, 1 2 3 4 5 8 (2.267) not.
    EXPECT_EQ(f->resultcount, 7);
    const auto r = results();
    EXPECT_NE(std::find(r.begin(), r.end(), combo({1, 2, 3, 4, 5, 7})), r.end());
    EXPECT_EQ(std::find(r.begin(), r.end(), combo({1, 2, 3, 4, 5, 8})), r.end());
}

TEST_F(filter_tab, rotation_matrix_runs_through_the_filter_button)
{
    only_numbers(1, 7);
    no_switches();
    f->rb_xzjz->click();
    f->cb_xzjz->setCurrentText(QStringLiteral("中五保五"));
    const int32_t recno = dm.recno();
    f->b_filter->click();
    // Of the seven possible combinations only 1 3 4 5 6 7 is left out. Any five of the seven
    // numbers lack two; at least one of these is not 2, and the ticket without that number
    // contains all five. Dropping a second ticket would leave one group of five uncovered.
    ASSERT_EQ(f->resultcount, 6);
    EXPECT_EQ(results(), (std::vector<tcombo>{combo({2, 3, 4, 5, 6, 7}), combo({1, 2, 3, 4, 5, 6}),
                                              combo({1, 2, 3, 4, 5, 7}), combo({1, 2, 3, 4, 6, 7}),
                                              combo({1, 2, 3, 5, 6, 7}), combo({1, 2, 4, 5, 6, 7})}));
    EXPECT_EQ(codes(), std::vector<uint8_t>(6, 0));
    EXPECT_EQ(f->l_zh_pageinfo->text(), QStringLiteral("第1页/ 1页"));
    EXPECT_EQ(dm.recno(), recno);
    EXPECT_EQ(dm.recordcount(), 2513);
    f->resize(1024, 690);
    QCoreApplication::processEvents();
    EXPECT_TRUE(vztest::write_screenshot(QStringLiteral("matrix_1_7.png"), f->grab().toImage()));

    // Cancel at the question for a wide pool changes nothing: results, page, draws, cursor.
    const auto before = results();
    const auto draws_before = draws();
    const QString page_before = f->l_zh_pageinfo->text();
    only_numbers(1, 21);
    // The question appears only during the click, so the answer has to be queued first.
    vztest::responder().answers.push_back(platform::answer::cancel);
    f->b_filter->click();
    EXPECT_EQ(results(), before);
    EXPECT_EQ(f->l_zh_pageinfo->text(), page_before);
    EXPECT_EQ(dm.recno(), recno);
    const auto draws_after = draws();
    // The sizes must agree first, since std::equal with three iterators reads as many elements
    // from the second range as the first has.
    ASSERT_EQ(draws_after.size(), draws_before.size());
    EXPECT_TRUE(std::equal(draws_after.begin(), draws_after.end(), draws_before.begin()));
}

TEST_F(filter_tab, rotation_after_filter_picks_only_passing_candidates)
{
    only_numbers(1, 8);
    no_switches();
    f->rb_xzjz->click();
    f->cb_xzjz->setCurrentText(QStringLiteral("中六保五"));
    // Accepts only combinations whose lowest number is 1, so each ticket picked from the passing
    // ones must start with 1.
    custom_entry(QStringLiteral("z_num1"), {1}, false);
    f->b_xzsgl->click();
    ASSERT_GT(f->resultcount, 0);
    for (const tcombo& c : results())
        EXPECT_EQ(c[0], 1);
    // No combination of 1 to 8 starts with 30, so nothing passes, and the tickets of the run
    // before must be gone too.
    custom_entry(QStringLiteral("z_num1"), {30}, false);
    f->b_xzsgl->click();
    EXPECT_EQ(f->resultcount, 0);
}

// Answering No hands the prediction issue and a caption to the host's draw entry. The tab itself
// adds no row, so the record count stays the same.
TEST_F(filter_tab, prediction_row_by_hand_opens_the_graphical_entry_for_it)
{
    int32_t asked_issue = 0;
    QString asked_caption;
    platform::host().enter_draw = [&](int32_t issue, const QString& caption) {
        asked_issue = issue;
        asked_caption = caption;
    };
    vztest::responder().answers.push_back(platform::answer::no);
    f->N5->trigger();
    EXPECT_EQ(asked_issue, 9999999);
    EXPECT_EQ(asked_caption, QStringLiteral("添加到预测区"));
    EXPECT_EQ(dm.recordcount(), 2513);
}
