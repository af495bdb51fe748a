// The standard rows on the combination tab: their widgets by name on their sub-tabs, the box and
// picker flow, the offered ranges and current values the pickers hand to the value dialogs, the
// resets, the checked rows a run reads, and a picture of every sub-tab page.
#include "test_support.h"
#include "test_getchoice_support.h"

#include "combination/cond_rows.h"
#include "combination/row_context.h"
#include "combination/u_getchoiceextend.h"
#include "combination/u_getchoiceextend_plus.h"
#include "combination/u_zh.h"
#include "core/condition_state.h"
#include "core/shared_state.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QImage>
#include <gtest/gtest.h>

#include <functional>
#include <set>

namespace {

std::vector<int32_t> list_values(const tseqlist& l)
{
    std::vector<int32_t> v;
    for (int32_t i = 1; i <= l.count(); ++i)
        v.push_back(l.get(i));
    return v;
}

// What a picker handed to its dialog, seen from inside the dialog.
struct picked {
    QDialog* dialog = nullptr;
    int32_t lo = 0, hi = -1, curvalue = 0, listindex = -999;
};

class rows_tab : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        screen_width = 1024;
        screen_height = 768;
        red_max = 33;
        init_zones();
        f_getchoiceextend = new Tf_getchoiceextend;
        f_getchoiceextend_plus = new Tf_getchoiceextend_plus;
    }
    static void TearDownTestSuite()
    {
        delete f_getchoiceextend_plus;
        delete f_getchoiceextend;
        f_getchoiceextend_plus = nullptr;
        f_getchoiceextend = nullptr;
    }
    void SetUp() override
    {
        red_max = 33;
        init_zones();
        vztest::load_shared_history(dm);
        saved_latest = latest_draw;
        refresh_latest_draw();
        f = std::make_unique<Tf_zh>();
        vztest::responder().clear();
    }
    void TearDown() override
    {
        f.reset();
        dm.setrecordcount(0);
        red_max = 33;
        init_zones();
        latest_draw = saved_latest;
        cur_zb_code.clear();
    }

    template <class W>
    W* find(const QString& name) const
    {
        return vztest::named_child<W>(f.get(), name);
    }
    QCheckBox* box(const char* x) const { return find<QCheckBox>(QStringLiteral("cb_") + QLatin1String(x)); }
    QCheckBox* rc(const char* x) const
    {
        return find<QCheckBox>(QStringLiteral("cb_") + QLatin1String(x) + QStringLiteral("rc"));
    }
    QLineEdit* edit(const char* x) const { return find<QLineEdit>(QStringLiteral("e_") + QLatin1String(x)); }
    QPushButton* picker(const char* x) const { return find<QPushButton>(QStringLiteral("b_") + QLatin1String(x)); }
    static void click(QAbstractButton* b) { b->click(); }

    // The next dialog a picker opens: shown (so it preselects), seen, then `act` on it; OK when
    // `act` returns true, Cancel otherwise.
    void next_dialog(picked& seen, std::function<bool(QDialog&)> act = {})
    {
        vztest::responder().modal_hooks.push_back([&seen, act](QDialog& d) {
            d.show();
            auto& base = static_cast<choice_dialog_base&>(d);
            seen = {&d, base.lo, base.hi, base.curvalue, -999};
            if (&d == f_getchoiceextend)
                seen.listindex = f_getchoiceextend->listindex;
            else if (&d == f_getchoiceextend_plus)
                seen.listindex = f_getchoiceextend_plus->listindex;
            const bool ok = act && act(d);
            QTest::mouseClick(ok ? base.b_ok : base.b_cancel, Qt::LeftButton);
            return d.result();
        });
    }
    // Chooses the values in the dialog, in the given order.
    static std::function<bool(QDialog&)> choose(std::vector<int32_t> values)
    {
        return [values](QDialog& d) {
            for (int32_t v : values) {
                if (&d == f_getchoiceextend)
                    QTest::mouseClick(f_getchoiceextend->labels[size_t(v)], Qt::LeftButton);
                else
                    f_getchoiceextend_plus->set_checked(v, true);
            }
            return true;
        };
    }

    std::unique_ptr<Tf_zh> f;
    std::array<int32_t, 7> saved_latest{};
};

