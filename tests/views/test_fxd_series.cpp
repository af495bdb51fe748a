// The omission series of one number and its two pages: the series itself on small stores, the
// paging, the chart's value scale, the hand-off to the analysis window and a screenshot over the
// real history.
#include "core/shared_state.h"
#include "fxd_fixture.h"
#include "indicators/u_zbpx.h"
#include "indicators/u_zbpxz.h"
#include <QPlainTextEdit>
#include <QTreeWidget>
#include "platform/files.h"
#include "platform/image_view.h"
#include "test_support.h"
#include "views/scratch_handoff.h"
#include "views/u_fxd.h"
#include "views/zbzs_rules.h"

#include <QComboBox>
#include <QDir>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>

using namespace fxdtest;

namespace {

// Six draws; number 7 in draws 2 and 5, number 8 in draws 2, 5 and 6, number 9 in draw 1.
std::vector<draw> six_draws()
{
    // The special numbers are 3, 5, 3, 3, 5, 4. Special number 5 therefore comes in the same draws
    // as main number 7, and the two give the same series.
    return {
        {2015001, {1, 9, 20, 21, 22, 23}, 3}, {2015002, {2, 7, 8, 20, 21, 22}, 5},
        {2015003, {1, 2, 3, 20, 21, 22}, 3},  {2015004, {4, 5, 6, 20, 21, 22}, 3},
        {2015005, {1, 7, 8, 20, 21, 22}, 5},  {2015006, {2, 3, 8, 20, 21, 22}, 4},
    };
}

// Reduces the points to issue and omission pairs, which can be compared with a literal list in one
// expectation.
std::vector<std::pair<int32_t, int32_t>> pairs_of(const yl_series_t& s)
{
    std::vector<std::pair<int32_t, int32_t>> out;
    for (const yl_point& p : s.points)
        out.emplace_back(p.issue, p.yl);
    return out;
}

TEST(yl_series, points_maxima_and_the_first_page)
{
    t_s_dm s;
    fill_store(s, six_draws());
    s.setrecno(3);
    using pts = std::vector<std::pair<int32_t, int32_t>>;
    // Each hit gives a point with the draws missed before it. If the newest draw is no hit, one
    // more point on it carries the open omission: number 7 misses 1 draw, then 2, then 1 up to
    // draw 6. Number 8 is hit in draw 6, so its last point is that hit with 0. A number never hit
    // gives a single point of 6, and 99, which no draw can hold, is treated the same way.
    const struct {
        int32_t n;
        bool special;
        pts points;
        int32_t max;
    } cases[] = {
        {7, false, {{2015002, 1}, {2015005, 2}, {2015006, 1}}, 2},
        {8, false, {{2015002, 1}, {2015005, 2}, {2015006, 0}}, 2},
        {9, false, {{2015001, 0}, {2015006, 5}}, 5},
        {33, false, {{2015006, 6}}, 6},
        {99, false, {{2015006, 6}}, 6},
        {5, true, {{2015002, 1}, {2015005, 2}, {2015006, 1}}, 2},
        {4, true, {{2015006, 5}}, 5},
    };
    for (const auto& c : cases) {
        const yl_series_t y = c.special ? build_special_yl_series(s, c.n) : build_main_yl_series(s, c.n);
        EXPECT_EQ(pairs_of(y), c.points) << c.n;
        // The maximum counts the open omission too: number 9 has 0 at its only hit and 5 since
        // then.
        EXPECT_EQ(y.max, c.max) << c.n;
        EXPECT_EQ(y.first, 1) << c.n;
    }
    // The series covers the whole store although the cursor stood on record 3, and the cursor is
    // put back.
    EXPECT_EQ(s.recno(), 3);

    t_s_dm empty;
    EXPECT_TRUE(build_main_yl_series(empty, 1).points.empty());

    // A number in every draw: one point a draw, the page on the last 36 of them.
    const struct {
        int draws;
        int32_t first;
    } pages[] = {{36, 1}, {37, 2}, {40, 5}};
    for (const auto& p : pages) {
        // The issue 0 is a filler; the loop below gives each draw its own issue.
        std::vector<draw> d(size_t(p.draws), draw{0, {1, 2, 3, 4, 5, 6}, 1});
        for (int i = 0; i < p.draws; ++i)
            d[size_t(i)].issue = 2016001 + i;
        fill_store(s, d);
        const yl_series_t y = build_main_yl_series(s, 1);
        EXPECT_EQ(int(y.points.size()), p.draws);
        EXPECT_EQ(y.first, p.first) << p.draws;
    }
}

TEST(yl_series, scale_amplitude_and_paging)
{
    // The step is a tenth of the maximum, rounded down, plus one, and the scale has ten steps. The
    // top thus stays above the maximum: 19 gives step 2 and top 20, while 20 already needs step 3
    // and top 30.
    const struct {
        int32_t max, step, top;
    } scales[] = {{0, 1, 10}, {9, 1, 10}, {10, 2, 20}, {19, 2, 20}, {20, 3, 30}, {105, 11, 110}};
    for (const auto& c : scales) {
        EXPECT_EQ(yl_label_step(c.max), c.step) << c.max;
        EXPECT_EQ(10 * yl_label_step(c.max), c.top) << c.max;
    }
    yl_series_t s;
    // The first point has no predecessor, so its amplitude is its own value 4. The others are
    // absolute differences: 9 - 4 = 5, and from 9 down to 2 is 7.
    s.points = {{1, 4}, {2, 9}, {3, 2}};
    const int32_t amplitudes[] = {4, 5, 7};
    for (int32_t i = 1; i <= 3; ++i)
        EXPECT_EQ(yl_amplitude(s, i), amplitudes[i - 1]) << i;

    // A page is 36 points, and moves stop at 1 and at the last point. From 65 the next page would
    // be 101 and is held at 100, so a page may start on the last point and show just that one.
    const struct {
        int32_t first, len, prior_page, next_page, prior_point, next_point;
    } moves[] = {
        {1, 100, 1, 37, 1, 2}, {36, 100, 1, 72, 35, 37}, {37, 100, 1, 73, 36, 38},
        {65, 100, 29, 100, 64, 66}, {100, 100, 64, 100, 99, 100},
    };
    for (const auto& m : moves) {
        EXPECT_EQ(yl_prior_page(m.first), m.prior_page) << m.first;
        EXPECT_EQ(yl_next_page(m.first, m.len), m.next_page) << m.first;
        EXPECT_EQ(yl_prior_point(m.first), m.prior_point) << m.first;
        EXPECT_EQ(yl_next_point(m.first, m.len), m.next_point) << m.first;
    }
}

// These tests drive the real window over the shared store dm. A test fills dm first and then calls
// open; choosing a number rebuilds the window's omission_series, and the hand-off buttons pass
// that series on to the analysis window f_zbpxz.
class series_pages : public testing::Test {
protected:
    void SetUp() override
    {
        standard_pools();
        // The analysis window is a global made once and reused by later tests, so its state
        // carries over from one test to the next.
        if (!f_zbpxz)
            f_zbpxz = new Tf_zbpxz;
        saved_exe_dir_ = exe_dir;
        exe_dir = folder.path() + u'/';
        QDir(folder.path()).mkpath(QStringLiteral("database"));
    }
    void TearDown() override
    {
        // The window is destroyed while dm and exe_dir are still those it was opened with; only
        // then are they reset.
        form.reset();
        dm = t_s_dm();
        exe_dir = saved_exe_dir_;
    }
    void open(int32_t recno)
    {
        // The store must already be filled, since the page change at the end of this method builds
        // the series from it.
        form = std::make_unique<Tf_fxd>();
        form->resize(1280, 800);
        form->show();
        // The page the window opens on may move the cursor; the series starts from where it is.
        dm.setrecno(recno);
        form->pc_redfxd->setCurrentWidget(form->ts_dgqzylzs);
    }
    std::vector<std::pair<int32_t, int32_t>> series() const
    {
        std::vector<std::pair<int32_t, int32_t>> out;
        // Only the first omission_series_count entries belong to the current series. The array is
        // read from 0, whereas omission_series_first counts points from 1.
        for (int32_t i = 0; i < form->omission_series_count; ++i)
            out.emplace_back(form->omission_series[size_t(i)].issue, form->omission_series[size_t(i)].omission);
        return out;
    }

