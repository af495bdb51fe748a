// Every form of the program laid out on the small screens it has to work on: no text wider than
// its control, no control cut by its parent or lying over a sibling, no main window that cannot
// shrink to the screen. Each page of each page control is looked at in turn, and at the smaller
// size every page is written as a picture under screenshots/1024/.
#include "form_walk.h"
#include "program_folder.h"

#include "shell/startup.h"
#include "shell/u_main.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFontDatabase>
#include <QGroupBox>
#include <QIntValidator>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QSpinBox>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOption>
#include <QTabBar>
#include <QTabWidget>
#include <QTextDocument>
#include <gtest/gtest.h>

namespace {

using shelltest::history;

QString shown_name(const QWidget* w)
{
    if (!w->objectName().isEmpty())
        return w->objectName();
    QString text;
    if (auto* l = qobject_cast<const QLabel*>(w))
        text = l->text();
    else if (auto* b = qobject_cast<const QAbstractButton*>(w))
        text = b->text();
    else if (auto* g = qobject_cast<const QGroupBox*>(w))
        text = g->title();
    QString path = QString::fromLatin1(w->metaObject()->className());
    if (!text.isEmpty())
        path += QStringLiteral(" \"%1\"").arg(text.left(30));
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (!p->objectName().isEmpty() && !p->objectName().startsWith(QLatin1String("qt_"))) {
            path += QStringLiteral(" in ") + p->objectName();
            break;
        }
    return path;
}

// Qt's own parts of a composite control (the edit of a spin box, the view of a combo box, the
// buttons of a tab row) are that control's business, not the form's.
bool inside_composite(const QWidget* w)
{
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (qobject_cast<const QComboBox*>(p) || qobject_cast<const QAbstractSpinBox*>(p) ||
            qobject_cast<const QTabBar*>(p) || qobject_cast<const QAbstractItemView*>(p) ||
            qobject_cast<const QMenuBar*>(p))
            return true;
    return false;
}

bool internal(const QWidget* w) { return w->objectName().startsWith(QLatin1String("qt_")) || inside_composite(w); }

int widest_line(const QFontMetrics& fm, const QString& text)
{
    int widest = 0;
    for (const QString& line : text.split(u'\n'))
        widest = std::max(widest, fm.horizontalAdvance(line));
    return widest;
}

QString plain(const QLabel* l)
{
    if (l->textFormat() == Qt::PlainText || (l->textFormat() == Qt::AutoText && !Qt::mightBeRichText(l->text())))
        return l->text();
    QTextDocument doc;
    doc.setHtml(l->text());
    return doc.toPlainText();
}

// The room a text has and the room it needs, or {0, 0} when the widget shows no text to measure.
struct room {
    int has = 0;
    int needs = 0;
    QString what;
};

room text_room(const QWidget* w)
{
    const QFontMetrics fm = w->fontMetrics();
    QStyle* style = w->style();
    if (auto* l = qobject_cast<const QLabel*>(w)) {
        if (l->wordWrap() || l->text().isEmpty() || !l->pixmap().isNull())
            return {};
        const int indent = l->indent() > 0 ? l->indent() : 0;
        return {l->contentsRect().width() - 2 * l->margin() - indent, widest_line(fm, plain(l)), QStringLiteral("text")};
    }
    if (auto* b = qobject_cast<const QPushButton*>(w)) {
        if (b->text().isEmpty())
            return {};
        QStyleOptionButton o;
        o.initFrom(b);
        o.text = b->text();
        const QRect contents = style->subElementRect(QStyle::SE_PushButtonContents, &o, b);
        const int icon = b->icon().isNull() ? 0 : b->iconSize().width() + 4;
        return {contents.width(), fm.horizontalAdvance(QString(b->text()).remove(u'&')) + icon, QStringLiteral("caption")};
    }
    if (qobject_cast<const QCheckBox*>(w) || qobject_cast<const QRadioButton*>(w)) {
        auto* b = static_cast<const QAbstractButton*>(w);
        if (b->text().isEmpty())
            return {};
        QStyleOptionButton o;
        o.initFrom(b);
        o.text = b->text();
        const bool check = qobject_cast<const QCheckBox*>(w);
        const QRect contents =
            style->subElementRect(check ? QStyle::SE_CheckBoxContents : QStyle::SE_RadioButtonContents, &o, b);
        return {contents.width(), fm.horizontalAdvance(QString(b->text()).remove(u'&')), QStringLiteral("caption")};
    }
    if (auto* g = qobject_cast<const QGroupBox*>(w)) {
        if (g->title().isEmpty())
            return {};
        QStyleOptionGroupBox o;
        o.initFrom(g);
        o.text = g->title();
        o.lineWidth = 1;
        o.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        if (g->isCheckable())
            o.subControls |= QStyle::SC_GroupBoxCheckBox;
        const QRect label = style->subControlRect(QStyle::CC_GroupBox, &o, QStyle::SC_GroupBoxLabel, g);
        return {g->width() - label.left(), label.width(), QStringLiteral("title")};
    }
    if (auto* c = qobject_cast<const QComboBox*>(w)) {
        int widest = fm.horizontalAdvance(c->currentText());
        for (int i = 0; i < c->count(); ++i)
            widest = std::max(widest, fm.horizontalAdvance(c->itemText(i)));
        if (widest == 0)
            return {};
        QStyleOptionComboBox o;
        o.initFrom(c);
        o.editable = c->isEditable();
        o.frame = c->hasFrame();
        const QRect field = style->subControlRect(QStyle::CC_ComboBox, &o, QStyle::SC_ComboBoxEditField, c);
        // An editable box's line edit keeps two pixels of margin on either side.
        return {field.width() - (c->isEditable() ? 4 : 0), widest, QStringLiteral("longest item")};
    }
    if (auto* s = qobject_cast<const QAbstractSpinBox*>(w)) {
        QString lo, hi;
        if (auto* i = qobject_cast<const QSpinBox*>(w)) {
            lo = i->prefix() + QString::number(i->minimum()) + i->suffix();
            hi = i->prefix() + QString::number(i->maximum()) + i->suffix();
        } else if (auto* d = qobject_cast<const QDoubleSpinBox*>(w)) {
            lo = d->prefix() + QString::number(d->minimum(), 'f', d->decimals()) + d->suffix();
            hi = d->prefix() + QString::number(d->maximum(), 'f', d->decimals()) + d->suffix();
        } else {
            lo = s->text();
        }
        QStyleOptionSpinBox o;
        o.initFrom(s);
        o.frame = s->hasFrame();
        o.buttonSymbols = s->buttonSymbols();
        o.subControls = QStyle::SC_SpinBoxEditField | QStyle::SC_SpinBoxUp | QStyle::SC_SpinBoxDown | QStyle::SC_SpinBoxFrame;
        const QRect field = style->subControlRect(QStyle::CC_SpinBox, &o, QStyle::SC_SpinBoxEditField, s);
        return {field.width() - 4, std::max(fm.horizontalAdvance(lo), fm.horizontalAdvance(hi)), QStringLiteral("widest value")};
    }
    if (auto* e = qobject_cast<const QLineEdit*>(w)) {
        int needs = fm.horizontalAdvance(e->displayText());
        if (auto* v = qobject_cast<const QIntValidator*>(e->validator()))
            needs = std::max({needs, fm.horizontalAdvance(QString::number(v->top())), fm.horizontalAdvance(QString::number(v->bottom()))});
        if (!e->inputMask().isEmpty())  // every blank of the mask filled in
            needs = std::max(needs, fm.horizontalAdvance(QString(e->displayText()).replace(u' ', u'0')));
        if (needs == 0)
            return {};
        QStyleOptionFrame o;
        o.initFrom(e);
        o.lineWidth = e->hasFrame() ? style->pixelMetric(QStyle::PM_DefaultFrameWidth, &o, e) : 0;
        const QRect contents = style->subElementRect(QStyle::SE_LineEditContents, &o, e);
        const QMargins m = e->textMargins();
        return {contents.width() - m.left() - m.right() - 4, needs, QStringLiteral("text")};
    }
    return {};
}

// Everything but an empty plain widget, which shows nothing that could be covered.
bool is_control(const QWidget* w)
{
    return !w->children().isEmpty() || w->metaObject() != &QWidget::staticMetaObject;
}

class layout_check {
public:
    explicit layout_check(QSize screen) : screen_(screen) {}

