// Every owner-drawn table and chart table of every form at 1024×768 and 1366×768, on a short
// history whose omissions are mostly the 9999 of a number never drawn: no cell text drawn leaves
// its cell, and none is drawn with digits under 7 pixels. Pictures of 遗漏次数统计图 and of tables
// with shortened cells are written under screenshots/.
#include "form_walk.h"
#include "program_folder.h"

#include "core/chart_frame.h"
#include "core/shared_state.h"
#include "indicators/u_tdsh.h"
#include "indicators/u_zbpxz.h"
#include "platform/canvas.h"
#include "platform/cell_text.h"
#include "platform/image_view.h"
#include "platform/string_grid.h"
#include "shell/startup.h"
#include "shell/u_main.h"
#include "views/u_fxd.h"

#include <QApplication>
#include <QDialog>
#include <QLayout>
#include <QPushButton>
#include <QSet>
#include <QTabWidget>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <map>

namespace {

class cell_texts : public testing::TestWithParam<QSize> {
protected:
    QSize screen() const { return GetParam(); }
    void SetUp() override
    {
        // Five draws over a few numbers: most reds and blues were never drawn.
        pf.write_draws(0, {shelltest::make_draw({2020001, {1, 2, 3, 4, 5, 6}, 1}), shelltest::make_draw({2020002, {1, 2, 3, 4, 5, 7}, 1}),
                           shelltest::make_draw({2020003, {1, 2, 3, 4, 6, 8}, 2}), shelltest::make_draw({2020004, {2, 3, 4, 5, 6, 8}, 1}),
                           shelltest::make_draw({2020005, {1, 3, 4, 5, 6, 7}, 2})});
        shell::create_forms({pf.path(), false});
        f_main->show();
        f_main->setWindowState(Qt::WindowNoState);
        f_main->resize(screen());
        shelltest::settle(f_main);
        vztest::responder().clear();
        platform::record_drawn_texts(&drawn);
    }
    void TearDown() override
    {
        platform::record_drawn_texts(nullptr);
        shell::free_forms();
    }

