/*
 * Builds a small modal-style form offering three exclusive choices and a list of ten numbered
 * places for the first. It saves nothing itself: the buttons only accept or reject, and the
 * selected radio button and list entry remain to be read.
 */
#include "views/u_hns_save.h"
#include "platform/combo_box.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>

Tf_hns_save* f_hns_save = nullptr;

Tf_hns_save::Tf_hns_save(QWidget* parent) : tform(parent)
{
    setObjectName(QStringLiteral("f_hns_save"));
    setWindowTitle(QStringLiteral("保存"));
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(16, 14, 16, 12);
    grid->setVerticalSpacing(10);
    auto radio = [this](const char* name, const char* caption) {
        // The three buttons share this form as parent, which is what makes Qt keep just one of
        // them checked.
        auto* rb = new QRadioButton(QString::fromUtf8(caption), this);
        rb->setObjectName(QString::fromLatin1(name));
        return rb;
    };
    rb_1 = radio("rb_1", "存储为内置行列式");
    rb_2 = radio("rb_2", "另存为");
    rb_3 = radio("rb_3", "暂时不保存");
    cb_sort = new platform::combo_box(this);
    cb_sort->setObjectName(QStringLiteral("cb_sort"));
    // The list index runs from 0 for 一 to 9 for 十.
    for (const char* k : {"一", "二", "三", "四", "五", "六", "七", "八", "九", "十"})
        cb_sort->addItem(QStringLiteral("内置行列式") + QString::fromUtf8(k));
    grid->addWidget(rb_1, 0, 0);
    grid->addWidget(cb_sort, 0, 1);
    grid->addWidget(rb_2, 1, 0);
    grid->addWidget(rb_3, 2, 0);
    auto* buttons = new QHBoxLayout;
    b_ok = new QPushButton(QStringLiteral("确定"), this);
    b_ok->setObjectName(QStringLiteral("b_ok"));
    b_cancel = new QPushButton(QStringLiteral("取消"), this);
    b_cancel->setObjectName(QStringLiteral("b_cancel"));
    b_ok->setDefault(true);
    buttons->addStretch(1);
    buttons->addWidget(b_ok);
    buttons->addWidget(b_cancel);
    grid->addLayout(buttons, 3, 0, 1, 2);
    connect(b_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(b_cancel, &QPushButton::clicked, this, &QDialog::reject);
    rb_1->setChecked(true);
}

void Tf_hns_save::FormShow()
{
    // Resets on showing, so an earlier choice does not carry over when the form is used again.
    cb_sort->setCurrentIndex(0);
    rb_1->setChecked(true);
}