    // Looks at every visible control under `top`, naming the findings after `where`.
    void look(QWidget* top, const QString& where)
    {
        for (QWidget* w : top->findChildren<QWidget*>()) {
            if (!w->isVisible() || w->isWindow() || internal(w))
                continue;
            const room r = text_room(w);
            if (r.needs > r.has)
                report(where, w, QStringLiteral("%1 needs %2 px, has %3").arg(r.what).arg(r.needs).arg(r.has));
            if ((qobject_cast<QLabel*>(w) && !static_cast<QLabel*>(w)->text().isEmpty()) || qobject_cast<QAbstractButton*>(w) ||
                qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractSpinBox*>(w))
                if (w->height() < w->fontMetrics().height())
                    report(where, w, QStringLiteral("height %1 below the text's %2").arg(w->height()).arg(w->fontMetrics().height()));
            QWidget* parent = w->parentWidget();
            if (parent && !internal(parent) && !parent->objectName().startsWith(QLatin1String("qt_")) &&
                !parent->rect().contains(w->geometry()) && w->width() > 0 && w->height() > 0)
                report(where, w, QStringLiteral("lies outside %1 (%2,%3 %4x%5 in %6x%7)")
                                     .arg(shown_name(parent))
                                     .arg(w->x()).arg(w->y()).arg(w->width()).arg(w->height())
                                     .arg(parent->width()).arg(parent->height()));
        }
        QList<QWidget*> parents = top->findChildren<QWidget*>();
        parents << top;
        for (QWidget* p : parents) {
            if (!p->isVisible() || internal(p) || qobject_cast<QAbstractSpinBox*>(p) || qobject_cast<QComboBox*>(p) ||
                qobject_cast<QAbstractScrollArea*>(p))
                continue;
            QList<QWidget*> kids;
            for (QObject* o : p->children())
                if (auto* k = qobject_cast<QWidget*>(o); k && k->isVisible() && !k->isWindow() && !internal(k) && is_control(k))
                    kids << k;
            for (qsizetype i = 0; i < kids.size(); ++i)
                for (qsizetype j = i + 1; j < kids.size(); ++j)
                    if (kids[i]->geometry().intersects(kids[j]->geometry()))
                        report(where, kids[i], QStringLiteral("overlaps %1").arg(shown_name(kids[j])));
        }
    }

