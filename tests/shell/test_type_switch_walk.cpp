// The whole program walked through lottery types of other pools and through a cleared and an
// imported history: after every switch and every change of the draws, the statistics area, the
// special-number analysis, the trend window and the cold/hot settings show only numbers of the
// current pools and issues the store holds, and their figures are counts over the current store.
#include "form_walk.h"
#include "program_folder.h"

#include "core/shared_state.h"
#include "indicators/u_zbpxz.h"
#include "platform/application.h"
#include "platform/host.h"
#include "platform/string_grid.h"
#include "shell/startup.h"
#include "shell/u_gxsjq.h"
#include "shell/u_main.h"
#include "views/u_coldhot.h"
#include "views/u_fxd.h"
#include "views/u_moredb.h"
#include "views/u_tjq.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTabWidget>
#include <gtest/gtest.h>

#include <functional>
#include <set>

namespace {

struct pools {
    int32_t red;
    int32_t blue;
};

// Draws of a pool: a fixed pseudo-random choice, so the counts differ from number to number and
// the numbers beyond another type's pool occur.
std::vector<tdrawrec> draws_of(pools p, int32_t first_issue, int n, uint32_t seed)
{
    std::vector<tdrawrec> out;
    uint32_t x = seed;
    const auto next = [&x](uint32_t m) {
        x = x * 1103515245u + 12345u;
        return (x >> 16) % m;
    };
    for (int i = 0; i < n; ++i) {
        std::set<int32_t> reds;
        while (int(reds.size()) < std::min(6, p.red))
            reds.insert(int32_t(next(uint32_t(p.red))) + 1);
        tdrawrec r;
        r[tdrawrec::issue] = first_issue + i;
        int k = 0;
        for (int32_t v : reds)
            r[tdrawrec::red1 + k++] = v;
        r[tdrawrec::blue] = int32_t(next(uint32_t(p.blue))) + 1;
        out.push_back(r);
    }
    return out;
}

std::vector<int32_t> numbers_in(const QString& text)
{
    std::vector<int32_t> out;
    static const QRegularExpression number(QStringLiteral("\\d+"));
    for (auto it = number.globalMatch(text); it.hasNext();)
        out.push_back(it.next().captured().toInt());
    return out;
}

// One part of a cold/hot label: the numbers after `head` up to the next ';'.
std::vector<int32_t> coldhot_part(const QString& label, const QString& head)
{
    const qsizetype at = label.indexOf(head);
    if (at < 0)
        return {};
    const qsizetype from = at + head.size();
    const qsizetype end = label.indexOf(u';', from);
    return numbers_in(label.mid(from, end < 0 ? -1 : end - from));
}

class type_switch_walk : public testing::Test {
protected:
    void SetUp() override
    {
        // Type 1 draws 35 main and 12 special numbers, type 2 six main numbers of six and 10
        // special ones.
        QStringList lines = shelltest::shipped_type_lines();
        // Type k's lines: its name at 1 + 4k, then the main and the special pool.
        lines[2 + 4 * 1] = QStringLiteral("35");
        lines[3 + 4 * 1] = QStringLiteral("12");
        lines[2 + 4 * 2] = QStringLiteral("6");
        lines[3 + 4 * 2] = QStringLiteral("10");
        pf.write_text(QStringLiteral("database/cpstyle.txt"), lines.join(u'\n') + u'\n');
        pf.write_draws(0, shelltest::history());
        pf.write_draws(1, draws_of({35, 12}, 2021001, 300, 7));
        pf.write_draws(2, draws_of({6, 10}, 2022001, 1, 11));
        shell::create_forms({pf.path(), false});
        f_main->show();
        vztest::responder().clear();
    }
    void TearDown() override { shell::free_forms(); }

    static void switch_to(int type)
    {
        shelltest::answer_type_dialog(type);
        f_main->n_cpstyle->trigger();
    }
    // The draw database window with `act` done in it.
    static void in_database_window(const std::function<void()>& act)
    {
        shelltest::answer_database_window(act);
        f_main->n_gxsjq->trigger();
    }

