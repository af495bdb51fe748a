// The whole program on a history of no, one and two draws: every page of every screen is shown
// without a message, an error or a long wait; and the "近 N" settings keep the user's N while the
// history is shorter.
#include "form_walk.h"
#include "program_folder.h"

#include "combination/u_zh.h"
#include "core/shared_state.h"
#include "indicators/u_tdsh.h"
#include "indicators/u_zbpx.h"
#include "indicators/u_zbpxz.h"
#include "platform/application.h"
#include "platform/string_grid.h"
#include "shell/startup.h"
#include "shell/u_main.h"
#include "shell/u_set.h"
#include "views/u_fxd.h"
#include "views/u_moredb.h"
#include "views/u_tjq.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <gtest/gtest.h>

#include <functional>

namespace {

// Runs the steps of a walk through the program and notes every fault of one: a message box (the
// platform error's included), an error that escaped its handler, a modal window nobody expected,
// a step slower than a second.
// The second a step may take is the optimised program's; a sanitizer build runs the same code
// several times slower.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr qint64 step_limit_ms = 5000;
#else
constexpr qint64 step_limit_ms = 1000;
#endif

class walk {
public:
    void step(const QString& where, const std::function<void()>& action)
    {
        platform::scripted_responder& r = vztest::responder();
        r.log.clear();
        r.unanswered = 0;
        QElapsedTimer clock;
        clock.start();
        try {
            action();
            QApplication::processEvents();
        } catch (const std::exception& e) {
            faults << where + QStringLiteral(": raised ") + QString::fromUtf8(e.what());
        }
        const qint64 ms = clock.elapsed();
        if (ms > step_limit_ms)
            faults << where + QStringLiteral(": took %1 ms").arg(ms);
        for (const QString& t : r.texts())
            faults << where + QStringLiteral(": said \"") + t + u'"';
        if (r.unanswered)
            faults << where + QStringLiteral(": opened a modal window");
        ++steps;
    }

    // Every page of every page control of `form`, each reached from another page.
    void pages_of(QWidget* form, const QString& name)
    {
        for (QTabWidget* tw : form->findChildren<QTabWidget*>()) {
            shelltest::bring_forward(tw, form);
            const int n = tw->count();
            const int first = tw->currentIndex();
            for (int k = 1; k <= n; ++k) {
                const int i = (first + k) % n;
                if (!tw->isTabVisible(i) || !tw->isTabEnabled(i))
                    continue;
                step(name + u'/' + tw->tabText(i).trimmed(), [tw, i] { tw->setCurrentIndex(i); });
            }
        }
    }

    // The "自定义" choice of every period selector of `form`, then the choice it had before.
    void custom_ranges_of(QWidget* form, const QString& name)
    {
        for (QRadioButton* rb : form->findChildren<QRadioButton*>()) {
            if (rb->text() != QStringLiteral("自定义") || !rb->isEnabled())
                continue;
            QRadioButton* before = nullptr;
            for (QRadioButton* other : rb->parentWidget()->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly))
                if (other != rb && other->isChecked())
                    before = other;
            shelltest::bring_forward(rb, form);
            step(name + QStringLiteral("/自定义 ") + rb->objectName(), [rb] { rb->click(); });
            if (before)
                step(name + u'/' + before->objectName(), [before] { before->click(); });
        }
    }

    QStringList faults;
    int steps = 0;
};

class short_history : public testing::Test {
protected:
    void start(const std::vector<tdrawrec>& type0)
    {
        pf.write_draws(0, type0);
        shell::create_forms({pf.path(), false});
        f_main->show();
        vztest::responder().clear();
    }
    void TearDown() override { shell::free_forms(); }

    // The menu of the main window with this caption.
    static QList<QAction*> menu_items(const QString& caption)
    {
        QList<QAction*> out;
        for (QAction* m : f_main->menuBar()->actions())
            if (m->text() == caption && m->menu())
                for (QAction* a : m->menu()->actions())
                    if (!a->isSeparator())
                        out << a;
        return out;
    }

    shelltest::program_folder pf;
};