    void report(const QString& where, const QWidget* w, const QString& what)
    {
        // A fault seen on one page is named once, after the first page it showed on.
        const QString key = QString::number(quintptr(w)) + u' ' + what;
        if (seen_.contains(key))
            return;
        seen_.insert(key);
        found_ << QStringLiteral("%1x%2 %3: %4 %5").arg(screen_.width()).arg(screen_.height()).arg(where, shown_name(w), what);
    }

    QStringList found() const { return found_; }
    QSize screen() const { return screen_; }

private:
    QSize screen_;
    QSet<QString> seen_;
    QStringList found_;
};

using shelltest::file_part;
using shelltest::settle;

class form_layout : public testing::TestWithParam<QSize> {
protected:
    void SetUp() override
    {
        pf.write_draws(0, history());
        shell::create_forms({pf.path(), false});
        f_main->show();
        f_main->setWindowState(Qt::WindowNoState);
        f_main->resize(GetParam());
        settle(f_main);
        vztest::responder().clear();
    }
    void TearDown() override { shell::free_forms(); }

    bool pictures() const { return GetParam() == QSize(1024, 768); }

    // Shows every visible page of every page control under `w` in turn (nested ones within their
    // page), checking what shows; `window` is what a picture is taken of.
    void walk_pages(QWidget* w, QWidget* window, const QString& where, layout_check& check)
    {
        shelltest::page_walk walk;
        walk.look = [&check](QWidget* page, QWidget*, const QString& at) { check.look(page, at); };
        walk.leaf = [this](QWidget*, QWidget* shown, const QString& at) { picture(shown, at); };
        walk.pages(w, window, where);
    }