// A widget lies on a page when the page is one of its ancestors.
bool on_page(const QWidget* w, const QWidget* page)
{
    for (const QWidget* p = w; p; p = p->parentWidget())
        if (p == page)
            return true;
    return false;
}

TEST_F(rows_tab, every_row_has_its_four_widgets_on_its_page_and_starts_off)
{
    f->resize(1024, 690);
    f->show();
    std::set<QWidget*> pages;
    for (const cond_row& row : cond_row_table()) {
        SCOPED_TRACE(row.name.toString().toStdString());
        QWidget* page = f->condition_page(row.page);
        ASSERT_NE(page, nullptr);
        pages.insert(page);
        const QString x = row.name.toString();
        auto* cb = find<QCheckBox>(QStringLiteral("cb_") + x);
        auto* rcb = find<QCheckBox>(QStringLiteral("cb_") + x + QStringLiteral("rc"));
        ASSERT_TRUE(cb && rcb);
        EXPECT_EQ(cb->text(), row.caption.toString());
        EXPECT_TRUE(rcb->text().isEmpty());
        EXPECT_FALSE(cb->isChecked());
        EXPECT_TRUE(cb->isEnabled());
        EXPECT_FALSE(rcb->isChecked());
        EXPECT_FALSE(rcb->isEnabled());
        std::vector<QWidget*> all{cb, rcb};
        if (row.is_range()) {
            for (const char* end : {"from", "to"}) {
                auto* me = find<QLineEdit>(QStringLiteral("me_") + x + QLatin1String(end));
                ASSERT_NE(me, nullptr);
                EXPECT_TRUE(me->text().isEmpty());
                EXPECT_FALSE(me->isEnabled());
                EXPECT_EQ(me->maxLength(), 2);
                all.push_back(me);
            }
        } else {
            auto* e = find<QLineEdit>(QStringLiteral("e_") + x);
            auto* b = find<QPushButton>(QStringLiteral("b_") + x);
            ASSERT_TRUE(e && b);
            EXPECT_TRUE(e->isReadOnly());
            EXPECT_TRUE(e->text().isEmpty());
            EXPECT_EQ(b->text(), QStringLiteral("..."));
            EXPECT_FALSE(b->isEnabled());
            EXPECT_EQ(condlists[row.list].count(), 0);
            all.push_back(e);
            all.push_back(b);
        }
        for (QWidget* w : all) {
            EXPECT_TRUE(on_page(w, page)) << w->objectName().toStdString();
            EXPECT_EQ(w->isHidden(), row.seventh) << w->objectName().toStdString();
        }
    }
    // Every page that holds rows carries both headings.
    EXPECT_EQ(pages.size(), 22u);
    for (QWidget* page : pages) {
        std::set<QString> headings;
        for (QLabel* l : page->findChildren<QLabel*>())
            headings.insert(l->text());
        EXPECT_TRUE(headings.count(QStringLiteral("设置")) && headings.count(QStringLiteral("容错")))
            << page->objectName().toStdString();
    }
    f->hide();
}

