/*
 * Builds a dialog of ten free-text edits in a grid, with a confirm and a cancel button below. All
 * the work is in the constructor: the buttons merely end the dialog as accepted or rejected, and
 * nothing here loads or stores the row texts.
 */
#include "indicators/u_tyzsd_modify.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

Tf_tyzsd_modify* f_tyzsd_modify = nullptr;

Tf_tyzsd_modify::Tf_tyzsd_modify(QWidget* parent) : tform(parent)
{
    setObjectName(QStringLiteral("f_tyzsd_modify"));
    setWindowTitle(QStringLiteral("田野走势图修改"));
    // Slot 0 is a blank filler so that cn[i] is the numeral of row i; e_tyd leaves its own slot 0
    // null for the same reason.
    static const char* const cn[] = {"", "一", "二", "三", "四", "五", "六", "七", "八", "九", "十"};
    auto* main = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    main->addLayout(grid);
    // Row ten on top, row one at the bottom, as the chart shows them.
    for (int i = 10; i >= 1; --i) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QStringLiteral("e_tyd_%1").arg(i));
        e->setFixedWidth(600);
        e_tyd[size_t(i)] = e;
        // Grid row 0 is the top, so i = 10 lands in row 0 and i = 1 in row 9.
        const int row = 10 - i;
        grid->addWidget(new QLabel(QStringLiteral("第") + QString::fromUtf8(cn[i]) + QStringLiteral("行："), this), row, 0);
        grid->addWidget(e, row, 1);
    }
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    b_tyd_modify = new QPushButton(QStringLiteral("确认修改"), this);
    b_tyd_modify->setObjectName(QStringLiteral("b_tyd_modify"));
    b_cancel = new QPushButton(QStringLiteral("取消"), this);
    b_cancel->setObjectName(QStringLiteral("b_cancel"));
    buttons->addWidget(b_tyd_modify);
    buttons->addWidget(b_cancel);
    buttons->addStretch(1);
    main->addLayout(buttons);
    connect(b_tyd_modify, &QPushButton::clicked, this, &QDialog::accept);
    connect(b_cancel, &QPushButton::clicked, this, &QDialog::reject);
}
