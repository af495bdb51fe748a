// The statistics area driven headless: the first run, the range controls, the bar chart's frame
// and orders, the item statistics shown, the cold/hot settings, and screenshots over the real
// history.
#include "core/chart_fixture.h"
#include "core/chart_labels.h"
#include "core/prediction.h"
#include "core/zones.h"
#include "fxd_fixture.h"
#include "platform/settings_store.h"
#include "views/u_coldhot.h"
#include "views/u_fxd.h"
#include "views/u_tjq.h"
#include "platform/image_view.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

using namespace fxdtest;

namespace {

class statistics_area : public testing::Test {
protected:
    void SetUp() override
    {
        standard_pools();
        init_zones();
        red_qs = 10, red_coldcs = 0, red_hotcs = 3, blue_qs = 10, blue_coldcs = 0, blue_hotcs = 3;
        platform::settings_store::instance().set_file(folder.file(QStringLiteral("settings.ini")));
        vztest::install_strips();
    }
    void TearDown() override
    {
        form.reset();
        trend.reset();
        f_fxd = nullptr;
        dm = t_s_dm();
        platform::settings_store::instance().set_file(QString());
    }
    void open_on(const std::vector<draw>& draws)
    {
        dm = t_s_dm();
        fill_store(dm, draws);
        open();
    }
    void open()
    {
        // The chart frame lives in the trend window.
        trend = std::make_unique<Tf_fxd>();
        f_fxd = trend.get();
        form = std::make_unique<Tf_tjq>();
        form->resize(1280, 800);
        form->show();
    }
    // A text typed key by key over the box's text, then the box left for the start button. (Enter
    // would also press the window's default button here, where the screen is no docked page.)
    void enter_text(QComboBox* cb, const QString& text)
    {
        QApplication::setActiveWindow(cb->window());
        cb->setFocus();
        cb->lineEdit()->selectAll();
        if (text.isEmpty())
            QTest::keyClick(cb->lineEdit(), Qt::Key_Delete);
        else
            QTest::keyClicks(cb->lineEdit(), text);
        form->b_kstj->setFocus();
    }
    QString text(const char* name) const
    {
        auto* l = qobject_cast<QLabel*>(form->item_widget(QString::fromLatin1(name)));
        return l ? l->text() : QStringLiteral("<none>");
    }
    int32_t red_total() const
    {
        int32_t sum = 0;
        for (int n = 1; n <= 33; ++n)
            sum += form->red_stats[size_t(n)].cs;
        return sum;
    }
    // `k` draws of 1..6, then the rest of the store of other numbers.
    static std::vector<draw> repeated_low(int k)
    {
        std::vector<draw> out;
        for (int i = 0; i < k; ++i)
            out.push_back({2015001 + i, {1, 2, 3, 4, 5, 6}, 1});
        return out;
    }