    shelltest::program_folder pf;
};

// What one step of the walk expects: the pools in force and the number of draws stored.
struct step_expectation {
    QString name;
    pools p;
    int32_t draws;
};

// Counts over the draws the store holds, read record by record: what every figure is checked
// against.
class store_counts {
public:
    explicit store_counts(const t_s_dm& s) : s_(s) {}
    int32_t n() const { return s_.recordcount(); }
    // The last `k` draws (all of them when fewer), newest first.
    std::vector<const tdrawrec*> last(int32_t k) const
    {
        std::vector<const tdrawrec*> out;
        for (int32_t r = n(); r >= 1 && int32_t(out.size()) < k; --r)
            out.push_back(&s_.record(r));
        return out;
    }
    int32_t red_hits(int32_t k, int32_t number) const
    {
        int32_t c = 0;
        for (const tdrawrec* d : last(k))
            for (int i = tdrawrec::red1; i <= tdrawrec::red6; ++i)
                c += (*d)[i] == number ? 1 : 0;
        return c;
    }
    int32_t blue_hits(int32_t k, int32_t number) const
    {
        int32_t c = 0;
        for (const tdrawrec* d : last(k))
            c += (*d)[tdrawrec::blue] == number ? 1 : 0;
        return c;
    }
    int32_t odd_reds(int32_t k) const
    {
        int32_t c = 0;
        for (const tdrawrec* d : last(k))
            for (int i = tdrawrec::red1; i <= tdrawrec::red6; ++i)
                c += (*d)[i] % 2;
        return c;
    }
    // Draws since the special number `v` was last drawn within the last `k` draws (0 when the
    // newest has it, the whole span when none has).
    int32_t blue_omission(int32_t k, int32_t v) const
    {
        const std::vector<const tdrawrec*> span = last(k);
        for (size_t i = 0; i < span.size(); ++i)
            if ((*span[i])[tdrawrec::blue] == v)
                return int32_t(i);
        return int32_t(span.size());
    }
    QStringList issues() const
    {
        QStringList out;
        for (int32_t r = 1; r <= n(); ++r)
            out << QString::number(s_.record(r)[tdrawrec::issue]);
        return out;
    }
    bool holds(const QString& issue) const
    {
        bool number = false;
        const int32_t wanted = issue.toInt(&number);
        for (int32_t r = 1; number && r <= n(); ++r)
            if (s_.record(r)[tdrawrec::issue] == wanted && QString::number(wanted) == issue)
                return true;
        return false;
    }

private:
    const t_s_dm& s_;
};

// The cold/warm/hot parts of a label as the classification of the last `window` draws gives
// them: numbers 1..pool by their count, cold first.
std::array<std::vector<int32_t>, 3> classified(const store_counts& c, bool special, int32_t pool)
{
    std::array<std::vector<int32_t>, 3> out;
    if (c.n() == 0)
        return out;
    const int32_t window = special ? blue_qs : red_qs;
    const int32_t cold = special ? blue_coldcs : red_coldcs, hot = special ? blue_hotcs : red_hotcs;
    for (int32_t v = 1; v <= pool; ++v) {
        const int32_t k = special ? c.blue_hits(window, v) : c.red_hits(window, v);
        out[k <= cold ? 0 : k >= hot ? 2 : 1].push_back(v);
    }
    return out;
}

class walk_checks {
public:
    explicit walk_checks(const step_expectation& e) : e_(e), c_(dm) {}

    void all()
    {
        ASSERT_EQ(dm.recordcount(), e_.draws) << qPrintable(e_.name);
        ASSERT_EQ(red_max, e_.p.red) << qPrintable(e_.name);
        ASSERT_EQ(blue_max, e_.p.blue) << qPrintable(e_.name);
        statistics_area();
        coldhot_dialogs();
        special_number_analysis();
        trend_window();
        correlation_pickers();
    }

