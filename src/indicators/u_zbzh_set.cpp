/*
 * Edits a list of text lines in one shared modal dialog. edit_indicator_set loads the lines into
 * the list widget, runs the dialog and reads the list back if the user confirms. In between, the
 * button handlers change only the widgets, so the list widget is the sole working copy and a
 * cancel needs no undoing. The global f_zbzh_set must point to a created dialog before
 * edit_indicator_set is called.
 */
#include "indicators/u_zbzh_set.h"

#include "indicators/list_selection.h"
#include "indicators/u_fzsr.h"
#include "platform/dialogs.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

Tf_zbzh_set* f_zbzh_set = nullptr;

Tf_zbzh_set::Tf_zbzh_set(QWidget* parent) : tform(parent)
{
    setObjectName(QStringLiteral("f_zbzh_set"));
    setWindowTitle(QStringLiteral("指标组合设置"));
    resize(460, 380);
    // Takes any widget type and returns the same pointer, so creation, naming and assignment fit
    // in one expression.
    const auto named = [](auto* w, const char* name) {
        w->setObjectName(QString::fromLatin1(name));
        return w;
    };
    e_zbcode = named(new QLineEdit(this), "e_zbcode");
    b_fzsr = named(new QPushButton(QStringLiteral("辅助输入"), this), "b_fzsr");
    e_zbmm = named(new QLineEdit(this), "e_zbmm");
    lb_zbzh_set = named(new QListWidget(this), "lb_zbzh_set");
    struct button_def {
        QPushButton* Tf_zbzh_set::*button;
        const char* name;
        const char* caption;
        void (Tf_zbzh_set::*click)();
    };
    // The row order is the order of the buttons from top to bottom; each row ties a member, its
    // caption and its handler together.
    const button_def buttons[] = {
        {&Tf_zbzh_set::b_add, "b_add", "添加", &Tf_zbzh_set::b_addClick},
        {&Tf_zbzh_set::b_insert, "b_insert", "插入", &Tf_zbzh_set::b_insertClick},
        {&Tf_zbzh_set::b_delete, "b_delete", "删除", &Tf_zbzh_set::b_deleteClick},
        {&Tf_zbzh_set::b_clear, "b_clear", "清空", &Tf_zbzh_set::b_clearClick},
    };
    auto* column = new QVBoxLayout;
    for (const button_def& d : buttons) {
        auto* b = named(new QPushButton(QString::fromUtf8(d.caption), this), d.name);
        this->*d.button = b;
        connect(b, &QPushButton::clicked, this, d.click);
        column->addWidget(b);
    }
    // The stretch pushes the confirm and cancel buttons to the bottom of the column.
    column->addStretch(1);
    b_ok = named(new QPushButton(QStringLiteral("确定"), this), "b_ok");
    b_cancel = named(new QPushButton(QStringLiteral("取消"), this), "b_cancel");
    column->addWidget(b_ok);
    column->addWidget(b_cancel);
    connect(b_fzsr, &QPushButton::clicked, this, &Tf_zbzh_set::b_fzsrClick);
    connect(b_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(b_cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* g = new QGridLayout(this);
    g->addWidget(new QLabel(QStringLiteral("指标代码："), this), 0, 0);
    g->addWidget(e_zbcode, 0, 1);
    g->addWidget(b_fzsr, 0, 2);
    g->addWidget(new QLabel(QStringLiteral("指标命名："), this), 1, 0);
    g->addWidget(e_zbmm, 1, 1, 1, 2);
    g->addWidget(lb_zbzh_set, 2, 0, 1, 2);
    g->addLayout(column, 2, 2);
}

void Tf_zbzh_set::FormShow() { e_zbcode->setFocus(); }

// Both parts are trimmed, but the blank between them is always put in: an empty name gives the
// code followed by a blank, and two empty edits give a single blank.
QString Tf_zbzh_set::typed_line() const { return e_zbcode->text().trimmed() + u' ' + e_zbmm->text().trimmed(); }

void Tf_zbzh_set::b_addClick()
{
    lb_zbzh_set->addItem(typed_line());
    e_zbcode->clear();
    e_zbmm->clear();
}

void Tf_zbzh_set::b_insertClick()
{
    // The new line goes in front of the selected one; with nothing selected there is no such
    // place, so it is appended as by b_addClick.
    const int row = selected_row(lb_zbzh_set);
    if (row < 0) {
        b_addClick();
        return;
    }
    lb_zbzh_set->insertItem(row, typed_line());
    e_zbcode->clear();
    e_zbmm->clear();
}

void Tf_zbzh_set::b_deleteClick()
{
    const int row = selected_row(lb_zbzh_set);
    if (row < 0)
        return;
    // takeItem hands the item over to the caller, so it has to be deleted here.
    delete lb_zbzh_set->takeItem(row);
    if (lb_zbzh_set->count() > 0)
        lb_zbzh_set->setCurrentRow(0);
}

void Tf_zbzh_set::b_clearClick() { lb_zbzh_set->clear(); }

void Tf_zbzh_set::b_fzsrClick()
{
    // Works on a copy, so the edit changes only when ask_formula returns true.
    QString formula = e_zbcode->text();
    if (ask_formula(formula))
        e_zbcode->setText(formula);
}

std::optional<QStringList> edit_indicator_set(const QStringList& lines, bool existing)
{
    Tf_zbzh_set& f = *f_zbzh_set;
    // The dialog is reused, so lines from the previous call, confirmed or cancelled, must go
    // first.
    f.lb_zbzh_set->clear();
    f.lb_zbzh_set->addItems(lines);
    if (existing) {
        f.e_zbcode->clear();
        f.e_zbmm->clear();
        if (f.lb_zbzh_set->count() > 0)
            f.lb_zbzh_set->setCurrentRow(0);
    }
    // nullopt means cancelled; a confirmed empty list comes back as an empty QStringList, and
    // callers have to tell the two apart.
    if (!platform::show_modal(f))
        return std::nullopt;
    QStringList out;
    for (int i = 0; i < f.lb_zbzh_set->count(); ++i)
        out << f.lb_zbzh_set->item(i)->text();
    return out;
}