    vztest::temp_folder folder;
    std::unique_ptr<Tf_fxd> trend;
    std::unique_ptr<Tf_tjq> form;
};

TEST_F(statistics_area, first_show_counts_the_last_hundred_draws)
{
    open_on(plain_draws(300));
    EXPECT_TRUE(form->stats_done);
    EXPECT_EQ(form->sb_fxtj->maximum(), 300);
    EXPECT_EQ(form->sb_fxtj->value(), 100);
    EXPECT_EQ(form->combo_fxtj_nearqs->currentText(), QStringLiteral("100"));
    EXPECT_EQ(red_total(), 600);
    EXPECT_EQ(dm.recno(), 300) << "the cursor stays on the range end";
    EXPECT_EQ(form->cb_fxtj_from->currentText(), QStringLiteral("2010201"));
    EXPECT_EQ(form->cb_fxtj_to->currentText(), QStringLiteral("2010300"));
    EXPECT_EQ(text("l_jsgs").left(5), QStringLiteral("奇数个数:"));
    EXPECT_TRUE(form->l_coldhot->text().startsWith(QStringLiteral("红码冷号:")));
    EXPECT_TRUE(form->l_f_coldhot->text().startsWith(QStringLiteral("蓝码冷号:")));
}

TEST_F(statistics_area, the_bar_follows_the_combo_clamped_and_the_combo_keeps_its_number)
{
    open_on(plain_draws(300));
    struct {
        const char* typed;
        int bar;
        int total;
    } cases[] = {{"500", 300, 1800}, {"20", 20, 120}, {"500", 300, 1800}, {"0", 1, 0}, {"所有", 300, 1800}};
    for (const auto& c : cases) {
        if (QString::fromUtf8(c.typed) == QStringLiteral("所有"))
            vztest::pick(form->combo_fxtj_nearqs, QStringLiteral("所有"));
        else
            enter_text(form->combo_fxtj_nearqs, QString::fromUtf8(c.typed));
        EXPECT_EQ(form->sb_fxtj->value(), c.bar) << c.typed;
        EXPECT_EQ(form->combo_fxtj_nearqs->currentText(), QString::fromUtf8(c.typed)) << c.typed;
        EXPECT_EQ(red_total(), c.total) << c.typed;
    }
    form->sb_fxtj->setValue(7);
    EXPECT_EQ(form->combo_fxtj_nearqs->currentText(), QStringLiteral("7"));
    EXPECT_EQ(red_total(), 42);

    // A text that is no number: the conversion message once it is entered, and the counts stay.
    vztest::responder().clear();
    enter_text(form->combo_fxtj_nearqs, QStringLiteral("abc"));
    EXPECT_EQ(vztest::responder().log.size(), 1u);
    EXPECT_EQ(form->combo_fxtj_nearqs->currentText(), QStringLiteral("abc"));
    EXPECT_EQ(red_total(), 42);

    // Keystrokes alone run nothing; leaving the box does.
    vztest::responder().clear();
    enter_text(form->combo_fxtj_nearqs, QString());
    EXPECT_TRUE(vztest::responder().log.empty()) << "an emptied box says nothing";
    EXPECT_EQ(red_total(), 42);
    form->combo_fxtj_nearqs->setFocus();
    QTest::keyClicks(form->combo_fxtj_nearqs->lineEdit(), QStringLiteral("15"));
    EXPECT_EQ(red_total(), 42);
    EXPECT_TRUE(form->combo_fxtj_nearqs->hasFocus());
    form->b_kstj->setFocus();
    EXPECT_EQ(form->sb_fxtj->value(), 15);
    EXPECT_EQ(red_total(), 90);
    EXPECT_TRUE(vztest::responder().log.empty());
}

TEST_F(statistics_area, custom_range_counts_between_the_issues_and_empty_when_reversed)
{
    open_on(plain_draws(300));
    form->cb_fxtj_from->setEditText(QStringLiteral("2010011"));
    form->cb_fxtj_to->setEditText(QStringLiteral("2010020"));
    form->rb_fxtj_self->click();
    EXPECT_FALSE(form->combo_fxtj_nearqs->isEnabled());
    EXPECT_TRUE(form->cb_fxtj_from->isEnabled());
    EXPECT_EQ(form->l_tjq->text(), QStringLiteral("共10期"));
    EXPECT_EQ(red_total(), 60);
    EXPECT_EQ(dm.recno(), 20);

    enter_text(form->cb_fxtj_from, QStringLiteral("2010030"));
    EXPECT_EQ(form->l_tjq->text(), QStringLiteral("共-9期"));
    EXPECT_EQ(red_total(), 0);
    EXPECT_EQ(text("l_jsgsper"), QStringLiteral("0%"));
    EXPECT_EQ(text("l_hzaver"), QStringLiteral("和值平均值:0"));
    EXPECT_EQ(text("l_minhz"), QStringLiteral("最小和值:0"));
    EXPECT_EQ(form->item_widget(QStringLiteral("l_jsgspic"))->width(), 0);
    EXPECT_EQ(form->item_widget(QStringLiteral("l_osgspic"))->width(), 0);

    form->rb_fxtj_nearqs->click();
    EXPECT_TRUE(form->l_tjq->text().isEmpty());
    EXPECT_FALSE(form->cb_fxtj_to->isEnabled());
    EXPECT_EQ(red_total(), 6 * form->sb_fxtj->value());
}

TEST_F(statistics_area, a_changed_history_is_counted_anew_with_the_users_choices_kept)
{
    open_on(plain_draws(300));
    form->cb_fxtj_from->setEditText(QStringLiteral("2010251"));
    form->cb_fxtj_to->setEditText(QStringLiteral("2010300"));
    form->rb_fxtj_self->click();
    ASSERT_EQ(form->l_tjq->text(), QStringLiteral("共50期"));
    form->rb_lhtj->click();

    // A draw added after the range: the lists name it, the range ends stay where they were.
    dm.append();
    dm.setfieldvalue(tdrawrec::issue, 2010301);
    for (int k = 0; k < 6; ++k)
        dm.setfieldvalue(tdrawrec::red1 + k, 28 + k);
    dm.setfieldvalue(tdrawrec::blue, 16);
    dm.last();
    dm.moveby(-9);
    const int32_t cursor = dm.recno();
    form->history_changed();
    EXPECT_EQ(form->cb_fxtj_from->model(), form->cb_fxtj_to->model());
    EXPECT_EQ(form->cb_fxtj_to->count(), 301);
    EXPECT_EQ(form->cb_fxtj_to->itemText(300), QStringLiteral("2010301"));
    EXPECT_EQ(form->cb_fxtj_from->currentText(), QStringLiteral("2010251"));
    EXPECT_EQ(form->cb_fxtj_to->currentText(), QStringLiteral("2010300"));
    EXPECT_TRUE(form->rb_fxtj_self->isChecked());
    EXPECT_TRUE(form->rb_lhtj->isChecked());
    EXPECT_EQ(red_total(), 300);
    EXPECT_EQ(dm.recno(), cursor) << "the cursor is left where it was";

    // In 近 mode the new draw is the range end and is counted.
    form->rb_fxtj_nearqs->click();
    const int32_t before = form->blue_stats[16].cs;
    dm.append();
    dm.setfieldvalue(tdrawrec::issue, 2010302);
    for (int k = 0; k < 6; ++k)
        dm.setfieldvalue(tdrawrec::red1 + k, k + 1);
    dm.setfieldvalue(tdrawrec::blue, 16);
    form->history_changed();
    EXPECT_EQ(form->sb_fxtj->maximum(), 302);
    EXPECT_EQ(form->combo_fxtj_nearqs->currentText(), QStringLiteral("100"));
    EXPECT_EQ(red_total(), 600);
    EXPECT_EQ(form->blue_stats[16].cs, before + 1 - (dm.record(202)[tdrawrec::blue] == 16 ? 1 : 0));

    // Emptied: nothing listed, nothing counted, no cold or hot number.
    dm.setrecordcount(0);
    form->history_changed();
    EXPECT_EQ(form->cb_fxtj_from->count(), 0);
    EXPECT_TRUE(form->cb_fxtj_to->currentText().isEmpty());
    EXPECT_EQ(red_total(), 0);
    EXPECT_EQ(form->l_coldhot->text(), QStringLiteral("红码冷号:;  红码温号:;  红码热号:"));
    EXPECT_EQ(form->l_f_coldhot->text(), QStringLiteral("蓝码冷号:;  蓝码温号:;  蓝码热号:"));
}

// The range the window chose itself while the prediction row counted as a draw is chosen anew
// from the real draws when the row goes, as a fresh window chooses it; one the user chose stays.
TEST_F(statistics_area, the_range_left_by_the_prediction_row_is_chosen_anew_from_the_real_draws)
{
    open_on(plain_draws(300));
    const QString fresh_from = form->cb_fxtj_from->currentText();
    const QString fresh_to = form->cb_fxtj_to->currentText();
    ASSERT_EQ(fresh_from, QStringLiteral("2010201"));
    struct {
        const char* what;
        bool self_before;  // 自定义 chosen while the row is there
    } cases[] = {{"近100 while the row is there", false}, {"自定义 while the row is there", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Opened while the row is stored: the last hundred rows hold it.
        ASSERT_TRUE(put_prediction_draw({1, 2, 3, 4, 5, 6}, dm));
        form.reset();
        open();
        if (c.self_before)
            form->rb_fxtj_self->click();
        ASSERT_EQ(form->cb_fxtj_from->currentText(), QStringLiteral("2010202"));
        ASSERT_EQ(form->cb_fxtj_to->currentText(), QString::number(prediction_issue));
        ASSERT_TRUE(clear_prediction_draw(dm));
        form->history_changed();
        EXPECT_EQ(form->cb_fxtj_from->currentText(), fresh_from);
        EXPECT_EQ(form->cb_fxtj_to->currentText(), fresh_to);
        form->rb_fxtj_self->click();
        EXPECT_EQ(form->l_tjq->text(), QStringLiteral("共100期"));
        EXPECT_EQ(red_total(), 600);
        form->rb_fxtj_nearqs->click();
    }

    // Ends the user chose stay, but for one the store no longer lists.
    form->cb_fxtj_from->setEditText(QStringLiteral("2010251"));
    form->rb_fxtj_self->click();
    ASSERT_TRUE(put_prediction_draw({1, 2, 3, 4, 5, 6}, dm));
    form->history_changed();
    form->cb_fxtj_to->setEditText(QString::number(prediction_issue));
    ASSERT_TRUE(clear_prediction_draw(dm));
    form->history_changed();
    EXPECT_EQ(form->cb_fxtj_from->currentText(), QStringLiteral("2010251"));
    EXPECT_EQ(form->cb_fxtj_to->currentText(), fresh_to);
    EXPECT_EQ(form->l_tjq->text(), QStringLiteral("共50期"));
}

TEST_F(statistics_area, a_history_changed_behind_another_sheet_is_counted_when_the_page_comes_back)
{
    // Docked as the main window docks it: coming back to the front is no fresh showing.
    dm = t_s_dm();
    fill_store(dm, plain_draws(300));
    trend = std::make_unique<Tf_fxd>();
    f_fxd = trend.get();
    QWidget sheet;
    sheet.resize(1280, 800);
    form = std::make_unique<Tf_tjq>();
    form->dock_into(&sheet);
    form->show();
    sheet.show();
    ASSERT_EQ(form->sb_fxtj->maximum(), 300);
    const int32_t before = form->blue_stats[1].cs;

    // The prediction row, put from another screen while this one is out of sight.
    sheet.hide();
    ASSERT_TRUE(put_prediction_draw({1, 2, 3, 4, 5, 6}, dm));
    sheet.show();
    EXPECT_EQ(form->sb_fxtj->maximum(), 301);
    EXPECT_EQ(form->cb_fxtj_to->count(), 301);
    EXPECT_EQ(form->blue_stats[1].cs, before + 1 - (dm.record(201)[tdrawrec::blue] == 1 ? 1 : 0));
    form.reset();
}

TEST_F(statistics_area, y_axis_and_orders_of_the_bar_chart)
{
    struct {
        int k;
        int ymax;
    } cases[] = {{9, 10}, {10, 20}, {20, 30}};
    for (const auto& c : cases) {
        open_on(repeated_low(c.k));
        vztest::pick(form->combo_fxtj_nearqs, QStringLiteral("所有"));
        EXPECT_EQ(f_fxd->coord.ymax, c.ymax) << c.k;
        EXPECT_EQ(f_fxd->coord.ylabels[1], QString::number(c.ymax / 10)) << c.k;
        EXPECT_EQ(f_fxd->coord.xmax, 33);
    }
    // Equal counts keep number order: the 27 zeros first, then 1..6.
    form->rb_aappcs->click();
    for (int i = 1; i <= 27; ++i)
        EXPECT_EQ(f_fxd->coord.xlabels[size_t(i)], QString::number(i + 6)) << i;
    for (int i = 28; i <= 33; ++i)
        EXPECT_EQ(f_fxd->coord.xlabels[size_t(i)], QString::number(i - 27)) << i;
    form->rb_lhtj->click();
    EXPECT_EQ(f_fxd->coord.xmax, 16);
    EXPECT_EQ(f_fxd->coord.xlabels[16], QStringLiteral("1"));
    form->rb_ahm->click();
    EXPECT_EQ(f_fxd->coord.xlabels[16], QStringLiteral("16"));
}

TEST_F(statistics_area, item_statistics_follow_the_remainder_choice)
{
    open_on(repeated_low(4));
    enter_text(form->combo_fxtj_nearqs, QStringLiteral("1"));
    EXPECT_EQ(text("l_2lhqs"), QStringLiteral("2组连号:0期"));
    EXPECT_EQ(text("l_5lhqs"), QStringLiteral("5组连号:1期"));
    EXPECT_EQ(form->item_widget(QStringLiteral("l_5lhqspic"))->width(), 70);
    EXPECT_EQ(text("l_5lhqsper"), QStringLiteral("100%"));
    EXPECT_TRUE(form->item_widget(QStringLiteral("l_y3"))->isHidden());
    form->cb_ys->setCurrentText(QStringLiteral("除四余数"));
    EXPECT_FALSE(form->item_widget(QStringLiteral("l_y3"))->isHidden());
    EXPECT_TRUE(form->item_widget(QStringLiteral("l_y4"))->isHidden());
    EXPECT_EQ(text("l_y0"), QStringLiteral("除四余零数:1"));
    EXPECT_EQ(text("l_y1"), QStringLiteral("除四余一数:2"));
    form->cb_blueys->setCurrentText(QStringLiteral("除五余数"));
    EXPECT_FALSE(form->item_widget(QStringLiteral("l_bluey4"))->isHidden());
    EXPECT_EQ(text("l_bluey1"), QStringLiteral("除五余一数:1"));
    EXPECT_EQ(form->item_widget(QStringLiteral("l_bluey1pic"))->width(), 35);
    EXPECT_EQ(text("l_bluey1per"), QStringLiteral("100%"));
    auto* zone1 = form->findChild<QLineEdit*>(QStringLiteral("e_1to5"));
    ASSERT_NE(zone1, nullptr);
    EXPECT_EQ(zone1->text(), QStringLiteral("4"));
}

TEST_F(statistics_area, cold_hot_settings_are_stored_and_shown)
{
    open_on(plain_draws(60));
    struct {
        bool special;
        const char* keys[3];
    } cases[] = {{false, {"qs", "coldcs", "hotcs"}}, {true, {"f_qs", "f_coldcs", "f_hotcs"}}};
    for (const auto& c : cases) {
        vztest::responder().modal_hooks.push_back([](QDialog& d) {
            auto& dlg = dynamic_cast<Tf_coldhotset&>(d);
            EXPECT_EQ(dlg.e_qsfield->text(), QStringLiteral("10"));
            dlg.e_qsfield->setText(QStringLiteral(" 20 "));
            dlg.e_cold->setText(QStringLiteral("1"));
            dlg.e_hot->setText(QStringLiteral("5"));
            return int(QDialog::Accepted);
        });
        (c.special ? form->b_f_coldhotset : form->b_coldhotset)->click();
        const int32_t expected[] = {20, 1, 5};
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(platform::settings_store::instance().read_integer(QString::fromLatin1(c.keys[i]), -1), expected[i])
                << c.keys[i];
        EXPECT_EQ(dm.recno(), 60);
    }
    EXPECT_EQ(red_qs, 20);
    EXPECT_EQ(blue_hotcs, 5);
    const QString label = form->l_coldhot->text();
    EXPECT_TRUE(label.startsWith(QStringLiteral("红码冷号:")));
    EXPECT_TRUE(label.contains(QStringLiteral(";  红码温号:")));
    EXPECT_TRUE(label.contains(QStringLiteral(";  红码热号:")));
    EXPECT_FALSE(label.contains(QStringLiteral(":0"))) << "numbers without leading zeros";

    // A cold value that is not an integer: the message while the dialog stays open with what was
    // typed, and nothing changes anywhere when it is then cancelled.
    vztest::responder().clear();
    vztest::responder().modal_hooks.push_back([](QDialog& d) {
        auto& dlg = dynamic_cast<Tf_coldhotset&>(d);
        QApplication::setActiveWindow(&dlg);
        dlg.e_qsfield->setText(QStringLiteral("30"));
        dlg.e_cold->setText(QStringLiteral("1.5"));
        dlg.b_ok->click();
        EXPECT_EQ(vztest::responder().log.size(), 1u);
        EXPECT_TRUE(dlg.isVisible());
        EXPECT_TRUE(dlg.e_cold->hasFocus());
        EXPECT_EQ(dlg.e_qsfield->text(), QStringLiteral("30"));
        EXPECT_EQ(dlg.e_cold->text(), QStringLiteral("1.5"));
        dlg.b_cancel->click();
        return dlg.result();
    });
    form->b_coldhotset->click();
    EXPECT_EQ(vztest::responder().log.size(), 1u);
    EXPECT_EQ(red_qs, 20);
    EXPECT_EQ(red_coldcs, 1);
    EXPECT_EQ(platform::settings_store::instance().read_integer(QStringLiteral("qs"), -1), 20);
    EXPECT_EQ(form->l_coldhot->text(), label);

    // Cancel changes nothing either.
    vztest::responder().modal_hooks.push_back([](QDialog& d) {
        dynamic_cast<Tf_coldhotset&>(d).e_qsfield->setText(QStringLiteral("40"));
        return int(QDialog::Rejected);
    });
    form->b_coldhotset->click();
    EXPECT_EQ(red_qs, 20);
}

// Over the last hundred of the real draws at the small screen, every number's count stands over
// its red bar, left of the bars' shared edge, and its omission over its blue bar right of it, each
// off the edge by half the blank that keeps two values from reading as one number, for the main
// and for the special numbers, also where the two are equal.
// Cold/hot settings the settings file does not take are refused in the form of every refused
// write, with the warning icon; the counts stay as the file has them.
TEST_F(statistics_area, cold_hot_settings_the_file_refuses_change_nothing)
{
    open_on(plain_draws(60));
    // A plain file where the settings file's folder belongs: nothing can be written there.
    const QString plain = folder.file(QStringLiteral("plain"));
    ASSERT_TRUE(platform::save_file(plain, QByteArray("x")).isEmpty());
    const QString ini = plain + QStringLiteral("/settings.ini");
    platform::settings_store::instance().set_file(ini);
    vztest::responder().clear();
    vztest::responder().modal_hooks.push_back([](QDialog& d) {
        auto& dlg = dynamic_cast<Tf_coldhotset&>(d);
        dlg.e_qsfield->setText(QStringLiteral("20"));
        dlg.e_cold->setText(QStringLiteral("1"));
        dlg.e_hot->setText(QStringLiteral("5"));
        return int(QDialog::Accepted);
    });
    form->b_coldhotset->click();
    EXPECT_EQ(red_qs, 10);
    EXPECT_EQ(red_coldcs, 0);
    EXPECT_EQ(red_hotcs, 3);
    EXPECT_EQ(platform::settings_store::instance().read_integer(QStringLiteral("qs"), -1), -1);
    ASSERT_EQ(vztest::responder().log.size(), 1u) << vztest::responder().texts().join(u'\n').toStdString();
    const auto& told = vztest::responder().log[0];
    EXPECT_TRUE(told.warning);
    EXPECT_EQ(told.text, QStringLiteral("无法保存设置文件“") + ini +
                             QStringLiteral("”：路径中有一项不是文件夹。这个文件没有创建，冷热号的设置没有保存，统计仍按原来的设置。"
                                            "请先检查这个文件和它所在的文件夹，然后再设置一次。"));
}

TEST_F(statistics_area, every_count_and_omission_is_drawn_over_its_bars)
{
    vztest::load_shared_history(dm);
    dm.last();
    open();
    form->resize(1024, 700);
    QApplication::processEvents();
    bool some_equal = false;
    for (QRadioButton* pool : {form->rb_hhtj, form->rb_lhtj}) {
        pool->click();
        std::vector<platform::drawn_text> texts;
        platform::record_drawn_texts(&texts);
        form->draw_hmtj_jzd();
        platform::record_drawn_texts(nullptr);
        const tcoordinate& k = f_fxd->coord;
        const bool red = pool == form->rb_hhtj;
        const int32_t p = red ? 33 : 16;
        ASSERT_EQ(k.xmax, p);
        const tjq_stats& stats = red ? form->red_stats : form->blue_stats;
        const int side = chart_labels::side_gap(form->i_hmtjjzd->picture());
        // The texts over the bars: inside the axes, above the x axis.
        std::vector<platform::drawn_text> over;
        for (const platform::drawn_text& t : texts)
            if (t.picture == &form->i_hmtjjzd->picture() && t.box.bottom() < k.y0 && t.box.left() > k.x0)
                over.push_back(t);
        EXPECT_EQ(int(over.size()), 2 * p) << (red ? "red" : "blue");
        for (int32_t i = 1; i <= p; ++i) {
            const tjq_stat_rec& e = stats[size_t(i)];
            const int right = coord_round(i * double(k.xscale)) + k.x0;
            const auto drawn = [&](const QString& text, bool left_of) {
                return std::any_of(over.begin(), over.end(), [&](const platform::drawn_text& t) {
                    return t.text == text &&
                       (left_of ? t.layout.right() + 1 == right - (side + 1) / 2 : t.layout.left() == right + side / 2);
                });
            };
            EXPECT_TRUE(drawn(QString::number(e.cs), true)) << "count of " << i << (red ? " red" : " blue");
            EXPECT_TRUE(drawn(QString::number(e.yl), false)) << "omission of " << i << (red ? " red" : " blue");
            some_equal = some_equal || e.cs == e.yl;
        }
        for (size_t a = 0; a < over.size(); ++a)
            for (size_t b = a + 1; b < over.size(); ++b)
                EXPECT_FALSE(over[a].box.intersects(over[b].box)) << over[a].text.toStdString() << " " << over[b].text.toStdString();
    }
    EXPECT_TRUE(some_equal) << "the range holds a number whose count equals its omission";
}

TEST_F(statistics_area, screenshots_over_the_real_history)
{
    if (!vztest::load_built_strips())
        vztest::install_strips();
    vztest::load_shared_history(dm);
    dm.last();
    open();
    EXPECT_EQ(form->sb_fxtj->maximum(), 2513);
    EXPECT_EQ(red_total(), 600);
    EXPECT_TRUE(vztest::write_screenshot(QStringLiteral("tjq_bars.png"), form->grab().toImage()));
    vztest::pick(form->combo_fxtj_nearqs, QStringLiteral("所有"));
    form->PageControl2->setCurrentWidget(form->ts_fxtj1);
    EXPECT_TRUE(vztest::write_screenshot(QStringLiteral("tjq_items1.png"), form->grab().toImage()));
    form->cb_ys->setCurrentText(QStringLiteral("除五余数"));
    form->cb_blueys->setCurrentText(QStringLiteral("除四余数"));
    form->PageControl2->setCurrentWidget(form->ts_fxtj2);
    EXPECT_TRUE(vztest::write_screenshot(QStringLiteral("tjq_items2.png"), form->grab().toImage()));

    Tf_coldhotset dialog;
    dialog.adjustSize();
    dialog.show();
    EXPECT_TRUE(vztest::write_screenshot(QStringLiteral("coldhotset.png"), dialog.grab().toImage()));
}

} // namespace