    // 更多图表's 关联分析 pickers offer "all" and the numbers of the current pools.
    void correlation_pickers()
    {
        const QString at = e_.name + QStringLiteral(" 关联分析: ");
        f_main->n_moredb->trigger();
        QApplication::processEvents();
        QStringList reds{QStringLiteral("all")}, blues{QStringLiteral("all")};
        for (int32_t k = 1; k <= e_.p.red; ++k)
            reds << QStringLiteral("%1").arg(k, 2, 10, QLatin1Char('0'));
        for (int32_t k = 1; k <= e_.p.blue; ++k)
            blues << QString::number(k);
        for (int i = 1; i <= 7; ++i) {
            const auto* box = vztest::named_child<QComboBox>(f_moredb, QStringLiteral("cb_glfx_%1").arg(i));
            ASSERT_NE(box, nullptr);
            QStringList items;
            for (int k = 0; k < box->count(); ++k)
                items << box->itemText(k);
            EXPECT_EQ(items.join(u' ').toStdString(), (i == 7 ? blues : reds).join(u' ').toStdString())
                << qPrintable(at + box->objectName());
            EXPECT_TRUE(items.contains(box->currentText())) << qPrintable(at + box->currentText());
            EXPECT_EQ(box->currentIndex(), items.indexOf(box->currentText())) << qPrintable(at + box->objectName());
        }
        shelltest::show_page(f_moredb->ts_glfx, f_moredb);
        QApplication::processEvents();
        EXPECT_TRUE(vztest::write_screenshot(QStringLiteral("type_switch/glfx_%1.png").arg(shot_), f_main->grab().toImage()));
    }

    // 统计区 as the menu opens it, without a new start of the count.
    void statistics_area()
    {
        const QString at = e_.name + QStringLiteral(" 统计区: ");
        f_main->n_tjq->trigger();
        QApplication::processEvents();
        Tf_tjq& t = *f_tjq;
        EXPECT_EQ(t.cb_fxtj_from->model(), t.cb_fxtj_to->model()) << qPrintable(at) << "one list behind both ends";
        issue_list(at + QStringLiteral("issue lists"), t.cb_fxtj_from);
        issue_list(at + QStringLiteral("issue lists"), t.cb_fxtj_to);
        EXPECT_EQ(t.sb_fxtj->maximum(), std::max(1, e_.draws)) << qPrintable(at);

        const int32_t n = 100;  // the N of 近 and the length of the default custom range
        for (int32_t k = 1; k <= 40; ++k) {
            const bool red_in = k <= e_.p.red, blue_in = k <= e_.p.blue;
            EXPECT_EQ(t.red_stats[size_t(k)].hm, red_in ? k : 0) << qPrintable(at) << " red " << k;
            EXPECT_EQ(t.red_stats[size_t(k)].cs, red_in ? c_.red_hits(n, k) : 0) << qPrintable(at) << " red " << k;
            EXPECT_EQ(t.blue_stats[size_t(k)].hm, blue_in ? k : 0) << qPrintable(at) << " blue " << k;
            EXPECT_EQ(t.blue_stats[size_t(k)].cs, blue_in ? c_.blue_hits(n, k) : 0) << qPrintable(at) << " blue " << k;
        }
        const auto* odd = qobject_cast<QLabel*>(t.item_widget(QStringLiteral("l_jsgs")));
        ASSERT_NE(odd, nullptr);
        EXPECT_EQ(odd->text(), QStringLiteral("奇数个数:") + QString::number(c_.odd_reds(n))) << qPrintable(at);

        // The bar chart's axis: one labelled tick per number of the pool shown.
        for (QRadioButton* pool : {t.rb_lhtj, t.rb_hhtj}) {
            pool->click();
            const int32_t p = pool == t.rb_hhtj ? e_.p.red : e_.p.blue;
            EXPECT_EQ(f_fxd->coord.xmax, p) << qPrintable(at + pool->text());
            EXPECT_EQ(f_fxd->coord.xlabelcount, p) << qPrintable(at + pool->text());
            for (int i = 1; i <= p; ++i)
                EXPECT_EQ(f_fxd->coord.xlabels[size_t(i)], QString::number(i)) << qPrintable(at + pool->text());
        }
        coldhot_labels(at);
        EXPECT_TRUE(vztest::write_screenshot(QStringLiteral("type_switch/tjq_%1.png").arg(shot_), f_main->grab().toImage()));
    }