TEST_F(short_history, every_page_shows_quietly_on_no_one_and_two_draws)
{
    const std::vector<tdrawrec> two = {shelltest::make_draw({2020001, {1, 5, 9, 14, 22, 30}, 7}),
                                       shelltest::make_draw({2020002, {2, 5, 11, 17, 26, 29}, 3})};
    pf.write_draws(1, {two[0]});
    pf.write_draws(2, two);
    start({});  // the built-in type with an empty draw file

    walk w;
    // Type 0 holds no draw, type 1 one and type 2 two; the type dialog switches between them.
    for (int type = 0; type <= 2; ++type) {
        const QString at = QStringLiteral("%1 draws: ").arg(type);
        if (type > 0) {
            shelltest::answer_type_dialog(type);
            w.step(at + QStringLiteral("switch type"), [] { f_main->n_cpstyle->trigger(); });
        }
        ASSERT_EQ(dm.recordcount(), type);

        // Every item of the 组件 menu and the screen it opens.
        const std::pair<QAction*, QWidget*> screens[] = {
            {f_main->n_zh, f_zh},     {f_main->n_fxd, f_fxd},     {f_main->n_moredb, f_moredb},
            {f_main->n_tjq, f_tjq},   {f_main->n_zbpx, f_zbpx},   {f_main->n_bluefxd, f_zbpxz},
            {f_main->n_tdsh, f_tdsh}, {f_main->n_set, f_set},
        };
        ASSERT_EQ(menu_items(QStringLiteral("组件")).size(), qsizetype(std::size(screens)));
        for (const auto& [action, form] : screens) {
            w.step(at + action->text(), [action] { action->trigger(); });
            w.pages_of(form, at + action->text());
            w.custom_ranges_of(form, at + action->text());
        }

        // The back-tests of the kill page, each from its own tab.
        w.step(at + QStringLiteral("定胆杀号"), [] { f_main->n_tdsh->trigger(); });
        for (tdsh_kind k : {tdsh_kind::hmsh, tdsh_kind::lmsh, tdsh_kind::hmtd, tdsh_kind::fqtd}) {
            QPushButton* b = f_tdsh->controls(k).start;
            shelltest::bring_forward(b, f_tdsh);
            w.step(at + QStringLiteral("定胆杀号/") + b->objectName(), [b] { b->click(); });
        }

        // The data windows, each shown with its pages and closed again.
        for (QAction* a : menu_items(QStringLiteral("数据维护"))) {
            vztest::responder().modal_hooks.push_back([&w, at, a](QDialog& d) {
                w.pages_of(&d, at + a->text());
                return int(QDialog::Rejected);
            });
            w.step(at + a->text(), [a] { a->trigger(); });
        }
    }
    EXPECT_GT(w.steps, 300);
    EXPECT_TRUE(w.faults.isEmpty()) << qPrintable(w.faults.join(u'\n'));
}

TEST_F(short_history, an_empty_history_gives_empty_tables_and_typed_issues_are_still_checked)
{
    start({});
    f_main->n_fxd->trigger();

    shelltest::show_page(f_fxd->ts_zhxtdb, f_fxd);
    EXPECT_EQ(f_fxd->sg_zhxtdb->row_count(), 1);
    EXPECT_EQ(f_fxd->sg_zhxtdb->cell(0, 0), QStringLiteral("期数"));
    EXPECT_EQ(f_fxd->sg_zhxtdb->cell(11, 0), QStringLiteral("邻孤传"));
    EXPECT_TRUE(vztest::write_screenshot(QStringLiteral("fxd_patterns_table_empty_history.png"), f_main->grab().toImage()));

    shelltest::show_page(f_fxd->ts_zbzhdb, f_fxd);
    EXPECT_EQ(f_fxd->sg_zbzhdb->row_count(), 1);
    EXPECT_EQ(f_fxd->sg_zbzhdb->cell(1, 0), QStringLiteral("开奖号"));
    EXPECT_TRUE(vztest::write_screenshot(QStringLiteral("fxd_puzzle_empty_history.png"), f_main->grab().toImage()));

    f_main->n_tjq->trigger();
    f_main->n_tdsh->trigger();
    Tf_tdsh::sheet_controls& hmsh = f_tdsh->controls(tdsh_kind::hmsh);
    hmsh.start->click();
    EXPECT_EQ(hmsh.grid->row_count(), 1);
    EXPECT_EQ(hmsh.grid->cell(0, 0), QStringLiteral("序号"));
    EXPECT_EQ(hmsh.grid->cell(3, 0), QStringLiteral("公式1"));
    EXPECT_TRUE(vztest::responder().texts().isEmpty()) << qPrintable(vztest::responder().texts().join(u'\n'));

    // A start issue the user typed is still read, and refused as before.
    struct typed_case {
        QComboBox* box;
        QString text;
        std::function<void()> run;
        QString said;
    } cases[] = {
        {f_fxd->cb_zhxtdb_startfrom, QStringLiteral("20a"), [] { f_fxd->fill_zhxtdb(); },
         QStringLiteral("“20a”不是有效的整数。")},
        {f_fxd->cb_zbzh_from, QStringLiteral("x"), [] { f_fxd->fill_zbzhdb(); }, QStringLiteral("“x”不是有效的整数。")},
        {hmsh.qsq, QStringLiteral("y"), [&hmsh] { hmsh.start->click(); }, QStringLiteral("“y”不是有效的整数。")},
        {hmsh.qsq, QStringLiteral("2020001"), [&hmsh] { hmsh.start->click(); },
         QStringLiteral("起始期2020001不在开奖数据中。")},
        {f_tjq->cb_fxtj_from, QStringLiteral("z"), [] { f_tjq->rb_fxtj_self->click(); },
         QStringLiteral("“z”不是有效的整数。")},
    };
    for (const typed_case& c : cases) {
        vztest::responder().clear();
        c.box->setEditText(c.text);
        platform::run_command(c.run);
        EXPECT_EQ(vztest::responder().texts().value(0), c.said) << qPrintable(c.text);
    }
}