TEST_F(rows_tab, checking_choosing_reopening_cancelling_and_unchecking_a_row)
{
    // A value-dialog row, a plain one and an extended one go the same way.
    struct row {
        const char* x;
        int32_t list;
    };
    for (const row r : {row{"hmwh", 83}, row{"dsgs", 0}, row{"red3yl", 114}}) {
        SCOPED_TRACE(r.x);
        tseqlist& list = condlists[r.list];
        click(box(r.x));
        // Checking opens nothing and says nothing.
        EXPECT_FALSE(f_getchoiceextend->isVisible() || f_getchoiceextend_plus->isVisible());
        EXPECT_TRUE(vztest::responder().log.empty());
        EXPECT_TRUE(picker(r.x)->isEnabled());
        EXPECT_TRUE(rc(r.x)->isEnabled());
        EXPECT_EQ(list.count(), 0);

        picked seen;
        next_dialog(seen, choose({6, 3, 5}));
        click(picker(r.x));
        EXPECT_EQ(edit(r.x)->text(), QStringLiteral("3  5  6  "));
        EXPECT_EQ(edit(r.x)->cursorPosition(), 0) << "a long list shows its start";
        EXPECT_EQ(list_values(list), (std::vector<int32_t>{3, 5, 6}));
        EXPECT_EQ(seen.listindex, r.list);

        // Reopened: the values are shown chosen; OK unchanged rewrites the same.
        std::vector<int32_t> shown;
        next_dialog(seen, [&shown](QDialog& d) {
            shown = &d == f_getchoiceextend ? f_getchoiceextend->chosen_values() : f_getchoiceextend_plus->checked_values();
            return true;
        });
        click(picker(r.x));
        EXPECT_EQ(shown, (std::vector<int32_t>{3, 5, 6}));
        EXPECT_EQ(edit(r.x)->text(), QStringLiteral("3  5  6  "));

        // Cancel keeps them, even after changing the choice inside the dialog.
        next_dialog(seen, [](QDialog& d) {
            choose({1})(d);
            return false;
        });
        click(picker(r.x));
        EXPECT_EQ(list_values(list), (std::vector<int32_t>{3, 5, 6}));
        EXPECT_EQ(edit(r.x)->text(), QStringLiteral("3  5  6  "));

        // OK with nothing chosen: empty, still checked and usable.
        next_dialog(seen, [](QDialog& d) {
            static_cast<choice_dialog_base&>(d).b_allnotselClick();
            return true;
        });
        click(picker(r.x));
        EXPECT_EQ(list.count(), 0);
        EXPECT_TRUE(edit(r.x)->text().isEmpty());
        EXPECT_TRUE(box(r.x)->isChecked());
        EXPECT_TRUE(picker(r.x)->isEnabled());
        EXPECT_TRUE(rc(r.x)->isEnabled());

        // Unchecking discards values and tolerance; checking again starts empty.
        next_dialog(seen, choose({4}));
        click(picker(r.x));
        click(rc(r.x));
        ASSERT_EQ(list.count(), 1);
        click(box(r.x));
        EXPECT_EQ(list.count(), 0);
        EXPECT_TRUE(edit(r.x)->text().isEmpty());
        EXPECT_FALSE(picker(r.x)->isEnabled());
        EXPECT_FALSE(rc(r.x)->isChecked());
        EXPECT_FALSE(rc(r.x)->isEnabled());
        click(box(r.x));
        EXPECT_EQ(list.count(), 0);
        EXPECT_TRUE(edit(r.x)->text().isEmpty());
        EXPECT_FALSE(rc(r.x)->isChecked());
        click(box(r.x));
    }
    EXPECT_TRUE(vztest::responder().modal_hooks.empty());
}

TEST_F(rows_tab, the_range_rows_enable_and_clear_their_bounds)
{
    click(box("bzc"));
    EXPECT_TRUE(f->me_bzcfrom->isEnabled());
    EXPECT_TRUE(f->me_bzcto->isEnabled());
    EXPECT_TRUE(rc("bzc")->isEnabled());
    QTest::keyClicks(f->me_bzcfrom, QStringLiteral("1a23"));
    EXPECT_EQ(f->me_bzcfrom->text(), QStringLiteral("12"));  // digits only, two at most
    f->me_bzcto->setText(QStringLiteral("20"));
    click(rc("bzc"));
    click(box("bzc"));
    EXPECT_TRUE(f->me_bzcfrom->text().isEmpty());
    EXPECT_TRUE(f->me_bzcto->text().isEmpty());
    EXPECT_FALSE(f->me_bzcfrom->isEnabled());
    EXPECT_FALSE(rc("bzc")->isChecked());
    EXPECT_FALSE(rc("bzc")->isEnabled());
    EXPECT_FALSE(f->me_lsxsfrom->isEnabled());
}

