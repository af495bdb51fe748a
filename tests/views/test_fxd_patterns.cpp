// The trend window's pattern pages driven headless: the pattern code of the trend page's
// choices, the class-name memo, the two charts from the cursor on, the pattern table with its
// colours, the mirrored indicator edits, and screenshots over the real history.
#include "core/evaluation.h"
#include "core/pattern_tables.h"
#include "indicators/u_zbpx.h"
#include "pattern_fixture.h"
#include "platform/image_view.h"
#include "platform/string_grid.h"
#include "views/pattern_rules.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>

using namespace pattest;

namespace {

// The parts are the number of indicators, their formulas separated by bars, and the kind after the
// last colon. The trend page builds this one from its initial choices, so several tests use it
// without setting a field.
const QString default_code = QStringLiteral("c_3zbzh:z_num1%10|z_num2%10|z_num3%10:0");

// Three draws whose default pattern values at the last one are known: z_num1..3 % 10 give
// 0 0 1, then 1 2 3, then 2 5 0.
std::vector<fxdtest::draw> known_draws()
{
    return {{2012001, {10, 20, 21, 25, 30, 33}, 3},
            {2012002, {1, 2, 3, 4, 5, 6}, 7},
            {2012003, {2, 5, 10, 17, 23, 33}, 8}};
}

// The position of a name in the table is the kind number that ends up in the pattern code, so the
// order of the names matters. The loop over pattern_named_kinds indexes this table and must not go
// past its 14 entries.
QRadioButton* kind_radio(int k)
{
    static const char* const names[] = {"rb_dxjo",   "rb_zxjo",    "rb_dxzh",    "rb_zxzh", "rb_wddxdx",
                                        "rb_wdzxdx", "rb_wddxdzx", "rb_wdzxdzx", "rb_dx012", "rb_zx012",
                                        "rb_dxfgz",  "rb_zxfgz",   "rb_dxlgc",   "rb_zxlgc"};
    return vztest::named_child<QRadioButton>(f_fxd, QString::fromLatin1(names[k]));
}

// Draw n of a grid's canvas row of text: the pixels of exactly `colour` inside character j's box
// of the name in cell (col, row).
int char_pixels(platform::string_grid& g, const QImage& img, int col, int row, int j, const QColor& colour)
{
    const QRect cell = g.cell_rect(col, row);
    // A one-pixel canvas serves only to measure text. It needs the font of the cell, or the boxes
    // computed below would drift away from the characters drawn.
    platform::canvas m(1, 1);
    m.font = g.cell_font();
    const QString text = g.cell(col, row);
    // The pattern names consist of full-width characters, so the width of one of them is the step
    // from each character to the next.
    const int step = m.text_width(QStringLiteral("邻"));
    // The text is centred in the cell. With a cell 100 wide and three characters of 16, it starts
    // at (100 - 48) / 2 = 26, and character 2 starts at 26 + 32 = 58.
    const int x0 = cell.left() + (cell.width() - m.text_width(text)) / 2 + j * step;
    int n = 0;
    // Only exact matches count. Pixels blended with the background at the edges of a stroke are
    // left out, so callers ask for a handful of pixels and not for a full shape.
    for (int y = cell.top() + 2; y < cell.bottom(); ++y)
        for (int x = x0; x < x0 + step; ++x)
            n += img.pixelColor(x, y) == colour ? 1 : 0;
    return n;
}

class patterns : public program {};

// ---- codes ----

TEST_F(patterns, trend_page_builds_its_code_from_the_choices)
{
    start(records(fxdtest::plain_draws(20)));
    Tf_fxd& f = fxd();
    EXPECT_EQ(f.build_zbzh_code(), default_code);

    // The named kinds have the numbers from 0 up, one for each radio button. The list of further
    // kinds below carries on at 14.
    for (int k = 0; k < pattern_named_kinds; ++k) {
        kind_radio(k)->click();
        EXPECT_EQ(f.build_zbzh_code(), QStringLiteral("c_3zbzh:z_num1%10|z_num2%10|z_num3%10:%1").arg(k)) << k;
    }
    f.rb_morezhzb->click();
    ASSERT_TRUE(f.cb_morezhzb->isEnabled());
    for (int i = 0; i < f.cb_morezhzb->count(); ++i) {
        f.cb_morezhzb->setCurrentIndex(i);
        EXPECT_EQ(f.build_zbzh_code(), QStringLiteral("c_3zbzh:z_num1%10|z_num2%10|z_num3%10:%1").arg(14 + i)) << i;
    }
    // With 17 items the kinds of the list run from 14 to 14 + 16 = 30.
    EXPECT_EQ(f.cb_morezhzb->count(), 17);

    // Blanks around a text go; what is left goes in unchecked.
    f.rb_dxjo->click();
    f.e_zbzhxt_zb1->setText(QStringLiteral("  z_num4 "));
    f.e_zbzhxt_zb3->setText(QStringLiteral("1+abc"));
    // With two indicators the third field drops out of the code altogether, so its text "1+abc"
    // does not appear in it.
    f.rb_zbzhxt_2->click();
    EXPECT_EQ(f.build_zbzh_code(), QStringLiteral("c_2zbzh:z_num4|z_num2%10:0"));

    // Neither count chosen.
    f.rb_zbzhxt_2->group()->setExclusive(false);
    // An exclusive group does not let its checked button be unchecked, so exclusivity had to be
    // switched off first to reach the state without a choice.
    f.rb_zbzhxt_2->setChecked(false);
    EXPECT_EQ(f.build_zbzh_code(), QStringLiteral("c_"));
}

TEST(pattern_rules, codes_and_kinds)
{
    // The blanks around the letters must be gone from the codes below, while the formulas
    // themselves are copied as they are.
    const std::array<QString, 3> f{QStringLiteral(" a "), QStringLiteral("b"), QStringLiteral("c ")};
    struct code_case {
        int32_t indicators, kind;
        const char* code;
    };
    // Two and three are the counts that give a full code. Zero and one give the bare "c_",
    // whatever the kind.
    const code_case cases[] = {
        {2, 0, "c_2zbzh:a|b:0"}, {3, 13, "c_3zbzh:a|b|c:13"}, {3, 30, "c_3zbzh:a|b|c:30"}, {0, 5, "c_"}, {1, 5, "c_"},
    };
    for (const code_case& c : cases)
        EXPECT_EQ(pattern_code(c.indicators, f, c.kind), QString::fromLatin1(c.code)) << c.code;
    EXPECT_EQ(pattern_formula(QStringLiteral("c_2zbzh:a|b:0")), QStringLiteral("getzb(c_2zbzh:a|b:0)"));

    struct kind_case {
        int32_t first;
        bool more;
        int32_t item, kind;
    };
    // `first` is the index of the checked named kind, or -1 for none. A named kind wins over the
    // list even when `more` is set: 3 stays 3. Otherwise item 16 gives 14 + 16 = 30, and with
    // neither chosen the kind is 0.
    const kind_case kinds[] = {{3, true, 5, 3}, {-1, true, 0, 14}, {-1, true, 16, 30}, {-1, false, 4, 0}, {0, false, 0, 0}};
    for (const kind_case& k : kinds)
        EXPECT_EQ(pattern_kind_choice(k.first, k.more, k.item), k.kind);

    EXPECT_EQ(chart_page_draws(QStringLiteral("显示54期")), 54);
    // The number in the text is not simply taken over: 40 falls back to 36, and so does an empty
    // text.
    EXPECT_EQ(chart_page_draws(QStringLiteral("显示40期")), 36);
    EXPECT_EQ(chart_page_draws(QString()), 36);
}

// ---- memo ----

TEST_F(patterns, memo_names_the_classes_of_the_chosen_kind)
{
    start(records(fxdtest::plain_draws(20)));
    Tf_fxd& f = fxd();
    open_page(f.ts_zbzhxt);
    f.rb_zbzhxt_2->click();
    f.rb_zxjo->click();
    // This kind ignores the order of the indicators, so even-odd and odd-even share class 1 and
    // two indicators have three classes.
    EXPECT_EQ(f.m_zbzhxt->toPlainText(), QStringLiteral("      0=  两偶      1=  一偶一奇      2=  两奇"));
    // A single block shows that no line break was added behind the last class.
    EXPECT_EQ(f.m_zbzhxt->document()->blockCount(), 1);

    f.rb_zbzhxt_3->click();
    f.rb_morezhzb->click();
    // The kinds of the list have no class names in the memo, so it has to be emptied and not left
    // with the names of the kind before.
    EXPECT_EQ(f.m_zbzhxt->toPlainText(), QString());
    EXPECT_TRUE(f.cb_morezhzb->isEnabled());

    // Two indicators have no features: the choice falls back to 单选奇偶.
    f.rb_zbzhxt_2->click();
    EXPECT_TRUE(f.rb_dxjo->isChecked());
    EXPECT_FALSE(f.rb_morezhzb->isEnabled());
    EXPECT_FALSE(f.cb_morezhzb->isEnabled());
    EXPECT_FALSE(f.e_zbzhxt_zb3->isEnabled());
    EXPECT_FALSE(f.b_zbzhxt_zb3->isEnabled());
    // The ordered kind has four classes. Read as binary digits with odd as 1, odd-even is 10,
    // which is class 2.
    EXPECT_EQ(f.m_zbzhxt->toPlainText(), QStringLiteral("      0=  偶偶      1=  偶奇      2=  奇偶      3=  奇奇"));
    f.rb_zbzhxt_3->click();
    EXPECT_TRUE(f.e_zbzhxt_zb3->isEnabled());
    EXPECT_TRUE(f.rb_morezhzb->isEnabled());
}

// ---- charts ----

TEST_F(patterns, trend_charts_follow_the_cursor_and_leave_it_there)
{
    start(records(fxdtest::plain_draws(30)));
    Tf_fxd& f = fxd();
    open_page(f.ts_zbzhxt);

    // A constant pattern: 1 1 1 is 奇奇奇, class 7 of every draw.
    for (QLineEdit* e : {f.e_zbzhxt_zb1, f.e_zbzhxt_zb2, f.e_zbzhxt_zb3})
        e->setText(QStringLiteral("1"));
    // The kind is 0, where three odd values read as binary 111, hence class 7.
    const QString formula = QStringLiteral("getzb(c_3zbzh:1|1|1:0)");

    struct chart_case {
        int32_t start;                 // record of the cursor
        std::vector<int32_t> written;  // records whose value2 the charts wrote
    };
    std::vector<int32_t> last_eleven;
    for (int32_t r = 20; r <= 30; ++r)
        last_eleven.push_back(r);
    // The charts write from the cursor to the last record: from 20 that is 11 records, and from
    // the last one it is that record alone.
    const chart_case cases[] = {{20, last_eleven}, {30, {30}}};
    for (const chart_case& c : cases) {
        cursor_on(c.start);
        const int32_t issue = dm.fieldvalue(tdrawrec::issue);
        f.b_zbzhxt_refresh->click();
        EXPECT_EQ(written(), c.written) << c.start;
        // Drawing walks over the records, so the cursor has to be put back. The issue is compared
        // as well, to show that the current record is the same and not just its number.
        EXPECT_EQ(dm.recno(), c.start);
        EXPECT_EQ(dm.fieldvalue(tdrawrec::issue), issue);
        // The last chart drawn is the amplitude, on 0 to the widened top of 7.
        EXPECT_EQ(zb_info.name, formula + QStringLiteral("振幅"));
        EXPECT_EQ(zb_info.min, 0);
        // 5 above class 7. The amplitude of a constant pattern gives no spread of its own to scale
        // by.
        EXPECT_EQ(zb_info.max, 12);
        EXPECT_EQ(f.crosshair_x, -1);
    }

    // A varying pattern from 20 draws before the end: 21 values of the default kind.
    f.e_zbzhxt_zb1->setText(QStringLiteral("z_num1%10"));
    f.e_zbzhxt_zb2->setText(QStringLiteral("z_num2%10"));
    f.e_zbzhxt_zb3->setText(QStringLiteral("z_num3%10"));
    cursor_on(10);
    f.b_zbzhxt_refresh->click();
    for (int32_t r = 10; r <= 30; ++r) {
        // getzf gets no record and evaluates at the cursor, so the cursor has to stand on r before
        // the expected value is worked out.
        dm.setrecno(r);
        EXPECT_EQ(dm.record(r)[tdrawrec::value2], getzf(QStringLiteral("getzb(") + default_code + u')')) << r;
    }
}

TEST_F(patterns, scroll_bar_moves_the_cursor_and_redraws)
{
    start(records(fxdtest::plain_draws(30)));
    Tf_fxd& f = fxd();
    // Set before the page is opened, because opening it is what brings the scroll bar to the
    // cursor.
    dm.setrecno(12);
    open_page(f.ts_zbzhxt);
    // The bar counts in record numbers, so its value is the cursor itself and its top is the
    // number of draws.
    EXPECT_EQ(f.sb_zbzhxt_h->minimum(), 1);
    EXPECT_EQ(f.sb_zbzhxt_h->maximum(), 30);
    EXPECT_EQ(f.sb_zbzhxt_h->value(), 12);
    EXPECT_EQ(f.sb_zbzhxt_h->pageStep(), 10);
    cursor_on(12);
    // Setting the value is enough to move the cursor and redraw at once; no button is clicked
    // before the checks.
    f.sb_zbzhxt_h->setValue(25);
    EXPECT_EQ(dm.recno(), 25);
    EXPECT_EQ(written(), (std::vector<int32_t>{25, 26, 27, 28, 29, 30}));
}

// ---- table ----

TEST_F(patterns, table_shows_the_seven_ordered_patterns)
{
    start(records(known_draws()));
    Tf_fxd& f = fxd();
    open_page(f.ts_zhxtdb);
    platform::string_grid& g = *f.sg_zhxtdb;
    ASSERT_EQ(g.row_count(), 4);
    // Issue and numbers, three indicators, seven patterns and an empty last column: 2 + 3 + 7 + 1
    // = 13. The fixed columns are the first 2 + 3 = 5.
    ASSERT_EQ(g.col_count(), 13);
    EXPECT_EQ(g.fixed_cols(), 5);
    EXPECT_EQ(g.row_texts(0), (QStringList{"期数", "开奖号码", "指标一", "指标二", "指标三", "奇偶", "质合", "尾数大小",
                                           "尾数大中小", "012路", "复隔中", "邻孤传", ""}));
    // The draw 02 05 10 gives 2, 5 and 10 % 10 = 0. That is even, odd, even; small, large, small;
    // and the remainders by three are 2, 2, 0.
    EXPECT_EQ(g.row_texts(3), (QStringList{"2012003", "02 05 10 17 23 33 | 08", "2", "5", "0", "偶奇偶", "质质合",
                                           "小大小", "小中小", "贰贰零", "复中隔", "传孤邻", ""}));
    // The table opens on its newest draw, in the first column that is not fixed.
    EXPECT_EQ(g.col(), 5);
    EXPECT_EQ(g.row(), 3);

    // The class characters in their colours.
    const QImage img = g.render_to_image();
    const QColor green(0, 128, 0), blue(0, 0, 255), red(255, 0, 0);
    struct colour_case {
        int col, j;
        QColor colour;
    };
    // All taken from the last row: blue for even, green for odd, red for prime, green for
    // composite, red for remainder 2 and blue for the middle class.
    const colour_case colours[] = {{5, 0, blue}, {5, 1, green}, {6, 0, red}, {6, 2, green}, {9, 0, red}, {10, 1, blue}};
    for (const colour_case& c : colours) {
        EXPECT_GT(char_pixels(g, img, c.col, 3, c.j, c.colour), 5) << c.col << "," << c.j;
        // The two other colours must be missing completely. That also proves that the computed box
        // does not reach into the neighbouring character.
        for (const QColor& other : {green, blue, red}) {
            if (other != c.colour) {
                EXPECT_EQ(char_pixels(g, img, c.col, 3, c.j, other), 0) << c.col << "," << c.j;
            }
        }
    }
    // One pixel in from the corner lies on the background of the heading, clear of its text.
    EXPECT_EQ(img.pixelColor(g.cell_rect(7, 0).topLeft() + QPoint(1, 1)), QColor(255, 203, 179));

    // Two indicators: four fixed columns, the patterns of two values; a failing formula gives 0.
    EXPECT_TRUE(texts().isEmpty());
    f.e_zhxtdb_zb2->setText(QStringLiteral("z_num1++1"));
    f.rb_zhxtdb_2zb->click();
    // The formula fails for all three draws and again inside the patterns, yet it is reported once
    // for the whole refresh.
    EXPECT_EQ(texts().size(), 1);
    EXPECT_FALSE(f.e_zhxtdb_zb3->isEnabled());
    EXPECT_EQ(g.col_count(), 12);
    EXPECT_EQ(g.fixed_cols(), 4);
    EXPECT_EQ(g.cell(3, 3), QStringLiteral("0"));
    // A pattern one of whose formulas fails is class 0.
    EXPECT_EQ(g.cell(4, 3), QStringLiteral("偶偶"));
}

TEST_F(patterns, a_failing_formula_keeps_the_table_values_and_is_told_once)
{
    start(records(known_draws()));
    Tf_fxd& f = fxd();
    open_page(f.ts_zhxtdb);
    platform::string_grid& g = *f.sg_zhxtdb;
    const QStringList valid_row = g.row_texts(3);
    vztest::responder().clear();

    const QString bad = QStringLiteral("abc+(");
    int32_t value = 0;
    // A separate evaluator supplies the wording of the error, so the test compares against the
    // parser's own message instead of a copy of it.
    tgs fresh;
    ASSERT_FALSE(fresh.calc(bad, value, dm));
    f.e_zhxtdb_zb1->clear();
    // Typed key by key, so the field passes through unfinished formulas such as "abc". The single
    // message expected below shows that typing alone reports nothing.
    QTest::keyClicks(f.e_zhxtdb_zb1, bad);
    f.b_zhxtdb_refresh->click();
    EXPECT_EQ(texts(), QStringList{QStringLiteral("公式有误:") + fresh.error});
    ASSERT_EQ(g.row_count(), 4);
    for (int r = 1; r <= 3; ++r)
        EXPECT_EQ(g.cell(2, r), QStringLiteral("0")) << r;
    // 指标二 and 指标三 keep their values; a pattern with a failing formula is class 0.
    const QStringList row = g.row_texts(3);
    // Columns 3 and 4, the two indicators whose formulas are still good.
    EXPECT_EQ(row.mid(3, 2), valid_row.mid(3, 2));
    // The second value is 5, which is odd, and still all three places read even: one failing
    // formula sets the whole pattern to class 0 and not just its own place.
    EXPECT_EQ(row.mid(5, 7), (QStringList{"偶偶偶", "合合合", "小小小", "小小小", "零零零", "复复复", "邻邻邻"}));

    // Back to a valid formula: the table as before, nothing more said.
    f.e_zhxtdb_zb1->setText(QStringLiteral("z_num1%10"));
    f.b_zhxtdb_refresh->click();
    EXPECT_EQ(g.row_texts(3), valid_row);
    // Still the one message from before, since the responder was not cleared in between.
    EXPECT_EQ(texts().size(), 1);
}

TEST_F(patterns, table_rows_follow_the_issue_range)
{
    start(records(fxdtest::plain_draws(12)));
    Tf_fxd& f = fxd();
    open_page(f.ts_zhxtdb);
    platform::string_grid& g = *f.sg_zhxtdb;
    EXPECT_EQ(g.row_count(), 13);
    EXPECT_EQ(g.cell(0, 1), QStringLiteral("2010001"));

    struct range_case {
        int from, to, rows;
        const char* first_issue;
    };
    // `from` and `to` are positions in the lists, counted from zero, so 4 to 4 is the single issue
    // 2010005. The row count includes the heading: 9 to 11 is three draws and four rows. A start
    // behind the end leaves the heading alone, and the cell below it reads as empty.
    const range_case cases[] = {{4, 4, 2, "2010005"}, {6, 3, 1, ""}, {9, 11, 4, "2010010"}};
    for (const range_case& c : cases) {
        f.cb_zhxtdb_to->setCurrentIndex(c.to);
        f.cb_zhxtdb_startfrom->setCurrentIndex(c.from);
        f.b_zhxtdb_refresh->click();
        EXPECT_EQ(g.row_count(), c.rows) << c.from;
        EXPECT_EQ(g.cell(0, 1), QString::fromLatin1(c.first_issue)) << c.from;
    }
    // An issue not stored: the rows start at the cursor.
    dm.setrecno(7);
    f.cb_zhxtdb_startfrom->setEditText(QStringLiteral("2099001"));
    f.b_zhxtdb_refresh->click();
    EXPECT_EQ(g.cell(0, 1), QStringLiteral("2010007"));
    // Filling the table goes through the records and must leave the cursor on the draw it took as
    // its start.
    EXPECT_EQ(dm.recno(), 7);
}

TEST_F(patterns, a_parenthesised_indicator_is_refused_where_it_would_be_wrapped)
{
    start(records(known_draws()));
    Tf_fxd& f = fxd();
    open_page(f.ts_zhxtdb);
    f.e_zhxtdb_zb1->setText(QStringLiteral("(z_num1+1)%10"));
    EXPECT_EQ(f.e_zbzhxt_zb1->text(), QStringLiteral("(z_num1+1)%10"));
    f.b_zhxtdb_refresh->click();
    // The table works out each indicator by itself, so parentheses do no harm there: (2 + 1) % 10
    // = 3, which also turns the first place of the pattern odd.
    EXPECT_EQ(f.sg_zhxtdb->cell(2, 3), QStringLiteral("3"));
    EXPECT_EQ(f.sg_zhxtdb->cell(5, 3), QStringLiteral("奇奇偶"));

    open_page(f.ts_zbzhxt);
    cursor_on(1);
    vztest::responder().clear();
    // These three buttons put the fields inside getzb(...), where parentheses of their own would
    // clash with the enclosing pair.
    for (QPushButton* b : {f.b_zbzhxt_refresh, f.b_zbzhxt_zbpx, f.b_zbzhxt_filterset}) {
        b->click();
        EXPECT_EQ(vztest::responder().last_text(), QStringLiteral("组合形态的指标中不能含有括号"));
    }
    // The refusal has to come before any work: no chart value was written and selfzb stayed empty.
    EXPECT_TRUE(written().empty());
    EXPECT_EQ(selfzb.count, 0);
    EXPECT_TRUE(hooks().empty());
}

TEST_F(patterns, indicator_edits_mirror_each_other)
{
    start(records(fxdtest::plain_draws(12)));
    Tf_fxd& f = fxd();
    const std::pair<QLineEdit*, QLineEdit*> pairs[] = {
        {f.e_zbzhxt_zb1, f.e_zhxtdb_zb1}, {f.e_zbzhxt_zb2, f.e_zhxtdb_zb2}, {f.e_zbzhxt_zb3, f.e_zhxtdb_zb3}};
    // Both directions are tried with different texts, so a link that worked one way only would be
    // caught.
    for (const auto& [trend, table] : pairs) {
        trend->setText(QStringLiteral("z_hz"));
        EXPECT_EQ(table->text(), QStringLiteral("z_hz"));
        table->setText(QStringLiteral("z_kd%3"));
        EXPECT_EQ(trend->text(), QStringLiteral("z_kd%3"));
    }
    // The choice of two or three is each page's own.
    f.rb_zhxtdb_2zb->click();
    EXPECT_TRUE(f.rb_zbzhxt_3->isChecked());
}

TEST_F(patterns, choosing_an_indicator_fills_both_pages)
{
    start(records(fxdtest::plain_draws(12)));
    Tf_fxd& f = fxd();
    // Queued before the click because the dialog runs inside it. The radio button has to be
    // checked for the typed formula to be the one taken.
    hooks().push_back([](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("选择指标"));
        auto* self = vztest::named_child<QRadioButton>(&d, QStringLiteral("rb_selfzb"));
        self->setChecked(true);
        vztest::named_child<QLineEdit>(&d, QStringLiteral("e_selfzb"))->setText(QStringLiteral("z_num6%7"));
        return int(QDialog::Accepted);
    });
    f.b_zhxtdb_zb2->click();
    EXPECT_EQ(f.e_zbzhxt_zb2->text(), QStringLiteral("z_num6%7"));
    EXPECT_EQ(f.e_zhxtdb_zb2->text(), QStringLiteral("z_num6%7"));
    // Leaving the dialog without accepting must keep the text, here tried from the button on the
    // other page.
    hooks().push_back([](QDialog&) { return int(QDialog::Rejected); });
    f.b_zbzhxt_zb2->click();
    EXPECT_EQ(f.e_zbzhxt_zb2->text(), QStringLiteral("z_num6%7"));
}

