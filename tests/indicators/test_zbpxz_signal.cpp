// The signal page of the analysis window: the K-line series and its range, the signal grid's
// marks, columns and colours, the preset thresholds, and the transfer of the analysed indicator
// to the combination tab's custom-indicator list, with screenshots on the real history.
#include "indicator_fixture.h"

#include "combination/u_zh.h"
#include "core/condition_state.h"
#include "core/evaluation.h"
#include "indicators/u_filter_zbpxz.h"
#include "indicators/u_zbpx.h"
#include "indicators/u_zbpxz.h"
#include "indicators/zbpxz_signal.h"
#include "platform/platform_error.h"
#include "platform/string_grid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>

namespace {

using namespace zbpxz_signal;

// A store of the given analysed values, issues 2010001 on.
t_s_dm store_of(const std::vector<int32_t>& values)
{
    t_s_dm s;
    // The count is set first because the loop writes into existing records. Records count from 1,
    // the vector from 0.
    s.setrecordcount(int32_t(values.size()));
    for (size_t i = 0; i < values.size(); ++i) {
        s.record(int32_t(i) + 1)[tdrawrec::issue] = 2010001 + int32_t(i);
        s.record(int32_t(i) + 1)[tdrawrec::value] = values[i];
    }
    return s;
}

// The same issue numbers that store_of assigns, for the column functions, which take issues and
// series as two vectors of equal length.
std::vector<int32_t> issues_of(size_t n)
{
    std::vector<int32_t> out(n);
    for (size_t i = 0; i < n; ++i)
        out[i] = 2010001 + int32_t(i);
    return out;
}

TEST(kline_rules, EveryTypeOnOneSeries)
{
    // The series holds a return after a gap (3, -7, 3), an immediate repeat (5, 5), a negative
    // value and one above 9, so every type meets its special case.
    const t_s_dm s = store_of({3, -7, 3, 5, 5, 12});
    const struct {
        kline_kind kind;
        // Read only for the remainder type; the other rows pass 0.
        int32_t divisor;
        std::vector<int32_t> want;
    } cases[] = {
        {kline_kind::plain, 0, {3, -7, 3, 5, 5, 12}},
        // The first draw's previous value counts as 0.
        {kline_kind::change, 0, {3, 10, 10, 2, 0, 7}},
        // A value not seen before counts the earlier draws.
        {kline_kind::omission, 0, {0, 1, 1, 3, 0, 5}},
        {kline_kind::omission_change, 0, {0, 1, 0, 2, 3, 5}},
        // Remainders keep the sign of the value.
        {kline_kind::tail, 0, {3, -7, 3, 5, 5, 2}},
        {kline_kind::remainder, 4, {3, -3, 3, 1, 1, 0}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(kline_series(s, c.kind, c.divisor), c.want) << int(c.kind);
}

TEST(kline_rules, OnePassOmissionsMatchTheWalkBackOnTheRealHistory)
{
    t_s_dm s;
    vztest::load_shared_history(s);
    for (int32_t n = 1; n <= s.recordcount(); ++n) {
        // getzb is given no draw number, so the cursor is moved to the draw that is evaluated.
        s.setrecno(n);
        s.record(n)[tdrawrec::value] = getzb(u"z_hz", s);
    }
    // kline_series works through the history once, while omission_at looks back from a single
    // draw. Both must agree on every draw.
    const std::vector<int32_t> om = kline_series(s, kline_kind::omission, 0);
    const std::vector<int32_t> change = kline_series(s, kline_kind::omission_change, 0);
    for (int32_t n = 1; n <= s.recordcount(); ++n) {
        ASSERT_EQ(om[size_t(n - 1)], omission_at(s, n)) << n;
        // The first draw has no predecessor and is compared with 0, the same rule as for the plain
        // change.
        const int32_t before = n > 1 ? omission_at(s, n - 1) : 0;
        ASSERT_EQ(change[size_t(n - 1)], std::abs(omission_at(s, n) - before)) << n;
    }
}

TEST(kline_rules, RangesAndTitles)
{
    // The constant series has equal smallest and largest values, which would give an axis without
    // height. Its range is widened to five above the smallest, here 4..9.
    const std::vector<int32_t> constant{4, 4, 4}, spread{2, -1, 8};
    const struct {
        kline_kind kind;
        const std::vector<int32_t>& series;
        int32_t min, max;
    } cases[] = {
        {kline_kind::change, constant, 4, 9},           {kline_kind::omission, constant, 4, 9},
        {kline_kind::omission_change, constant, 4, 9},  {kline_kind::omission, spread, -1, 8},
        {kline_kind::tail, spread, 0, 9},               {kline_kind::remainder, spread, 0, 6},
        {kline_kind::plain, constant, 1, 33},
    };
    for (const auto& c : cases) {
        // The last three arguments are the divisor 7 and the indicator's own range 1..33. The tail
        // always gets 0..9, the remainder 0 to divisor minus one, and the plain type the
        // indicator's range whatever the series holds. The other types follow the data, as in
        // -1..8.
        const kline_bounds b = kline_range(c.series, c.kind, 7, 1, 33);
        EXPECT_EQ(b.min, c.min) << int(c.kind);
        EXPECT_EQ(b.max, c.max) << int(c.kind);
    }
    // The divisor text enters the title only for the remainder type.
    EXPECT_EQ(kline_title(QStringLiteral("和值"), kline_kind::remainder, QStringLiteral("7")),
              QStringLiteral("和值除7余数图"));
    EXPECT_EQ(kline_title(QStringLiteral("和值"), kline_kind::omission_change, QString()),
              QStringLiteral("和值遗漏振幅图"));
}

TEST(signal_rules, MarksStackInColumnsOfFive)
{
    // Seven equal values: all 降 (O); five, then two in a column opened by the sixth draw.
    std::vector<signal_column> cols = signal_columns(issues_of(7), std::vector<int32_t>(7, 3), signal_kind::updown, 0);
    // Entry 0 holds no draws, so an index here equals the column in the grid. Seven marks fill
    // entry 1 and put two into entry 2.
    ASSERT_EQ(cols.size(), 3u);
    EXPECT_EQ(cols[1].issue, 2010001);
    // A mark is 1 for O, 2 for X and 0 for an empty cell. The first draw has nothing before it and
    // counts as O.
    EXPECT_EQ(cols[1].marks, (std::array<uint8_t, 5>{1, 1, 1, 1, 1}));
    // A column carries the issue of its first draw, here the sixth.
    EXPECT_EQ(cols[2].issue, 2010006);
    EXPECT_EQ(cols[2].marks, (std::array<uint8_t, 5>{1, 1, 0, 0, 0}));

    // Alternating marks: one per column.
    cols = signal_columns(issues_of(4), {5, 6, 5, 6}, signal_kind::updown, 0);
    // Each change of mark opens a new column even though the old one has room, so four marks need
    // four columns besides entry 0.
    ASSERT_EQ(cols.size(), 5u);
    for (size_t c = 1; c <= 4; ++c) {
        EXPECT_EQ(cols[c].issue, 2010000 + int32_t(c));
        EXPECT_EQ(cols[c].marks[0], c % 2 ? 1 : 2);
        EXPECT_EQ(cols[c].marks[1], 0);
    }

    // 奇偶 with an even first value leaves column 1 empty.
    cols = signal_columns(issues_of(2), {4, 7}, signal_kind::odd_even, 0);
    ASSERT_EQ(cols.size(), 4u);
    // Issue 0 tells an empty column from one that holds draws.
    EXPECT_EQ(cols[1].issue, 0);
    EXPECT_EQ(cols[1].marks[0], 0);
    EXPECT_EQ(cols[2].marks[0], 2);
    EXPECT_EQ(cols[3].marks[0], 1);
}

TEST(signal_rules, MarkOfEachType)
{
    // The limits lie in the equal and odd cases. An unchanged value is 降 and so O, a value equal
    // to the threshold is 大, 1 counts as prime, and -3 is not odd because its remainder by 2 is
    // -1, not 1.
    const struct {
        signal_kind kind;
        int32_t k, previous, threshold;
        bool o;
    } cases[] = {
        {signal_kind::updown, 4, 4, 0, true},     {signal_kind::updown, 5, 4, 0, false},
        {signal_kind::odd_even, 3, 0, 0, true},   {signal_kind::odd_even, -3, 0, 0, false},
        {signal_kind::prime, 1, 0, 0, true},      {signal_kind::prime, 0, 0, 0, false},
        {signal_kind::prime, 9, 0, 0, false},     {signal_kind::big_small, 9, 0, 9, true},
        {signal_kind::big_small, 8, 0, 9, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(is_o(c.kind, c.k, c.previous, c.threshold), c.o) << int(c.kind) << " " << c.k;

    const QString words = QStringLiteral("文字表示");
    const QString texts[4][2] = {{QStringLiteral("降"), QStringLiteral("升")}, {QStringLiteral("奇"), QStringLiteral("偶")}, {QStringLiteral("质"), QStringLiteral("合")}, {QStringLiteral("大"), QStringLiteral("小")}};
    // The cast takes the rows in the order of signal_kind, so the table above must follow that
    // enumeration. The first text of each row belongs to O.
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(mark_text(signal_kind(k), true, words), texts[k][0]);
        EXPECT_EQ(mark_text(signal_kind(k), false, words), texts[k][1]);
        // The colour is chosen from the text alone, so the O words must be recognised as red just
        // as the letter O is.
        EXPECT_TRUE(is_red_text(texts[k][0]));
        EXPECT_FALSE(is_red_text(texts[k][1]));
    }
    EXPECT_EQ(mark_text(signal_kind::prime, true, QStringLiteral("符号表示")), QStringLiteral("O"));
    EXPECT_EQ(mark_text(signal_kind::prime, false, QStringLiteral("符号表示")), QStringLiteral("X"));
    // An unknown representation gives an empty text rather than falling back to symbols or words.
    EXPECT_EQ(mark_text(signal_kind::prime, false, QStringLiteral("其他")), QString());
    EXPECT_TRUE(is_red_text(QStringLiteral("O")));
    EXPECT_FALSE(is_red_text(QStringLiteral("X")));
}

TEST(transfer_rules, WrappingTestsAndRanges)
{
    const QString e = QStringLiteral("z_hz");
    EXPECT_EQ(wrap_expression(e, kline_kind::plain, QString()), e);
    EXPECT_EQ(wrap_expression(e, kline_kind::change, QString()), QStringLiteral("getzf(z_hz)"));
    EXPECT_EQ(wrap_expression(e, kline_kind::omission, QString()), QStringLiteral("getylz(z_hz)"));
    EXPECT_EQ(wrap_expression(e, kline_kind::omission_change, QString()), QStringLiteral("getylzzf(z_hz)"));
    EXPECT_EQ(wrap_expression(e, kline_kind::tail, QString()), QStringLiteral("z_hz%10"));
    // Blanks around the divisor are trimmed before it goes into the expression.
    EXPECT_EQ(wrap_expression(e, kline_kind::remainder, QStringLiteral(" 7 ")), QStringLiteral("z_hz%7"));

    // The side of each test defaults to the first choice: up needs only its test switched on,
    // while the others also clear up, odd or prime.
    value_tests up, down, even, composite;
    up.updown = down.updown = true;
    down.up = false;
    even.odd_even = true;
    even.odd = false;
    composite.prime_test = true;
    composite.prime = false;
    // The third argument is the last draw's value. Up keeps what is strictly above 5, and down
    // keeps 5 itself, matching the mark for an unchanged value.
    EXPECT_EQ(kept_values(0, 9, 5, up), (std::vector<int32_t>{6, 7, 8, 9}));
    EXPECT_EQ(kept_values(0, 9, 5, down), (std::vector<int32_t>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(kept_values(-3, 4, 5, even), (std::vector<int32_t>{-3, -2, -1, 0, 2, 4}));  // -3 % 2 is -1
    // The rule that 1 counts as prime holds here too, so 1 is dropped from the composites while 0
    // is kept.
    EXPECT_EQ(kept_values(0, 6, 5, composite), (std::vector<int32_t>{0, 4, 6}));
    EXPECT_EQ(kept_values(7, 7, 5, up), (std::vector<int32_t>{7}));
    // The only value in the range fails the test, and the result is an empty list, not an error.
    EXPECT_EQ(kept_values(7, 7, 5, down), (std::vector<int32_t>{}));

    // An odd number gets one added after the division: 17 div 2 is 8, which gives 9. An even
    // number is simply halved.
    EXPECT_EQ(half_up(17), 9);
    EXPECT_EQ(half_up(16), 8);
    EXPECT_EQ(half_up(-3), 0);  // -3 div 2 is -1, plus 1

    int32_t lo = 0, hi = 0;
    // read_range returns the message to show, or an empty string once it has filled lo and hi. A
    // blank text counts as empty.
    EXPECT_EQ(read_range(QStringLiteral(" "), QStringLiteral("9"), lo, hi), QStringLiteral("取值范围不能为空"));
    EXPECT_EQ(read_range(QStringLiteral("9"), QStringLiteral("3"), lo, hi), QStringLiteral("取值最小值不能大于最大值"));
    // From -20 to 1980 there are exactly 2001 values, the most that is accepted.
    EXPECT_TRUE(read_range(QStringLiteral(" -20 "), QStringLiteral("1980"), lo, hi).isEmpty());
    EXPECT_EQ(lo, -20);
    EXPECT_EQ(hi, 1980);
    // The limit applies to how many values the range holds, not to their size: 10000 to 12000 is
    // again 2001 values.
    EXPECT_TRUE(read_range(QStringLiteral("10000"), QStringLiteral("12000"), lo, hi).isEmpty());
    // One value more, 2002 in all, is refused.
    EXPECT_FALSE(read_range(QStringLiteral("0"), QStringLiteral("2001"), lo, hi).isEmpty());
    EXPECT_TRUE(read_range(QStringLiteral("0"), QStringLiteral("2000"), lo, hi).isEmpty());
    // A text that is no number is reported by an exception instead of a returned message, so a
    // caller has to handle both ways.
    EXPECT_THROW(read_range(QStringLiteral("1a"), QStringLiteral("3"), lo, hi), platform::platform_error);
}

// ---- the page in the window ----

class signal_page : public indtest::started_program {
protected:
    void SetUp() override
    {
        started_program::SetUp();
        // The list of custom indicators and its list box are global and would carry entries from
        // one test into the next. The base set-up comes first because f_zh is used right after it.
        selfzb.count = 0;
        f_zh->lb_selfzb->clear();
    }
    void TearDown() override
    {
        // Emptied before the base tears down, since a test may leave entries or stop early with
        // the count still raised.
        selfzb.count = 0;
        started_program::TearDown();
    }
    static void open_values(const std::vector<int32_t>& values, int32_t lo, int32_t hi, const QString& code = {},
                            const QString& formula = {})
    {
        use_draws(int(values.size()));
        for (size_t i = 0; i < values.size(); ++i)
            dm.record(int32_t(i) + 1)[tdrawrec::value] = values[i];
        // The code and the formula decide whether the indicator can be transferred to the filter.
        // Tests that only look at the chart leave both empty.
        open_zbpxz(lo, hi, QStringLiteral("测试"), code, formula, zbpxz_showing::docked);
    }
    static void open_real()
    {
        // The loop leaves the cursor on the newest draw, so the window opens there.
        for (int32_t n = 1; n <= dm.recordcount(); ++n) {
            dm.setrecno(n);
            dm.record(n)[tdrawrec::value] = getzb(u"z_hz", dm);
        }
        open_zbpxz(21, 183, QStringLiteral("主区和值"), QStringLiteral("z_hz"), QString(), zbpxz_showing::docked);
    }
    static void click(QAbstractButton* b) { QTest::mouseClick(b, Qt::LeftButton); }
    static void choose(QComboBox* c, const QString& text)
    {
        const int i = c->findText(text);
        ASSERT_GE(i, 0) << qPrintable(text);
        c->setCurrentIndex(i);
        // Raised by hand because Qt emits activated only for a choice by the user, not for
        // setCurrentIndex.
        Q_EMIT c->activated(i);
    }
    static QString threshold() { return f_zbpxz->cb_ftc_dxd->currentText(); }
    static QStringList grid_row(int row)
    {
        QStringList out;
        // Column 0 is the fixed one and is skipped. Row 0 gives the issues at the heads, rows 1 to
        // 5 the marks.
        for (int c = 1; c < f_zbpxz->sg_ftc_signal->col_count(); ++c)
            out << f_zbpxz->sg_ftc_signal->cell(c, row);
        return out;
    }
    // The filter dialog answered: `fill` sets it up, then 确定 (or 取消); the range edits as shown
    // go to `proposed`.
    static void answer_filter(std::function<void(Tf_filter_zbpxz&)> fill, bool ok = true, QStringList* proposed = nullptr)
    {
        // The hook runs later, when a click opens the dialog, so it captures by value. `proposed`
        // is kept as a pointer, and its list must still exist at that time.
        vztest::responder().modal_hooks.push_back([=](QDialog& d) {
            EXPECT_EQ(&d, f_filter_zbpxz);
            auto& f = static_cast<Tf_filter_zbpxz&>(d);
            // Read before `fill` runs, since `fill` may overwrite the proposed range.
            if (proposed)
                *proposed = {f.me_qzfwfrom->text(), f.me_qzfwto->text()};
            if (fill)
                fill(f);
            // Clicking the real button runs the dialog's own handler, and the result it sets is
            // handed back as the outcome of the modal call.
            click(ok ? f.b_ok : f.b_cancel);
            return f.result();
        });
    }
};

TEST_F(signal_page, PresetThresholdsOfEveryKlineType)
{
    open_values({1, 5, 9, 16, 3, 3}, 1, 16);
    EXPECT_EQ(f_zbpxz->pc_zbpxz->currentIndex(), Tf_zbpxz::pg_ftc);
    EXPECT_EQ(threshold(), QStringLiteral("9"));  // half of 17 rounded up
    // The divisor box works only with the remainder type and the threshold box only with the 大小
    // marks. At opening neither is chosen.
    EXPECT_FALSE(f_zbpxz->cb_ftc_ysd->isEnabled());
    EXPECT_FALSE(f_zbpxz->cb_ftc_dxd->isEnabled());

    // The tail's threshold 5 is half of 9 rounded up, while both omission types get 20 however
    // short the series is. The last row uses divisor 2, so only the draw with 16 gives 0.
    const struct {
        QRadioButton* button;
        const char* threshold;
        std::vector<int32_t> value2;
    } cases[] = {
        {f_zbpxz->rb_ftc_zfd, "8", {1, 4, 4, 7, 13, 0}},
        {f_zbpxz->rb_ftc_yld, "20", {0, 1, 2, 3, 4, 0}},
        {f_zbpxz->rb_ftc_ylzfd, "20", {0, 1, 1, 1, 1, 4}},
        {f_zbpxz->rb_ftc_wsd, "5", {1, 5, 9, 6, 3, 3}},
        {f_zbpxz->rb_ftc_ysd, "1", {1, 1, 1, 0, 1, 1}},
    };
    // The remainder button comes last, which leaves its divisor box enabled for the checks after
    // the loop.
    for (const auto& c : cases) {
        click(c.button);
        EXPECT_EQ(threshold(), QString::fromLatin1(c.threshold)) << qPrintable(c.button->objectName());
        std::vector<int32_t> got;
        // The page writes the charted series into value2 and leaves value alone, so each type
        // starts again from the same draws.
        for (int32_t n = 1; n <= dm.recordcount(); ++n)
            got.push_back(dm.record(n)[tdrawrec::value2]);
        EXPECT_EQ(got, c.value2) << qPrintable(c.button->objectName());
    }
    EXPECT_TRUE(f_zbpxz->cb_ftc_ysd->isEnabled());
    choose(f_zbpxz->cb_ftc_ysd, QStringLiteral("7"));
    // Remainders by 7 run from 0 to 6, and half of 6 is 3.
    EXPECT_EQ(threshold(), QStringLiteral("3"));
    EXPECT_EQ(f_zbpxz->kline_min, 0);
    EXPECT_EQ(f_zbpxz->kline_max, 6);
    // The fourth draw holds 16, and 16 % 7 is 2.
    EXPECT_EQ(dm.record(4)[tdrawrec::value2], 2);
    // Going back to the plain type must restore the indicator's own range and threshold, not keep
    // those of the remainder.
    click(f_zbpxz->rb_ftc_cgd);
    EXPECT_EQ(threshold(), QStringLiteral("9"));
    EXPECT_EQ(f_zbpxz->kline_min, 1);
    EXPECT_EQ(f_zbpxz->kline_max, 16);
    EXPECT_FALSE(f_zbpxz->cb_ftc_ysd->isEnabled());

    // A new opening after 遗漏图 and 奇偶图 charts the plain series with 升降 marks again; the
    // representation stays.
    click(f_zbpxz->rb_ftc_yld);
    click(f_zbpxz->rb_ftc_jod);
    choose(f_zbpxz->cb_ftc_showstyle, QStringLiteral("文字表示"));
    open_values({2, 4, 6}, 0, 6);
    EXPECT_TRUE(f_zbpxz->rb_ftc_cgd->isChecked());
    EXPECT_TRUE(f_zbpxz->rb_ftc_sjd->isChecked());
    // The new range 0..6 gives 3. The fixed 20 of the omission type would show that the old type
    // had survived.
    EXPECT_EQ(threshold(), QStringLiteral("3"));
    EXPECT_EQ(dm.record(3)[tdrawrec::value2], 6);
    // The first draw is always 降 and takes column 1, so the rise from 2 to 4 opens column 2.
    EXPECT_EQ(f_zbpxz->sg_ftc_signal->cell(2, 1), QStringLiteral("升"));
}

TEST_F(signal_page, GridTextsRepresentationsAndCursor)
{
    // 常规图 and 升降图: O O X O O O O O O (seven O from the fourth draw: five and two).
    open_values({5, 5, 8, 2, 2, 2, 2, 2, 2, 2}, 0, 9);
    const int32_t cursor = dm.recno();
    // The seven O from the fourth draw need two columns, so the last one is headed by the ninth
    // draw.
    EXPECT_EQ(grid_row(0), (QStringList{"2010001", "2010003", "2010004", "2010009"}));
    EXPECT_EQ(grid_row(1), (QStringList{"O", "X", "O", "O"}));
    EXPECT_EQ(grid_row(2), (QStringList{"O", "", "O", "O"}));
    // Only a column with five marks reaches row 5.
    EXPECT_EQ(grid_row(5), (QStringList{"", "", "O", ""}));
    // The selection stands on the newest column, so the latest marks are in view.
    EXPECT_EQ(f_zbpxz->sg_ftc_signal->col(), 4);
    EXPECT_EQ(f_zbpxz->sg_ftc_signal->row(), 1);
    EXPECT_EQ(dm.recno(), cursor);

    choose(f_zbpxz->cb_ftc_showstyle, QStringLiteral("文字表示"));
    EXPECT_EQ(grid_row(1), (QStringList{"降", "升", "降", "降"}));

    // 大小图 at threshold 5: 5 is 大.
    click(f_zbpxz->rb_ftc_dxd);
    EXPECT_TRUE(f_zbpxz->cb_ftc_dxd->isEnabled());
    choose(f_zbpxz->cb_ftc_dxd, QStringLiteral("5"));
    // The draws 5, 5 and 8 are all 大 and share a column. The seven 2s are 小 and break after five.
    EXPECT_EQ(grid_row(1), (QStringList{"大", "小", "小"}));
    EXPECT_EQ(grid_row(2), (QStringList{"大", "小", "小"}));
    click(f_zbpxz->rb_ftc_zhd);
    EXPECT_FALSE(f_zbpxz->cb_ftc_dxd->isEnabled());
    // 5 and 2 are prime and 8 is not, so the columns break at the same draws as under 升降.
    EXPECT_EQ(grid_row(1), (QStringList{"质", "合", "质", "质"}));
    // 奇偶图 with an odd first value: column 1 holds 奇 奇, then five and three 偶.
    click(f_zbpxz->rb_ftc_jod);
    EXPECT_EQ(grid_row(1), (QStringList{"奇", "偶", "偶"}));
    EXPECT_EQ(grid_row(5), (QStringList{"", "偶", ""}));

    // The bar moves the cursor; a position outside the draws leaves it.
    f_zbpxz->sb_ftc_kxd->setValue(3);
    EXPECT_EQ(dm.recno(), 3);
    EXPECT_EQ(f_zbpxz->sb_ftc_kxd->maximum(), 10);
    f_zbpxz->sb_ftc_kxd->setValue(0);
    EXPECT_EQ(dm.recno(), 3);
}

TEST_F(signal_page, CellColours)
{
    open_values({5, 5, 8}, 0, 9);
    platform::string_grid& g = *f_zbpxz->sg_ftc_signal;
    // Calls the grid's drawing handler on a small canvas of its own, so one cell can be examined
    // without showing the grid. The handler is given the grid's font, as it would have in use.
    const auto paint = [&](int col, int row) {
        auto c = std::make_unique<platform::canvas>(60, 24);
        c->font = g.cell_font();
        f_zbpxz->sg_ftc_signalDrawCell(*c, col, row, QRect(0, 0, 60, 24));
        return c;
    };
    const auto count = [](const platform::canvas& c, QColor colour) {
        int n = 0;
        for (int y = 0; y < c.height(); ++y)
            for (int x = 0; x < c.width(); ++x)
                n += c.pixel(x, y) == colour;
        return n;
    };
    const QColor green(148, 226, 197);
    // With 5, 5, 8 column 1 holds O and column 2 holds X. The other two cells are a heading with
    // its issue and a cell of the fixed column.
    auto o = paint(1, 1), x = paint(2, 1), head = paint(1, 0), fixed = paint(0, 3);
    EXPECT_GT(count(*o, Qt::red), 0);
    EXPECT_EQ(count(*o, Qt::blue), 0);
    EXPECT_GT(count(*x, Qt::blue), 0);
    EXPECT_EQ(count(*x, Qt::red), 0);
    // The cell has 60 * 24 = 1440 pixels. The issue text covers part of the green, so only a lower
    // limit is asked for.
    EXPECT_GT(count(*head, green), 600);
    EXPECT_GT(count(*head, Qt::black), 0);
    // This fixed cell has no text, so every pixel must be green.
    EXPECT_EQ(count(*fixed, green), 60 * 24);
}

TEST_F(signal_page, TransferKeepsTheChosenValuesAndHandsThemToTheCombinationTab)
{
    // 尾数图 of the last draw's value 25 is 5: 升 keeps 6..9 of the proposed 0..9.
    open_values({13, 7, 25}, 0, 40, QStringLiteral("z_hz"));
    // The cursor stands on the draw with 7 while the tests must use the last draw's value. Taking
    // 7 would keep only 8 and 9 under 升.
    dm.setrecno(2);
    click(f_zbpxz->rb_ftc_wsd);
    QStringList proposed;
    answer_filter(
        [](Tf_filter_zbpxz& f) {
            // The choice between up and down is enabled only once its test is ticked.
            EXPECT_FALSE(f.rb_up->isEnabled());
            f.cb_updown->setChecked(true);
            EXPECT_TRUE(f.rb_up->isEnabled());
            f.cb_rc->setChecked(true);
        },
        true, &proposed);
    // Set to the opposite of what a transfer leaves behind, so the checks below prove that it
    // ticks the box and clears the edit.
    f_zh->cb_selfzb->setChecked(false);
    f_zh->e_selfzb->setText(QStringLiteral("old"));
    click(f_zbpxz->b_ftc_filter);
    EXPECT_EQ(proposed, (QStringList{"0", "9"}));
    ASSERT_EQ(selfzb.count, 1);
    // Nodes count from 1, as do the positions in their value list.
    const tselfzbnode& node = selfzb.nodes[1];
    EXPECT_EQ(node.gs, QStringLiteral("z_hz%10"));
    EXPECT_EQ(node.rc, 1);
    ASSERT_EQ(node.qz->count(), 4);
    EXPECT_EQ(node.qz->get(1), 6);
    EXPECT_EQ(node.qz->get(4), 9);
    ASSERT_EQ(f_zh->lb_selfzb->count(), 1);
    EXPECT_EQ(f_zh->lb_selfzb->item(0)->text(), QStringLiteral("z_hz%10  容错  取值: 6  7  8  9  "));
    EXPECT_TRUE(f_zh->cb_selfzb->isChecked());
    EXPECT_TRUE(f_zh->e_selfzb->text().isEmpty());
    EXPECT_EQ(vztest::responder().last_text(),
              QStringLiteral("过滤设置成功。该项过滤设置是在超强组号的自定义指标中实现的，可在超强组号的自定义指标的列表框中查"
                             "看。"));
    // The transfer reads the last draw but must leave the cursor where it was.
    EXPECT_EQ(dm.recno(), 2);

    // The next showing starts without tests; 降 with 奇数 keeps 1, 3, 5 and no tolerance. Nothing
    // kept still appends, its line ending in "取值: ".
    answer_filter([](Tf_filter_zbpxz& f) {
        // The boxes ticked for the first transfer must be clear again, or its tests would silently
        // apply to this one.
        EXPECT_FALSE(f.cb_updown->isChecked());
        EXPECT_FALSE(f.cb_rc->isChecked());
        EXPECT_TRUE(f.rb_up->isChecked());
        f.cb_updown->setChecked(true);
        f.rb_down->setChecked(true);
        f.cb_jo->setChecked(true);
    });
    click(f_zbpxz->b_ftc_filter);
    answer_filter([](Tf_filter_zbpxz& f) {
        f.me_qzfwfrom->setText(QStringLiteral("8"));
        f.me_qzfwto->setText(QStringLiteral("8"));
        f.cb_updown->setChecked(true);
    });
    click(f_zbpxz->b_ftc_filter);
    ASSERT_EQ(selfzb.count, 3);
    EXPECT_EQ(f_zh->lb_selfzb->item(1)->text(), QStringLiteral("z_hz%10  取值: 1  3  5  "));
    EXPECT_EQ(f_zh->lb_selfzb->item(2)->text(), QStringLiteral("z_hz%10  取值: "));
    EXPECT_EQ(selfzb.nodes[3].qz->count(), 0);

    // 除7 wraps "%7" and proposes 0..6.
    click(f_zbpxz->rb_ftc_ysd);
    choose(f_zbpxz->cb_ftc_ysd, QStringLiteral("7"));
    // An empty `fill` confirms the dialog as proposed. With no test ticked all seven values 0..6
    // are kept.
    answer_filter({}, true, &proposed);
    click(f_zbpxz->b_ftc_filter);
    EXPECT_EQ(proposed, (QStringList{"0", "6"}));
    EXPECT_EQ(selfzb.nodes[4].gs, QStringLiteral("z_hz%7"));
    EXPECT_EQ(selfzb.nodes[4].qz->count(), 7);
}

TEST_F(signal_page, TransferRefusals)
{
    open_values({13, 7, 25}, 0, 40, QStringLiteral("z_hz"));
    auto& log = vztest::responder().log;
    const struct {
        const char* from;
        const char* to;
        QString message;
    } bad_ranges[] = {
        {"", "9", QStringLiteral("取值范围不能为空")},
        {"9", "3", QStringLiteral("取值最小值不能大于最大值")},
        {"0", "5000", QStringLiteral("取值范围最多包含2001个值，请缩小取值范围")},
    };
    // Each refusal comes after the dialog was confirmed, and none may leave a node behind, so the
    // count is checked in every round.
    for (const auto& r : bad_ranges) {
        answer_filter([r](Tf_filter_zbpxz& f) {
            f.me_qzfwfrom->setText(QString::fromLatin1(r.from));
            f.me_qzfwto->setText(QString::fromLatin1(r.to));
        });
        click(f_zbpxz->b_ftc_filter);
        EXPECT_EQ(vztest::responder().last_text(), r.message);
        EXPECT_EQ(selfzb.count, 0);
    }
    // A text that is no number: the platform's conversion message.
    answer_filter([](Tf_filter_zbpxz& f) { f.me_qzfwfrom->setText(QStringLiteral("+")); });
    // The wording belongs to the platform, so only the number of messages is compared: exactly one
    // more.
    const size_t before = log.size();
    click(f_zbpxz->b_ftc_filter);
    EXPECT_EQ(log.size(), before + 1);
    EXPECT_EQ(selfzb.count, 0);

    // Cancel: nothing appended, nothing said.
    answer_filter({}, false);
    // The last text would still be the one from the refusal before, so silence is shown by an
    // unchanged log size.
    const size_t shown = log.size();
    click(f_zbpxz->b_ftc_filter);
    EXPECT_EQ(log.size(), shown);
    EXPECT_EQ(selfzb.count, 0);

    // A full list refuses with its own message.
    selfzb.count = tselfzb::capacity;
    answer_filter({});
    click(f_zbpxz->b_ftc_filter);
    EXPECT_EQ(selfzb.count, tselfzb::capacity);
    EXPECT_EQ(f_zh->lb_selfzb->count(), 0);
    selfzb.count = 0;

    // No code and no formula, or a formula the evaluator rejects: the dialog never opens.
    for (const QString& formula : {QString(), QStringLiteral("z_hz+(")}) {
        open_values({13, 7, 25}, 0, 40, QString(), formula);
        click(f_zbpxz->b_ftc_filter);
        EXPECT_EQ(vztest::responder().last_text(), QStringLiteral("该指标不能转至过滤"));
        // The hooks queued earlier must all have been used up, and none is queued for this click
        // because no dialog may open.
        EXPECT_TRUE(vztest::responder().modal_hooks.empty());
        // Keeps a leftover hook of a failed round from answering a dialog in the next.
        vztest::responder().modal_hooks.clear();
        EXPECT_EQ(selfzb.count, 0);
    }
}

TEST_F(signal_page, RealHistoryScreenshots)
{
    f_main->resize(1280, 800);
    open_real();
    const int32_t n = dm.recordcount();
    // Half of 21 + 183 = 204.
    EXPECT_EQ(threshold(), QStringLiteral("102"));
    EXPECT_EQ(f_zbpxz->kline_min, 21);
    EXPECT_EQ(f_zbpxz->kline_max, 183);
    EXPECT_EQ(dm.record(n)[tdrawrec::value2], dm.record(n)[tdrawrec::value]);
    EXPECT_EQ(f_zbpxz->sb_ftc_kxd->value(), dm.recno());
    int marks = 0;
    // Every draw puts exactly one mark into the grid, so the filled cells of rows 1 to 5 add up to
    // the number of draws.
    for (int c = 1; c < f_zbpxz->sg_ftc_signal->col_count(); ++c)
        for (int r = 1; r <= 5; ++r)
            marks += !f_zbpxz->sg_ftc_signal->cell(c, r).isEmpty();
    EXPECT_EQ(marks, n);
    indtest::screenshot(f_main, QStringLiteral("zbpxz_signal_symbols"));
    choose(f_zbpxz->cb_ftc_showstyle, QStringLiteral("文字表示"));
    indtest::screenshot(f_main, QStringLiteral("zbpxz_signal_words"));
    // The representation outlives a new opening of the window, so it is put back for whatever runs
    // next.
    choose(f_zbpxz->cb_ftc_showstyle, QStringLiteral("符号表示"));

    vztest::responder().modal_hooks.push_back([](QDialog& d) {
        auto& f = static_cast<Tf_filter_zbpxz&>(d);
        f.cb_jo->setChecked(true);
        // The hook takes the place of the modal loop, so the dialog has to be shown here before it
        // can be pictured.
        d.show();
        indtest::screenshot(&d, QStringLiteral("zbpxz_filter_dialog"));
        return int(QDialog::Rejected);
    });
    click(f_zbpxz->b_ftc_filter);
    // The hook showed the dialog itself and returned without clicking a button, so it is hidden by
    // hand.
    f_filter_zbpxz->hide();
}

} // namespace