// Every picker: its code into cur_zb_code (the hidden rows leave it), its own list as the
// preselection, its range, for a pool of 33 and of 40.
TEST_F(rows_tab, every_picker_offers_its_range_code_and_list)
{
    for (int32_t pool : {33, 40}) {
        red_max = pool;
        init_zones();
        for (const cond_row& row : cond_row_table()) {
            if (row.is_range())
                continue;
            SCOPED_TRACE(testing::Message() << row.name.toString().toStdString() << " pool " << pool);
            cur_zb_code = QStringLiteral("before");
            auto* b = find<QPushButton>(QStringLiteral("b_") + row.name.toString());
            picked seen;
            next_dialog(seen);
            f->b_rowClick(row.slot);  // the hidden rows cannot be clicked, but their pickers work
            (void)b;
            EXPECT_EQ(seen.dialog, row.picker == row_picker::extended ? static_cast<QDialog*>(f_getchoiceextend_plus)
                                                                       : static_cast<QDialog*>(f_getchoiceextend));
            EXPECT_EQ(seen.lo, row.lo_at(pool));
            EXPECT_EQ(seen.hi, row.hi_at(pool));
            EXPECT_EQ(seen.listindex, row.list);
            EXPECT_EQ(cur_zb_code, row.seventh ? QStringLiteral("before") : row.code.toString());
        }
    }
    struct range {
        const char* x;
        int32_t pool, lo, hi;
    };
    const range ranges[] = {{"cz31", 40, 1, 32}, {"aver", 40, 1, 33}, {"cz64", 40, 1, 40},
                            {"red1", 40, 1, 36}, {"zdjj", 40, 1, 35}, {"zdjj", 33, 1, 28}};
    for (const range& r : ranges) {
        red_max = r.pool;
        picked seen;
        next_dialog(seen);
        click(box(r.x));
        click(picker(r.x));
        EXPECT_EQ(seen.lo, r.lo) << r.x << " " << r.pool;
        EXPECT_EQ(seen.hi, r.hi) << r.x << " " << r.pool;
        click(box(r.x));
    }
}

TEST_F(rows_tab, pickers_hand_the_current_value_and_move_the_cursor_as_they_always_have)
{
    latest_draw = {1, 5, 12, 20, 28, 33, 7};
    struct row {
        const char* x;
        int32_t value;
    };
    for (const row r : {row{"jc", 32}, row{"hz61", 34}, row{"jgone", 4}, row{"cz64", 13}}) {
        dm.setrecno(100);
        picked seen;
        next_dialog(seen);
        click(box(r.x));
        click(picker(r.x));
        EXPECT_EQ(seen.curvalue, r.value) << r.x;
        EXPECT_EQ(dm.recno(), 100) << r.x;  // pair reads latest_draw only
    }

    // A latest-kind picker leaves the cursor on the last draw; a cursor-kind row then agrees.
    dm.setrecno(100);
    picked seen;
    next_dialog(seen);
    click(box("hmhz"));
    click(picker("hmhz"));
    EXPECT_EQ(dm.recno(), dm.recordcount());
    const tdrawrec& last = dm.record(dm.recordcount());
    int32_t sum = 0;
    for (int k = 1; k <= 6; ++k)
        sum += last[k];
    EXPECT_EQ(seen.curvalue, sum);
    next_dialog(seen);
    click(box("hw"));
    click(picker("hw"));
    EXPECT_EQ(seen.curvalue, sum % 10);

    // Plain pickers do not move the cursor.
    dm.setrecno(50);
    next_dialog(seen);
    click(box("dsgs"));
    click(picker("dsgs"));
    EXPECT_EQ(dm.recno(), 50);

    // With a single stored draw the seventh-number amplitude hands 0.
    dm.setrecordcount(1);
    next_dialog(seen);
    f->b_rowClick(49);
    EXPECT_EQ(seen.curvalue, 0);
    EXPECT_EQ(seen.lo, 0);
    EXPECT_EQ(seen.hi, 27);
}

TEST_F(rows_tab, the_reset_returns_every_row_to_its_first_state)
{
    picked seen;
    for (const char* x : {"hmhz", "red1yl", "mod5get4"}) {
        click(box(x));
        next_dialog(seen, choose({4}));
        click(picker(x));
        click(rc(x));
    }
    click(box("lsxs"));
    f->me_lsxsfrom->setText(QStringLiteral("10"));
    f->reset_conds();
    for (const char* x : {"hmhz", "red1yl", "mod5get4"}) {
        EXPECT_FALSE(box(x)->isChecked()) << x;
        EXPECT_TRUE(edit(x)->text().isEmpty()) << x;
        EXPECT_FALSE(picker(x)->isEnabled()) << x;
        EXPECT_FALSE(rc(x)->isChecked()) << x;
        EXPECT_FALSE(rc(x)->isEnabled()) << x;
        EXPECT_EQ(condlists[cond_row_by_name(QString::fromLatin1(x))->list].count(), 0) << x;
    }
    EXPECT_FALSE(box("lsxs")->isChecked());
    EXPECT_TRUE(f->me_lsxsfrom->text().isEmpty());
    EXPECT_FALSE(f->me_lsxsfrom->isEnabled());
}