TEST_F(patterns, analysis_hands_the_pattern_formula_to_indicator_management)
{
    start(records(fxdtest::plain_draws(40)));
    Tf_fxd& f = fxd();
    f.b_zbzhxt_zbpx->click();
    const QString formula = QStringLiteral("getzb(") + default_code + u')';
    EXPECT_EQ(f_zbpx->e_yyzb->text(), formula);
    // The name is a fixed caption with the whole formula behind it, so different patterns get
    // different names.
    EXPECT_EQ(f_zbpx->e_zbmm->text(), QStringLiteral("指标组合形态") + formula);
    EXPECT_TRUE(f_zbpx->rb_yyzb->isChecked());
    EXPECT_EQ(cur_zb_code, formula);
    // The expected value is computed at the cursor, so it has to stand on record 40. getzb takes
    // the bare code, while the wrapped form is for the formula parser.
    dm.setrecno(40);
    EXPECT_EQ(dm.record(40)[tdrawrec::value], getzb(default_code, dm));
}

// ---- screenshots over the real history ----

TEST_F(patterns, screenshots)
{
    start();
    Tf_fxd& f = fxd();
    open_page(f.ts_zbzhxt);
    EXPECT_EQ(dm.recordcount(), 2513);
    // Record 2473, which leaves 41 draws for the charts up to the end of the history.
    f.sb_zbzhxt_h->setValue(2513 - 40);
    EXPECT_TRUE(vztest::write_screenshot(QStringLiteral("fxd_pattern_trend.png"), f_main->grab().toImage()));
    open_page(f.ts_zhxtdb);
    // The heading and 100 draws: over the full history the table starts with a limited range and
    // not with all 2513.
    EXPECT_EQ(f.sg_zhxtdb->row_count(), 101);
    EXPECT_TRUE(vztest::write_screenshot(QStringLiteral("fxd_pattern_table.png"), f_main->grab().toImage()));
}

} // namespace