    void coldhot_labels(const QString& at)
    {
        const std::pair<QLabel*, bool> labels[] = {{f_tjq->l_coldhot, false}, {f_tjq->l_f_coldhot, true}};
        for (const auto& [label, special] : labels) {
            const QString kind = special ? QStringLiteral("蓝码") : QStringLiteral("红码");
            const auto want = classified(c_, special, special ? e_.p.blue : e_.p.red);
            const QString heads[] = {kind + QStringLiteral("冷号:"), kind + QStringLiteral("温号:"),
                                     kind + QStringLiteral("热号:")};
            for (int part = 0; part < 3; ++part)
                EXPECT_EQ(coldhot_part(label->text(), heads[part]), want[size_t(part)])
                    << qPrintable(at + heads[part] + u' ' + label->text());
        }
    }

    // Each cold/hot settings dialog taken with a new window: the labels follow the new settings
    // over the current store.
    void coldhot_dialogs()
    {
        const QString at = e_.name + QStringLiteral(" 冷热号设置: ");
        f_main->n_tjq->trigger();
        const std::pair<QPushButton*, const char*> buttons[] = {{f_tjq->b_coldhotset, "20"}, {f_tjq->b_f_coldhotset, "12"}};
        for (const auto& [button, window] : buttons) {
            vztest::responder().modal_hooks.push_back([window = QString::fromLatin1(window)](QDialog& d) {
                vztest::named_child<QLineEdit>(&d, QStringLiteral("e_qsfield"))->setText(window);
                return int(QDialog::Accepted);
            });
            button->click();
            coldhot_labels(at + button->text());
        }
    }

    // 蓝号分析: the special number over its pool, its omission and occurrence pages.
    void special_number_analysis()
    {
        const QString at = e_.name + QStringLiteral(" 蓝号分析: ");
        f_main->n_bluefxd->trigger();
        QApplication::processEvents();
        Tf_zbpxz& z = *f_zbpxz;
        EXPECT_EQ(z.qzfrom, 1) << qPrintable(at);
        EXPECT_EQ(z.qzto, e_.p.blue) << qPrintable(at);
        for (QComboBox* box : z.findChildren<QComboBox*>())
            if (box->objectName().contains(QStringLiteral("from")) || box->objectName().endsWith(QStringLiteral("to")))
                issue_list(at + box->objectName(), box);

        shelltest::show_page(z.sheet(Tf_zbpxz::pg_ylcstjt), &z);
        const int32_t span = std::min(100, e_.draws);
        EXPECT_EQ(z.ylcs_draws, span) << qPrintable(at) << "遗漏次数统计图";
        for (int32_t v = 1; v <= e_.p.blue; ++v)
            EXPECT_EQ(z.cur_yl[size_t(v)].n, e_.draws == 0 ? 0 : c_.blue_omission(span, v))
                << qPrintable(at) << "本次遗漏 of " << v;

        shelltest::show_page(z.sheet(Tf_zbpxz::pg_tjt), &z);
        const int32_t near = z.combo_tjt_nearqs->currentText().toInt();
        for (int32_t v = 0; v < zbpxz_stats::count_size; ++v) {
            const int32_t want = v >= 1 && v <= e_.p.blue ? c_.blue_hits(near, v) : 0;
            if (z.value_counts[size_t(v)].value == v)
                EXPECT_EQ(z.value_counts[size_t(v)].n, want) << qPrintable(at) << "出现次数 of " << v;
        }
        EXPECT_TRUE(vztest::write_screenshot(QStringLiteral("type_switch/zbpxz_%1.png").arg(shot_), f_main->grab().toImage()));
    }