// What a run reads from the rows: the checked list rows with their lists and tolerance boxes,
// the range rows with both bounds.
TEST_F(rows_tab, the_checked_rows_a_run_tests)
{
    picked seen;
    click(box("hmhz"));
    next_dialog(seen, choose({99}));
    click(picker("hmhz"));
    click(box("jc"));  // checked with nothing chosen: takes no part
    click(box("hw"));
    next_dialog(seen, choose({1}));
    click(picker("hw"));
    click(rc("hw"));
    click(box("bzc"));
    f->me_bzcfrom->setText(QStringLiteral("1"));
    f->me_bzcto->setText(QStringLiteral("20"));

    row_checks checks;
    f->add_checked_rows(checks);
    const row_context ctx(dm);
    int32_t tolerated = 0, code = 0;
    // Sum 99 (met), sum tail 9 (tolerated miss), σ about 11 (met).
    EXPECT_TRUE(checks.test(ctx, six_numbers{1, 5, 12, 20, 28, 33}, tolerated, code));
    EXPECT_EQ(tolerated, 1);
    EXPECT_EQ(code, 83);
    tolerated = code = 0;
    EXPECT_FALSE(checks.test(ctx, six_numbers{1, 5, 12, 20, 28, 34}, tolerated, code));
}

// Brings a page to the front: its own page control and, for an inner page, the outer one.
void bring_forward(QWidget* page)
{
    for (QWidget* w = page; w; w = w->parentWidget()) {
        QWidget* stack = w->parentWidget();
        auto* tabs = stack ? qobject_cast<QTabWidget*>(stack->parentWidget()) : nullptr;
        if (tabs && tabs->indexOf(w) >= 0)
            tabs->setCurrentWidget(w);
    }
}

TEST_F(rows_tab, screenshots_of_every_page_of_rows)
{
    f->resize(1024, 690);
    f->show();
    std::vector<std::pair<QWidget*, std::vector<const cond_row*>>> pages;
    for (const cond_row& row : cond_row_table()) {
        QWidget* page = f->condition_page(row.page);
        if (pages.empty() || pages.back().first != page)
            pages.push_back({page, {}});
        pages.back().second.push_back(&row);
    }
    for (const auto& [page, rows] : pages) {
        // The first row and every third after it checked and valued, the second one tolerated.
        for (size_t i = 0; i < rows.size(); i += 3) {
            const cond_row& row = *rows[i];
            if (row.seventh)
                continue;
            click(f->std_rows[size_t(row.slot)].box);
            if (row.is_range()) {
                QLineEdit* from = row.rule == row_rule::sd_range ? f->me_bzcfrom : f->me_lsxsfrom;
                QLineEdit* to = row.rule == row_rule::sd_range ? f->me_bzcto : f->me_lsxsto;
                from->setText(QStringLiteral("5"));
                to->setText(QStringLiteral("12"));
            } else {
                const int32_t lo = row.lo_at(red_max);
                picked seen;
                next_dialog(seen, choose({lo, lo + 1, lo + 3}));
                f->b_rowClick(row.slot);
            }
            if (i == 3)
                click(f->std_rows[size_t(row.slot)].rc);
        }
        bring_forward(page);
        QCoreApplication::processEvents();
        const QString name = QStringLiteral("rows_") + page->objectName() + QStringLiteral(".png");
        ASSERT_TRUE(choicetest::save_screenshot(*f, name));
        // What was written is a picture of the whole tab.
        EXPECT_EQ(QImage(vztest::build_dir() + QStringLiteral("/screenshots/") + name).size(), f->size()) << name.toStdString();
    }
    f->hide();
}

} // namespace
