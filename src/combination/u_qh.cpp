/*
 * Lets the user pick an issue number from an editable box. The numbers are read from dm anew at
 * each show, so draws added since the last use appear, and b_ok closes the dialog with accept.
 */
#include "combination/u_qh.h"

#include "core/draw_text.h"
#include "core/shared_state.h"
#include "platform/combo_box.h"
#include "platform/typed_input.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

Tf_qh* f_qh = nullptr;

Tf_qh::Tf_qh(QWidget* parent) : tform(parent)
{
    setObjectName(QStringLiteral("f_qh"));
    setWindowTitle(QStringLiteral("选择期号"));
    auto* g = new QGridLayout(this);
    g->setContentsMargins(18, 16, 18, 14);
    g->setHorizontalSpacing(8);
    g->setVerticalSpacing(12);
    auto* label = new QLabel(QStringLiteral("期号"), this);
    label->setObjectName(QStringLiteral("l_qh"));
    cb_qh = new platform::combo_box(this);
    cb_qh->setObjectName(QStringLiteral("cb_qh"));
    platform::set_editable(cb_qh, true, platform::typing::as_typed);
    issues_.attach(cb_qh);
    cb_qh->setMinimumWidth(120);
    b_ok = new QPushButton(QStringLiteral("确定"), this);
    b_ok->setObjectName(QStringLiteral("b_ok"));
    b_ok->setDefault(true);
    g->addWidget(label, 0, 0);
    g->addWidget(cb_qh, 0, 1);
    g->addWidget(b_ok, 1, 0, 1, 2, Qt::AlignHCenter);
    connect(b_ok, &QPushButton::clicked, this, &Tf_qh::accept);
    // Taken once all widgets are in the layout, or the size would miss some.
    setFixedSize(sizeHint());
}

void Tf_qh::FormShow()
{
    issues_.set_numbers(issue_numbers(dm));
    // Must follow set_numbers: 120 issues give index 119, and an empty store gives -1, which
    // selects nothing.
    cb_qh->setCurrentIndex(issues_.count() - 1);
}