    // The trend window's red omission table: a column per number of the pool, a row per draw.
    void trend_window()
    {
        const QString at = e_.name + QStringLiteral(" 综合分析: ");
        f_main->n_fxd->trigger();
        shelltest::show_page(f_fxd->ts_zhyltb, f_fxd);
        QApplication::processEvents();
        issue_list(at + QStringLiteral("cb_zhyltb_startfrom"), f_fxd->cb_zhyltb_startfrom);
        issue_list(at + QStringLiteral("cb_zhyltb_to"), f_fxd->cb_zhyltb_to);
        const platform::string_grid& g = *f_fxd->sg_zhyltb;
        ASSERT_EQ(g.col_count(), e_.p.red + 2) << qPrintable(at);
        for (int32_t k = 1; k <= e_.p.red; ++k)
            EXPECT_EQ(g.cell(k, 0), QString::number(k)) << qPrintable(at);
        static const QRegularExpression issue(QStringLiteral("^\\d{7}$"));
        // A stored prediction row is shown under its name.
        const QString prediction = QStringLiteral("预测区");
        const auto shown_issue = [&prediction](int32_t i) {
            return i == prediction_issue ? prediction : QString::number(i);
        };
        int rows = 0;
        for (int r = 1; r < g.row_count(); ++r)
            if (issue.match(g.cell(0, r)).hasMatch() || g.cell(0, r) == prediction) {
                ++rows;
                EXPECT_TRUE(c_.holds(g.cell(0, r) == prediction ? QString::number(prediction_issue) : g.cell(0, r)))
                    << qPrintable(at + g.cell(0, r));
            }
        EXPECT_EQ(rows, std::min(100, e_.draws)) << qPrintable(at);
        if (e_.draws > 0) {
            // The newest draw's row: its numbers stand in their own columns.
            const tdrawrec& d = dm.record(dm.recordcount());
            int row = -1;
            for (int r = 1; r < g.row_count(); ++r)
                if (g.cell(0, r) == shown_issue(d[tdrawrec::issue]))
                    row = r;
            ASSERT_GE(row, 1) << qPrintable(at);
            for (int i = tdrawrec::red1; i <= tdrawrec::red6; ++i)
                EXPECT_EQ(g.cell(d[i], row).toInt(), d[i]) << qPrintable(at);
        }
        EXPECT_TRUE(vztest::write_screenshot(QStringLiteral("type_switch/fxd_%1.png").arg(shot_), f_main->grab().toImage()));
    }

    // A box of issues: every issue it lists is one the store holds, in store order, and it
    // shows one of them (nothing on an empty store).
    void issue_list(const QString& at, QComboBox* box)
    {
        QStringList listed;
        for (int i = 0; i < box->count(); ++i)
            listed << box->itemText(i);
        const QStringList stored = c_.issues();
        EXPECT_EQ(listed.size(), stored.size()) << qPrintable(at);
        for (qsizetype i = 0; i < std::min(listed.size(), stored.size()); ++i)
            if (listed[i] != stored[i]) {
                ADD_FAILURE() << qPrintable(at) << ": item " << i << " is " << qPrintable(listed[i]) << ", the store's "
                              << qPrintable(stored[i]);
                break;
            }
        if (e_.draws == 0)
            EXPECT_TRUE(box->currentText().isEmpty()) << qPrintable(at + box->currentText());
        else
            EXPECT_TRUE(c_.holds(box->currentText())) << qPrintable(at + box->currentText());
    }

