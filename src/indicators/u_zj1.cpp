/*
 * Lets the user move components between two lists and copies the list in use to the shared table
 * zbpxz_zj1. The lists are filled once, in the constructor, and keep the user's choice between
 * showings; FormShow resets only the selection. Moves touch just the lists, and the shared table
 * follows when the dialog closes, through b_closeClick or FormClose.
 */
#include "indicators/u_zj1.h"

#include "core/shared_state.h"
#include "indicators/zbpxz_tables.h"

#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

Tf_zj1* f_zj1 = nullptr;

namespace {

// Gives the texts from top to bottom, the order in which rebuild_components passes them on.
QStringList items_of(const QListWidget* l)
{
    QStringList out;
    for (int i = 0; i < l->count(); ++i)
        out << l->item(i)->text();
    return out;
}

// Moves the selected item of `from` to the end of `to` and selects the first item of `from`.
void move_selected(QListWidget* from, QListWidget* to)
{
    // Callers check first that an item is selected, so row is valid. The text is copied before the
    // item is deleted.
    const int row = from->currentRow();
    to->addItem(from->item(row)->text());
    delete from->takeItem(row);
    from->setCurrentRow(from->count() > 0 ? 0 : -1);
}

// False with no current item or an empty text; both move buttons rely on it before calling
// move_selected.
bool selected_text_present(const QListWidget* l)
{
    const QListWidgetItem* item = l->currentItem();
    return item && !item->text().isEmpty();
}

} // namespace

Tf_zj1::Tf_zj1(QWidget* parent) : tform(parent)
{
    setObjectName(QStringLiteral("f_zj1"));
    setWindowTitle(QStringLiteral("组件"));
    resize(330, 300);

    auto* grid = new QGridLayout(this);
    const auto list = [this, grid](const char* name, const char* caption, int column, const QStringList& items) {
        grid->addWidget(new QLabel(QString::fromUtf8(caption), this), 0, column);
        auto* l = new QListWidget(this);
        l->setObjectName(QString::fromLatin1(name));
        l->addItems(items);
        grid->addWidget(l, 1, column);
        return l;
    };
    const auto button = [this](const char* name, const char* caption, void (Tf_zj1::*click)()) {
        auto* b = new QPushButton(QString::fromUtf8(caption), this);
        b->setObjectName(QString::fromLatin1(name));
        // In a dialog push buttons are auto-default, so without this Enter could press one and
        // move a component.
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, click);
        return b;
    };
    lb_using = list("lb_using", "当前使用组件:", 0, zbpxz_tables::default_using());
    lb_usable = list("lb_usable", "可使用组件:", 2, zbpxz_tables::default_usable());
    b_left = button("b_left", "<<", &Tf_zj1::b_leftClick);
    b_right = button("b_right", ">>", &Tf_zj1::b_rightClick);
    b_close = button("b_close", "关闭", &Tf_zj1::b_closeClick);
    auto* middle = new QVBoxLayout;
    middle->addStretch(1);
    middle->addWidget(b_left);
    middle->addWidget(b_right);
    middle->addStretch(1);
    grid->addLayout(middle, 1, 1);
    grid->addWidget(b_close, 2, 0, 1, 3, Qt::AlignHCenter);
}

void Tf_zj1::FormShow()
{
    // Row -1 clears the selection, the only choice for an empty list.
    lb_using->setCurrentRow(lb_using->count() > 0 ? 0 : -1);
    lb_usable->setCurrentRow(lb_usable->count() > 0 ? 0 : -1);
}

void Tf_zj1::b_leftClick()
{
    if (lb_usable->count() > 0 && selected_text_present(lb_usable))
        move_selected(lb_usable, lb_using);
}

void Tf_zj1::b_rightClick()
{
    // The table needs one component at least.
    if (selected_text_present(lb_using) && lb_using->count() > 1)
        move_selected(lb_using, lb_usable);
}

void Tf_zj1::b_closeClick()
{
    rebuild_components();
    accept();
}

void Tf_zj1::FormClose() { rebuild_components(); }

// Replaces the whole table from the list, so running it more than once for one closing gives the
// same result.
void Tf_zj1::rebuild_components() { zbpxz_zj1 = zbpxz_tables::components_from(items_of(lb_using)); }