    vztest::temp_folder folder;
    QString saved_exe_dir_;
    std::unique_ptr<Tf_fxd> form;
};

TEST_F(series_pages, the_page_builds_the_chosen_number_and_a_bad_text_rebuilds_nothing)
{
    fill_store(dm, six_draws());
    open(4);
    // The page opens on number 1, which comes in draws 1, 3 and 5.
    EXPECT_EQ(series(), (std::vector<std::pair<int32_t, int32_t>>{{2015001, 0}, {2015003, 1}, {2015005, 1}, {2015006, 1}}));
    vztest::pick(form->cb_dgqzylzs, QStringLiteral("7"));
    EXPECT_EQ(series(), (std::vector<std::pair<int32_t, int32_t>>{{2015002, 1}, {2015005, 2}, {2015006, 1}}));
    EXPECT_EQ(form->omission_series_maximum, 2);
    EXPECT_EQ(form->sb_dgqzylzs_h->minimum(), 1);
    // The bar runs over the points of the series, not over the draws: three points from six draws.
    EXPECT_EQ(form->sb_dgqzylzs_h->maximum(), 3);
    EXPECT_EQ(form->sb_dgqzylzs_h->value(), 1);
    // The largest omission 2 gives a label step of 1 and so a top of 10.
    EXPECT_EQ(form->coord.ymax, 10);
    EXPECT_EQ(dm.recno(), 4);

    // Clearing the log first makes the count below that of the one message the bad text raises.
    vztest::responder().clear();
    vztest::type_and_enter(form->cb_dgqzylzs, QStringLiteral("x"));
    EXPECT_EQ(vztest::responder().log.size(), 1u);
    EXPECT_EQ(series(), (std::vector<std::pair<int32_t, int32_t>>{{2015002, 1}, {2015005, 2}, {2015006, 1}}));
}

TEST_F(series_pages, the_scroll_bar_pages_the_chart_and_the_special_page_pages_by_its_buttons)
{
    std::vector<draw> d;
    // Main number 1 comes in each third draw, 10 to 14 in each draw, and the special number
    // alternates between 1 and 2.
    for (int i = 0; i < 80; ++i)
        d.push_back({2016001 + i, {1 + i % 3, 10, 11, 12, 13, 14}, 1 + i % 2});
    fill_store(dm, d);
    open(80);
    // Number 1 in every third draw from the first: 27 points, the last one the hit in draw 79
    // and one more on draw 80.
    EXPECT_EQ(form->omission_series_count, 28);
    EXPECT_EQ(form->omission_series_first, 1);
    vztest::type_and_enter(form->cb_dgqzylzs, QStringLiteral("10"));
    EXPECT_EQ(form->omission_series_count, 80);
    // With a hit in each draw there are 80 points, and the last page starts at 80 - 35 = 45.
    EXPECT_EQ(form->omission_series_first, 45);
    EXPECT_EQ(form->sb_dgqzylzs_h->value(), 45);
    form->sb_dgqzylzs_h->setValue(3);
    EXPECT_EQ(form->omission_series_first, 3);

    form->ts_fhylzsShow();
    // Special number 1 in the odd draws: 40 hits and the current omission on draw 80.
    EXPECT_EQ(form->omission_series_count, 41);
    // 41 - 35 = 6.
    EXPECT_EQ(form->omission_series_first, 6);
    // The clicks build on each other, starting from point 6: a page back stops at 1, a step back
    // stays there, a step on gives 2, a page on gives 38, the next page stops at the last point
    // 41, and a further step stays there.
    const struct {
        QPushButton* Tf_fxd::*button;
        int32_t first;
    } clicks[] = {{&Tf_fxd::Button19, 1},  {&Tf_fxd::Button21, 1},  {&Tf_fxd::Button43, 2},
                  {&Tf_fxd::Button20, 38}, {&Tf_fxd::Button20, 41}, {&Tf_fxd::Button43, 41}};
    for (const auto& c : clicks) {
        (form.get()->*c.button)->click();
        EXPECT_EQ(form->omission_series_first, c.first) << (form.get()->*c.button)->text().toStdString();
    }
}

TEST_F(series_pages, the_hand_off_shows_the_series_on_the_scratch_store_and_brings_the_history_back)
{
    fill_store(dm, six_draws());
    dm.setfilename(folder.file(QStringLiteral("database/basedata1.rec")));
    ASSERT_TRUE(dm.post());
    // The bytes of the history file are kept to show that the hand-off leaves it untouched on
    // disk.
    QByteArray before;
    platform::read_file(dm.getfilename(), before);
    open(3);
    vztest::pick(form->cb_dgqzylzs, QStringLiteral("7"));
    // The hook runs inside the button's click, while the analysis dialog is open and dm stands on
    // the scratch store. What it sees must be copied out here, as dm is back on the history once
    // the click returns.
    struct {
        QString file, caption;
        std::vector<std::pair<int32_t, int32_t>> points;
        int32_t qzto = 0;
    } seen;
    vztest::responder().modal_hooks.push_back([&](QDialog& dlg) {
        seen.file = dm.getfilename();
        seen.caption = dlg.windowTitle();
        seen.qzto = f_zbpxz->qzto;
        for (int32_t r = 1; r <= dm.recordcount(); ++r)
            seen.points.emplace_back(dm.record(r)[tdrawrec::issue], dm.record(r)[tdrawrec::value]);
        return 1;
    });
    // The click returns only after the dialog has ended, so the checks below on file, record count
    // and cursor see the restored store.
    form->Button42->click();
    EXPECT_EQ(seen.file, scratch_draw_file());
    EXPECT_EQ(seen.caption, QStringLiteral("主区号码7的遗漏"));
    EXPECT_EQ(seen.qzto, 2);
    EXPECT_EQ(seen.points, (std::vector<std::pair<int32_t, int32_t>>{{2015002, 1}, {2015005, 2}, {2015006, 1}}));
    EXPECT_EQ(dm.getfilename(), folder.file(QStringLiteral("database/basedata1.rec")));
    EXPECT_EQ(dm.recordcount(), 6);
    EXPECT_EQ(dm.recno(), 3);
    QByteArray after;
    platform::read_file(dm.getfilename(), after);
    EXPECT_EQ(after, before);
}

TEST_F(series_pages, the_special_hand_off_writes_the_newest_draws_and_zeros_before)
{
    fill_store(dm, six_draws());
    open(2);
    vztest::pick(form->cb_fhylzs, QStringLiteral("5"));
    ASSERT_EQ(form->omission_series_count, 3);
    form->Button44Click();
    // The three points 1, 2, 1 go to the newest three records and the earlier ones get 0. They are
    // placed by their order from the end, not by issue: the point of draw 2 ends up on record 4.
    const int32_t values[] = {0, 0, 0, 1, 2, 1};
    for (int32_t r = 1; r <= 6; ++r)
        EXPECT_EQ(dm.record(r)[tdrawrec::value], values[r - 1]) << r;
    EXPECT_EQ(f_zbpxz->windowTitle(), QStringLiteral("副区号码5的遗漏"));
    EXPECT_EQ(f_zbpxz->qzto, 2);
    // This hand-off leaves the analysis window open, and the window outlives the test, so it is
    // closed here.
    f_zbpxz->close();
}

TEST_F(series_pages, an_empty_history_hands_off_one_zero_point)
{
    if (!f_zbpx)
        f_zbpx = new Tf_zbpx;
    open(0);
    EXPECT_EQ(form->omission_series_count, 0);
    // The start value -1 tells a hook that never ran from one that found an empty store.
    int32_t count = -1;
    tdrawrec only{};
    vztest::responder().modal_hooks.push_back([&](QDialog&) {
        count = dm.recordcount();
        only = dm.record(1);
        return 1;
    });
    form->Button42->click();
    // With no series at all the scratch store still receives one record, with issue 0 and value 0,
    // and the store is empty again after the dialog.
    EXPECT_EQ(count, 1);
    EXPECT_EQ(only[tdrawrec::issue], 0);
    EXPECT_EQ(only[tdrawrec::value], 0);
    EXPECT_EQ(dm.recordcount(), 0);
    // The trend page charts nothing and counts nothing.
    form->pc_redfxd->setCurrentWidget(form->ts_zbzs);
    // The tree starts on the first entry of its first group, so an item is selected even when
    // there is nothing to chart.
    EXPECT_EQ(form->tv_zbzs->currentItem(), form->tv_zbzs->topLevelItem(0)->child(0));
    EXPECT_EQ(form->zbzs_chart->count, 0);
    EXPECT_TRUE(form->m_zbzs_tj->toPlainText().isEmpty());
}

TEST_F(series_pages, screenshot_over_the_real_history)
{
    vztest::load_shared_history(dm);
    open(dm.recordcount());
    // Holds for a series of at least 36 points: the chart opens on the last 36 of them.
    EXPECT_EQ(form->omission_series_first, form->omission_series_count - 35);
    EXPECT_EQ(form->coord.ymax, 10 * yl_label_step(form->omission_series_maximum));
    EXPECT_TRUE(vztest::write_screenshot(QStringLiteral("fxd_omission_series.png"), form->grab().toImage()));
}

} // namespace