    // Paints `window` and notes each cell text of what was drawn since the last look that
    // leaves its cell or is too small.
    void look(QWidget* window, const QString& where)
    {
        shelltest::settle(window);
        const QImage picture = window->grab().toImage();
        bool shortened = false;
        for (const platform::drawn_text& d : drawn) {
            if (d.cell.isEmpty())
                continue;
            ++seen;
            shown << d.text;
            shortened = shortened || d.text.endsWith(u'…') || d.text.endsWith(QStringLiteral("k+"));
            const auto rect = [](const QRect& r) {
                return QStringLiteral("(%1,%2 %3×%4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
            };
            if (!d.cell.contains(d.box))
                findings << where + QStringLiteral(": \"") + d.text + QStringLiteral("\" ") + rect(d.box) +
                                QStringLiteral(" leaves its cell ") + rect(d.cell);
            if (d.glyph_height < platform::min_cell_glyph_pixels)
                findings << where + QStringLiteral(": \"") + d.text + QStringLiteral("\" has %1-pixel digits").arg(d.glyph_height);
        }
        drawn.clear();
        // A few of the pages with shortened cells, to be looked at.
        if (shortened && pictured.size() < 4) {
            pictured << where;
            EXPECT_TRUE(vztest::write_screenshot(
                QStringLiteral("cell_texts_shortened_%1_%2.png").arg(screen().width()).arg(pictured.size()), picture));
        }
    }

    // Every visible page of every page control under `w` in turn, nested ones within their page.
    void walk_pages(QWidget* w, QWidget* window, const QString& where)
    {
        shelltest::page_walk walk;
        walk.look = [this](QWidget*, QWidget* shown_in, const QString& at) { look(shown_in, at); };
        walk.pages(w, window, where);
    }

    shelltest::program_folder pf;
    std::vector<platform::drawn_text> drawn;
    QStringList findings;
    QSet<QString> shown;
    QStringList pictured;
    int seen = 0;
};

TEST_P(cell_texts, stay_whole_in_their_cells_and_readable_on_a_short_history)
{
    const std::pair<QAction*, const char*> tabs[] = {
        {f_main->n_fxd, "综合分析"}, {f_main->n_tjq, "统计区"},   {f_main->n_zh, "超强组号"}, {f_main->n_moredb, "更多图表"},
        {f_main->n_bluefxd, "蓝号分析"}, {f_main->n_zbpx, "指标管理"}, {f_main->n_tdsh, "定胆杀号"}, {f_main->n_set, "设置"},
    };
    QSet<QWidget*> docked;
    for (const auto& [action, menu] : tabs) {
        for (int i = 0; i < f_main->pagecontrol1->count(); ++i)
            f_main->pagecontrol1->setTabVisible(i, false);
        f_main->open_tabs = 0;
        action->trigger();
        QWidget* sheet = f_main->active_sheet();
        ASSERT_NE(sheet, nullptr) << menu;
        f_main->resize(screen());
        QWidget* form = nullptr;
        for (QObject* o : sheet->children())
            if (auto* w = qobject_cast<QWidget*>(o); w && w->isVisible() && qobject_cast<QDialog*>(w))
                form = w;
        ASSERT_NE(form, nullptr) << menu;
        docked.insert(form);
        walk_pages(form, f_main, QString::fromUtf8(menu));
    }
    // The back-tests of the kill page fill its tables, each on its own tab.
    f_main->n_tdsh->trigger();
    for (tdsh_kind k : {tdsh_kind::hmsh, tdsh_kind::lmsh, tdsh_kind::hmtd, tdsh_kind::fqtd}) {
        QPushButton* b = f_tdsh->controls(k).start;
        for (QWidget* p = b->parentWidget(); p; p = p->parentWidget())
            if (auto* tw = qobject_cast<QTabWidget*>(p))
                for (int i = 0; i < tw->count(); ++i)
                    if (tw->widget(i)->isAncestorOf(b))
                        tw->setCurrentIndex(i);
        b->click();
        look(f_main, QStringLiteral("定胆杀号/") + b->objectName());
    }
    for (QWidget* form : shell::created_forms()) {
        if (form == f_main || docked.contains(form) || !qobject_cast<QDialog*>(form))
            continue;
        form->show();
        form->resize(form->size().boundedTo(screen()));
        walk_pages(form, form, form->objectName());
        form->hide();
        vztest::responder().clear();
    }

    std::cout << seen << " cell texts; shortened cells pictured on: " << pictured.join(QStringLiteral(", ")).toStdString() << "\n";
    EXPECT_GT(seen, 5000) << "the walk drew the tables";
    EXPECT_TRUE(shown.contains(QStringLiteral("9999"))) << "the never-drawn placeholder shows whole where it fits";
    EXPECT_TRUE(findings.isEmpty()) << findings.size() << " findings:\n" << findings.mid(0, 60).join(u'\n').toStdString();
}

// 蓝号分析 → 遗漏次数统计图: the figures under the columns, 9999 for the numbers never drawn, each
// inside its column and apart from its neighbours; and a picture of the page.
TEST_P(cell_texts, omission_count_chart_keeps_9999_in_its_column)
{
    f_main->n_bluefxd->trigger();
    f_main->resize(screen());
    shelltest::settle(f_main);
    f_zbpxz->pc_zbpxz->setCurrentIndex(Tf_zbpxz::pg_ylcstjt);
    drawn.clear();
    f_zbpxz->draw_omission_count_chart();
    // Each figure belongs to the column above it: from halfway to the column before to halfway to
    // the next; and the figures of one row stand apart, further than the digits of one number do
    // (2 pixels), so that they do not read as one long number.
    const tcoordinate& coord = f_zbpxz->coord;
    const auto slot_of = [&coord](int x) {
        const int k = int(std::lround(double(x - coord.x0) / coord.xlabelstep_px)) - 1;
        return std::pair(coord.x0 + int(std::lround((k + 0.5) * coord.xlabelstep_px)),
                         coord.x0 + int(std::lround((k + 1.5) * coord.xlabelstep_px)));
    };
    std::map<int, std::vector<QRect>> rows;
    int nines = 0;
    for (const platform::drawn_text& d : drawn)
        if (d.picture == &f_zbpxz->i_ylcstjt->picture() &&
            (d.text == QStringLiteral("9999") || d.text == QStringLiteral("9k+"))) {
            ++nines;
            const auto [left, right] = slot_of(d.box.center().x());
            EXPECT_TRUE(d.box.left() > left && d.box.right() < right - 1)
                << qPrintable(d.text) << " at " << d.box.left() << ".." << d.box.right() << " in " << left << ".." << right;
            EXPECT_GE(d.glyph_height, platform::min_cell_glyph_pixels);
            rows[d.box.top()].push_back(d.box);
        }
    // The row captions end before the first column's figures begin.
    const int first_column = slot_of(coord.x0 + int(coord.xlabelstep_px)).first;
    int captions = 0;
    for (const platform::drawn_text& d : drawn)
        if (d.text.endsWith(QStringLiteral("遗漏")) || d.text == QStringLiteral("指标取值")) {
            ++captions;
            EXPECT_LT(d.box.right(), first_column) << qPrintable(d.text);
            EXPECT_GE(d.glyph_height, platform::min_cell_glyph_pixels);
        }
    EXPECT_EQ(captions, 6);
    for (auto& [top, boxes] : rows) {
        std::sort(boxes.begin(), boxes.end(), [](const QRect& a, const QRect& b) { return a.left() < b.left(); });
        for (size_t i = 1; i < boxes.size(); ++i)
            EXPECT_GE(boxes[i].left() - boxes[i - 1].right() - 1, 3) << "figures run together: row at " << top << ", figure " << i;
    }
    EXPECT_GE(nines, 3 * 13) << "largest, average and last omission of each blue never drawn";
    look(f_main, QStringLiteral("遗漏次数统计图"));
    EXPECT_TRUE(vztest::write_screenshot(QStringLiteral("cell_texts_ylcstjt_%1.png").arg(screen().width()),
                                         f_main->grab().toImage()));
    EXPECT_TRUE(findings.isEmpty()) << findings.join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(screens, cell_texts, testing::Values(QSize(1024, 768), QSize(1366, 768)),
                         [](const testing::TestParamInfo<QSize>& p) {
                             return "at_" + std::to_string(p.param.width()) + "x" + std::to_string(p.param.height());
                         });

} // namespace