    void picture(QWidget* window, const QString& where)
    {
        if (!pictures())
            return;
        settle(window);
        const QString name = QStringLiteral("1024/") + file_part(where) + QStringLiteral(".png");
        // A lighter compression than the default: there are some hundred and forty pictures.
        EXPECT_TRUE(vztest::write_screenshot(name, window->grab().toImage(), 80)) << name.toStdString();
        ++pictures_;
    }

    shelltest::program_folder pf;
    int pictures_ = 0;
};

TEST_P(form_layout, every_form_fits_the_screen_and_shows_its_texts_whole)
{
    ASSERT_TRUE(QFontDatabase::families().contains(QStringLiteral("WenQuanYi Micro Hei")))
        << "the CJK font the program ships with (fonts-wqy-microhei) is not installed";
    const QSize screen = GetParam();
    layout_check check(screen);

    // The screens that live in the main window's tabs, each opened the way its menu item does.
    QSet<QWidget*> docked;
    for (const auto& [action, menu] : shelltest::main_tabs()) {
        QWidget* sheet = shelltest::open_main_tab(action, screen);
        ASSERT_NE(sheet, nullptr) << menu;
        const QSize least = f_main->minimumSizeHint().expandedTo(f_main->minimumSize());
        if (least.width() > 1024 || least.height() > 768)
            check.report(QString::fromUtf8(menu), f_main,
                         QStringLiteral("main window needs at least %1x%2").arg(least.width()).arg(least.height()));
        QWidget* screen_form = shelltest::docked_form(sheet);
        ASSERT_NE(screen_form, nullptr) << menu;
        docked.insert(screen_form);
        walk_pages(screen_form, f_main, screen_form->objectName(), check);
    }

    // Every other form is a window of its own, shown as the dialog it is, at most as large as the screen.
    for (QWidget* form : shell::created_forms()) {
        if (form == f_main || docked.contains(form) || !qobject_cast<QDialog*>(form))
            continue;
        form->show();
        settle(form);
        const QSize least = form->minimumSizeHint().expandedTo(form->minimumSize());
        if (least.width() > screen.width() || least.height() > screen.height())
            check.report(form->objectName(), form, QStringLiteral("needs at least %1x%2").arg(least.width()).arg(least.height()));
        if (form->width() > screen.width() || form->height() > screen.height()) {
            check.report(form->objectName(), form, QStringLiteral("opens at %1x%2").arg(form->width()).arg(form->height()));
            form->resize(form->size().boundedTo(screen));
        }
        walk_pages(form, form, form->objectName(), check);
        form->hide();
        vztest::responder().clear();
    }

    EXPECT_TRUE(check.found().isEmpty()) << check.found().size() << " findings:\n"
                                         << check.found().join(u'\n').toStdString();
    if (pictures()) {
        EXPECT_GT(pictures_, int(shell::created_forms().size()) - 1);
    }
}

INSTANTIATE_TEST_SUITE_P(screens, form_layout, testing::Values(QSize(1024, 768), QSize(1366, 768)),
                         [](const testing::TestParamInfo<QSize>& p) {
                             return "at_" + std::to_string(p.param.width()) + "x" + std::to_string(p.param.height());
                         });

} // namespace