    QString shot_;

private:
    step_expectation e_;
    store_counts c_;
};

TEST_F(type_switch_walk, every_window_counts_the_draws_of_the_current_type)
{
    platform::scripted_responder& said = vztest::responder();
    QStringList messages;
    int shot = 0;
    const auto check = [&](const step_expectation& e) {
        walk_checks w(e);
        w.shot_ = QStringLiteral("%1").arg(shot++);
        w.all();
        // The questions of 清空 and 导入 are the user's; nothing else may be said.
        for (const platform::scripted_responder::shown& m : said.log)
            if (!m.question)
                messages << e.name + QStringLiteral(": ") + m.text;
        said.clear();
    };

    check({QStringLiteral("双色球"), {33, 16}, 2513});
    // The user's choices on 统计区: the custom range, a bar series off.
    f_main->n_tjq->trigger();
    f_tjq->rb_fxtj_self->click();
    f_tjq->cb_conccs->click();
    ASSERT_FALSE(f_tjq->cb_conccs->isChecked());

    // The user's picks on 关联分析: red 05 and 33 are in the pools of 35/12, blue 14 is not.
    f_main->n_moredb->trigger();
    const std::pair<const char*, const char*> picks[] = {{"cb_glfx_1", "05"}, {"cb_glfx_2", "33"}, {"cb_glfx_7", "14"}};
    for (const auto& [box, item] : picks)
        vztest::pick(vztest::named_child<QComboBox>(f_moredb, QString::fromLatin1(box)), QString::fromLatin1(item));

    switch_to(1);
    EXPECT_TRUE(f_tjq->rb_fxtj_self->isChecked());
    EXPECT_FALSE(f_tjq->cb_conccs->isChecked());
    EXPECT_EQ(f_tjq->l_tjq->text(), QStringLiteral("共100期")) << "the 双色球 range ends are not stored here";
    check({QStringLiteral("35/12"), {35, 12}, 300});
    const std::pair<const char*, const char*> kept[] = {{"cb_glfx_1", "05"}, {"cb_glfx_2", "33"}, {"cb_glfx_7", "all"}};
    for (const auto& [box, item] : kept)
        EXPECT_EQ(vztest::named_child<QComboBox>(f_moredb, QString::fromLatin1(box))->currentText(), QString::fromLatin1(item))
            << box;
    f_tjq->cb_conccs->click();
    f_tjq->rb_fxtj_nearqs->click();

    switch_to(2);
    EXPECT_TRUE(f_tjq->rb_fxtj_nearqs->isChecked());
    EXPECT_EQ(f_tjq->combo_fxtj_nearqs->currentText(), QStringLiteral("100"));
    check({QStringLiteral("6/10, one draw"), {6, 10}, 1});
    EXPECT_EQ(vztest::named_child<QComboBox>(f_moredb, QStringLiteral("cb_glfx_1"))->currentText(), QStringLiteral("05"));
    EXPECT_EQ(vztest::named_child<QComboBox>(f_moredb, QStringLiteral("cb_glfx_2"))->currentText(), QStringLiteral("all"))
        << "33 is beyond the pool of 6";

    in_database_window([&said] {
        said.answers.push_back(platform::answer::yes);
        f_gxsjq->Button4->click();
    });
    check({QStringLiteral("6/10 cleared"), {6, 10}, 0});

    QString text;
    for (const tdrawrec& r : draws_of({6, 10}, 2023001, 30, 5)) {
        draw_numbers d;
        d.issue = r[tdrawrec::issue];
        for (int i = 0; i < 6; ++i)
            d.reds[size_t(i)] = r[tdrawrec::red1 + i];
        d.blue = r[tdrawrec::blue];
        text += format_draw_line(d, true) + u'\n';
    }
    pf.write_text(QStringLiteral("import.txt"), text);
    in_database_window([&said, this] {
        said.files.push_back(pf.file(QStringLiteral("import.txt")));
        said.answers.push_back(platform::answer::yes);
        f_gxsjq->b_adddr->click();
    });
    check({QStringLiteral("6/10 imported"), {6, 10}, 30});

    // A prediction row entered in the graphical draw entry from another screen, while 统计区
    // stays open in its tab.
    f_main->n_tjq->trigger();
    said.modal_hooks.push_back([](QDialog&) {
        dm.append();
        const std::array<int32_t, 8> row = {prediction_issue, 1, 2, 3, 4, 5, 6, 10};
        for (int f = 0; f < int(row.size()); ++f)
            dm.setfieldvalue(f, row[size_t(f)]);
        dm.post();
        return int(QDialog::Accepted);
    });
    platform::enter_draw(prediction_issue, QStringLiteral("添加到预测区"));
    check({QStringLiteral("6/10 with a prediction row"), {6, 10}, 31});

    switch_to(0);
    check({QStringLiteral("双色球 again"), {33, 16}, 2513});

    EXPECT_TRUE(messages.isEmpty()) << qPrintable(messages.join(u'\n'));
}

} // namespace