// A "近 N" box on a page that counts the latest N draws: how to reach the page, and how many
// draws it counted (none where the page keeps no count to read).
struct period_page {
    const char* name;
    std::function<void()> open;
    QComboBox* box;
    std::function<int32_t()> counted;
};

TEST_F(short_history, a_near_n_box_keeps_its_n_while_the_history_is_shorter)
{
    const std::vector<tdrawrec>& h = shelltest::history();
    start({h.begin(), h.begin() + 2});

    const auto zbpxz_page = [](int page) {
        return [page] {
            f_main->n_bluefxd->trigger();
            shelltest::show_page(f_zbpxz->sheet(page), f_zbpxz);
        };
    };
    const period_page pages[] = {
        {"统计区",
         [] {
             f_main->n_tjq->trigger();
             f_tjq->b_kstj->click();
         },
         f_tjq->combo_fxtj_nearqs,
         [] {
             int32_t sum = 0;
             for (int n = 1; n <= 33; ++n)
                 sum += f_tjq->red_stats[size_t(n)].cs;
             return sum / 6;
         }},
        {"出现次数统计图", zbpxz_page(Tf_zbpxz::pg_tjt), f_zbpxz->combo_tjt_nearqs,
         [] {
             int32_t sum = 0;
             for (const auto& v : f_zbpxz->value_counts)
                 sum += v.n;
             return sum;
         }},
        {"分项统计", zbpxz_page(Tf_zbpxz::pg_fxtj), f_zbpxz->combo_fxtj_nearqs, nullptr},
        {"相生相克",
         [] {
             f_main->n_moredb->trigger();
             shelltest::show_page(f_moredb->ts_xsxk, f_moredb);
         },
         f_moredb->combo_xsxk_nearqs,
         [] {
             int32_t pairs = 0;
             for (int c = 1; c <= 33; ++c)
                 for (int r = 1; r < c; ++r)
                     pairs += f_moredb->xsxk_counts[size_t(c)][size_t(r)];
             return pairs / 15;
         }},
    };

    for (const period_page& p : pages) {
        p.open();
        vztest::pick(p.box, QStringLiteral("100"));
        p.open();  // shown again: the bar stops at 2, the box stays
        EXPECT_EQ(p.box->currentText(), QStringLiteral("100")) << p.name;
        if (p.counted) {
            EXPECT_EQ(p.counted(), 2) << p.name;
        }
    }

    // More draws come in through the draw database window.
    shelltest::answer_database_window([&h] {
        for (size_t i = 2; i < 300; ++i) {
            dm.append();
            for (int f = 0; f < tdrawrec::field_count; ++f)
                dm.setfieldvalue(f, h[i][f]);
        }
        dm.post();
    });
    f_main->n_gxsjq->trigger();
    ASSERT_EQ(dm.recordcount(), 300);

    for (const period_page& p : pages) {
        p.open();
        EXPECT_EQ(p.box->currentText(), QStringLiteral("100")) << p.name;
        if (p.counted) {
            EXPECT_EQ(p.counted(), 100) << p.name;
        }
    }
    EXPECT_TRUE(vztest::responder().texts().isEmpty()) << qPrintable(vztest::responder().texts().join(u'\n'));
}

} // namespace
