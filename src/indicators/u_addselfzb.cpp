/*
 * Builds a small dialog with one edit for a formula and one for its name, and closes it by accept
 * or reject without checking either text. The aid button hands over to ask_formula, whose
 * confirmed result goes back into the formula edit. The caller reads both edits once the dialog
 * has closed.
 */
#include "indicators/u_addselfzb.h"

#include "indicators/u_fzsr.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

Tf_addselfzb* f_addselfzb = nullptr;

Tf_addselfzb::Tf_addselfzb(QWidget* parent) : tform(parent)
{
    setObjectName(QStringLiteral("f_addselfzb"));
    setWindowTitle(QStringLiteral("添加自定义指标"));
    resize(420, 170);
    const auto named = [](auto* w, const char* name) {
        w->setObjectName(QString::fromLatin1(name));
        return w;
    };
    Edit1 = named(new QLineEdit(this), "Edit1");
    Edit2 = named(new QLineEdit(this), "Edit2");
    b_fzsr = named(new QPushButton(QStringLiteral("辅助输入"), this), "b_fzsr");
    b_ok = named(new QPushButton(QStringLiteral("确定"), this), "b_ok");
    b_cancel = named(new QPushButton(QStringLiteral("取消"), this), "b_cancel");
    connect(b_fzsr, &QPushButton::clicked, this, &Tf_addselfzb::b_fzsrClick);
    connect(b_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(b_cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* g = new QGridLayout(this);
    g->addWidget(new QLabel(QStringLiteral("自定义指标公式："), this), 0, 0, 1, 2);
    g->addWidget(Edit1, 1, 0);
    g->addWidget(b_fzsr, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("自定义指标命名："), this), 2, 0, 1, 2);
    g->addWidget(Edit2, 3, 0);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(b_ok);
    buttons->addWidget(b_cancel);
    g->addLayout(buttons, 4, 0, 1, 2);
    g->setRowStretch(5, 1);
}

void Tf_addselfzb::b_fzsrClick()
{
    // The aid starts empty, so a confirmed formula replaces the whole text instead of extending
    // it; on cancel the edit is left untouched.
    QString formula = Edit1->text();
    if (ask_formula(formula))
        Edit1->setText(formula.trimmed());
}
