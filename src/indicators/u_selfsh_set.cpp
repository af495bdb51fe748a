/*
 * Lets the user pick an indicator, from the catalogue's list or as a typed formula, and returns
 * the choice as one string. Picking a list item looks its code up and copies the limits from the
 * shared zb_info into the two range boxes. choose_indicator shows the global form modally, and the
 * radio buttons decide which of the two sources counts.
 */
#include "indicators/u_selfsh_set.h"

#include "core/shared_state.h"
#include "core/vocabulary.h"
#include "indicators/catalogue.h"
#include "indicators/u_fzsr.h"
#include "indicators/u_zbpx.h"
#include "platform/combo_box.h"
#include "platform/dialogs.h"
#include "platform/shared_items.h"
#include "platform/typed_input.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

Tf_selfsh_set* f_selfsh_set = nullptr;

Tf_selfsh_set::Tf_selfsh_set(QWidget* parent) : tform(parent)
{
    setObjectName(QStringLiteral("f_selfsh_set"));
    setWindowTitle(QStringLiteral("自定义杀号设置"));
    resize(460, 200);
    // Returns the pointer in its own type, so a control is created, named and assigned in one
    // expression.
    const auto named = [](auto* w, const char* name) {
        w->setObjectName(QString::fromLatin1(name));
        return w;
    };
    rb_xtzb = named(new QRadioButton(QStringLiteral("系统已有指标"), this), "rb_xtzb");
    rb_xtzb->setChecked(true);
    cb_gszb = named(new platform::combo_box(this), "cb_gszb");
    cb_gszb->setFont(catalogue_list_font());
    cb_gszb->addItems(item_texts(chooser_items()));
    cb_gszb->setCurrentIndex(0);
    rb_selfzb = named(new QRadioButton(QStringLiteral("用户自定义指标"), this), "rb_selfzb");
    e_selfzb = named(new QLineEdit(this), "e_selfzb");
    b_fzsr = named(new QPushButton(QStringLiteral("辅助输入"), this), "b_fzsr");
    // Editable: a looked-up range may lie beyond the offered 0..999.
    cb_qzfrom = named(new platform::combo_box(this), "cb_qzfrom");
    cb_qzto = named(new platform::combo_box(this), "cb_qzto");
    for (QComboBox* c : {cb_qzfrom, cb_qzto}) {
        platform::set_editable(c, true, platform::typing::as_typed);
    }
    platform::offer_numbers({cb_qzfrom, cb_qzto}, 0, 999);
    platform::set_value(cb_qzfrom, QStringLiteral("0"));
    platform::set_value(cb_qzto, QStringLiteral("9"));
    b_ok = named(new QPushButton(QStringLiteral("确定"), this), "b_ok");
    b_cancel = named(new QPushButton(QStringLiteral("取消"), this), "b_cancel");

    // Connected after the first item was selected, so building the window neither calls
    // set_zb_info nor replaces the range of 0 to 9 set above.
    connect(cb_gszb, &QComboBox::currentIndexChanged, this, &Tf_selfsh_set::cb_gszbChange);
    connect(b_fzsr, &QPushButton::clicked, this, &Tf_selfsh_set::b_fzsrClick);
    connect(b_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(b_cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* g = new QGridLayout(this);
    g->addWidget(rb_xtzb, 0, 0);
    g->addWidget(cb_gszb, 0, 1, 1, 2);
    g->addWidget(rb_selfzb, 1, 0);
    g->addWidget(e_selfzb, 1, 1);
    g->addWidget(b_fzsr, 1, 2);
    auto* range = new QHBoxLayout;
    range->addWidget(cb_qzfrom);
    range->addWidget(new QLabel(QStringLiteral("<=指标取值范围<="), this));
    range->addWidget(cb_qzto);
    range->addStretch(1);
    g->addLayout(range, 2, 0, 1, 3);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(b_ok);
    buttons->addWidget(b_cancel);
    g->addLayout(buttons, 3, 0, 1, 3);
    g->setColumnStretch(1, 1);
}

void Tf_selfsh_set::cb_gszbChange()
{
    // Must come before the two reads below: it sets zb_info, from which they take the limits. A
    // range the user typed gives way to the limits of each newly chosen item.
    set_zb_info(split_item(cb_gszb->currentText()).code);
    platform::set_value(cb_qzfrom, QString::number(zb_info.min));
    platform::set_value(cb_qzto, QString::number(zb_info.max));
}

// The current formula is passed in as the starting text, and the box changes only when ask_formula
// returns true.
void Tf_selfsh_set::b_fzsrClick()
{
    QString formula = e_selfzb->text();
    if (ask_formula(formula))
        e_selfzb->setText(formula);
}

// The form has to exist, as the pointer is dereferenced at once. It lives on between calls, so the
// previous choice and formula are still there at the next opening. The range boxes play no part in
// the answer. An empty formula box gives an empty string, which differs from the nullopt of a
// cancelled dialog.
std::optional<QString> choose_indicator()
{
    Tf_selfsh_set& f = *f_selfsh_set;
    f.setWindowTitle(QStringLiteral("选择指标"));
    if (!platform::show_modal(f))
        return std::nullopt;
    if (f.rb_xtzb->isChecked())
        return split_item(f.cb_gszb->currentText()).code;
    return f.e_selfzb->text();
}
