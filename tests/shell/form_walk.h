#pragma once
// The walk through every form of the program that the whole-program checks share: the screens of
// the main window's tabs, each opened the way its menu item does, and every page of every page
// control of a form shown in turn, nested ones within their page.
#include "core/shared_state.h"
#include "shell/u_main.h"
#include "test_support.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLayout>
#include <QTabWidget>

#include <functional>
#include <utility>
#include <vector>

namespace shelltest {

// Lays out `w` and its parents and lets the paint and show events run.
inline void settle(QWidget* w)
{
    for (QWidget* p = w; p; p = p->parentWidget())
        if (p->layout())
            p->layout()->activate();
    QApplication::processEvents();
    QApplication::processEvents();
}

// The ASCII letters and digits of `s`, the rest as '_': a file name.
inline QString file_part(const QString& s)
{
    QString out;
    for (QChar c : s)
        out += c.isLetterOrNumber() && c.unicode() < 128 ? c : u'_';
    return out;
}

// The screens that live in the main window's tabs: the menu item that opens each, and its caption.
inline std::vector<std::pair<QAction*, const char*>> main_tabs()
{
    return {
        {f_main->n_fxd, "综合分析"}, {f_main->n_tjq, "统计区"},   {f_main->n_zh, "超强组号"}, {f_main->n_moredb, "更多图表"},
        {f_main->n_bluefxd, "蓝号分析"}, {f_main->n_zbpx, "指标管理"}, {f_main->n_tdsh, "定胆杀号"}, {f_main->n_set, "设置"},
    };
}

// Opens the tab of `action` alone, as its menu item does, at the given size; returns its sheet.
inline QWidget* open_main_tab(QAction* action, QSize screen)
{
    for (int i = 0; i < f_main->pagecontrol1->count(); ++i)
        f_main->pagecontrol1->setTabVisible(i, false);
    f_main->open_tabs = 0;
    action->trigger();
    QWidget* sheet = f_main->active_sheet();
    f_main->resize(screen);
    settle(f_main);
    return sheet;
}

// The form docked in a sheet and showing, or nullptr.
inline QWidget* docked_form(QWidget* sheet)
{
    QWidget* form = nullptr;
    for (QObject* o : sheet->children())
        if (auto* w = qobject_cast<QWidget*>(o); w && w->isVisible() && qobject_cast<QDialog*>(w))
            form = w;
    return form;
}

// Shows every visible page of every page control under `w` in turn (nested ones within their
// page): `look` sees each page, `leaf` each page that holds no page control of its own (or `w`
// itself when it has none); `window` is the window that shows them.
struct page_walk {
    std::function<void(QWidget* page, QWidget* window, const QString& where)> look;
    std::function<void(QWidget* page, QWidget* window, const QString& where)> leaf;

    void pages(QWidget* w, QWidget* window, const QString& where) const
    {
        settle(window);
        if (look)
            look(w, window, where);
        QList<QTabWidget*> tabs;
        for (QTabWidget* t : w->findChildren<QTabWidget*>()) {
            if (!t->isVisible() || t == f_main->pagecontrol1)
                continue;
            // Only the outermost page controls here; the nested ones are walked from their page.
            bool nested = false;
            for (QWidget* p = t->parentWidget(); p && p != w; p = p->parentWidget())
                if (qobject_cast<QTabWidget*>(p))
                    nested = true;
            if (!nested)
                tabs << t;
        }
        bool walked = false;
        for (QTabWidget* t : tabs) {
            const int was = t->currentIndex();
            for (int i = 0; i < t->count(); ++i) {
                if (!t->isTabVisible(i) || !t->isTabEnabled(i))
                    continue;
                t->setCurrentIndex(i);
                QWidget* page = t->widget(i);
                const QString name = page->objectName().isEmpty() ? QString::number(i) : page->objectName();
                pages(page, window, where + u'/' + name);
                walked = true;
            }
            t->setCurrentIndex(was);
        }
        if (!walked && leaf)
            leaf(w, window, where);
    }
};

// Every page control above `w` inside `top` turned to the page that holds it, outermost first.
inline void bring_forward(QWidget* w, const QWidget* top)
{
    std::vector<QTabWidget*> controls;
    for (QWidget* p = w->parentWidget(); p && p != top; p = p->parentWidget())
        if (auto* tw = qobject_cast<QTabWidget*>(p))
            controls.insert(controls.begin(), tw);
    for (QTabWidget* tw : controls)
        for (int i = 0; i < tw->count(); ++i)
            if (tw->widget(i) == w || tw->widget(i)->isAncestorOf(w))
                tw->setCurrentIndex(i);
}

// Shows `page` as a user would: its page control turns to it, from another page when it is
// the current one already, so that its show handler runs.
inline void show_page(QWidget* page, const QWidget* top)
{
    bring_forward(page, top);
    for (QWidget* p = page->parentWidget(); p; p = p->parentWidget())
        if (auto* tw = qobject_cast<QTabWidget*>(p)) {
            if (tw->currentWidget() == page && tw->count() > 1)
                tw->setCurrentIndex(tw->indexOf(page) == 0 ? 1 : 0);
            tw->setCurrentWidget(page);
            break;
        }
}

// The next type dialog chooses lottery type `type` and is confirmed.
inline void answer_type_dialog(int type)
{
    vztest::responder().modal_hooks.push_back([type](QDialog&) {
        cur_cpstyle = uint8_t(type);
        return int(QDialog::Accepted);
    });
}

// The next draw database window has `act` done in it and is closed.
inline void answer_database_window(std::function<void()> act)
{
    vztest::responder().modal_hooks.push_back([act = std::move(act)](QDialog&) {
        act();
        return int(QDialog::Rejected);
    });
}

} // namespace shelltest
