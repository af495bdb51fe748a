#include "views/u_largerset.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

Tf_largerset* f_largerset = nullptr;

Tf_largerset::Tf_largerset(QWidget* parent) : tform(parent)
{
    setObjectName(QStringLiteral("f_largerset"));
    setWindowTitle(QStringLiteral("设置"));
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(16, 14, 16, 12);
    l->setSpacing(10);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("一页最多显示的记录数："), this));
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setEditable(true);
    ComboBox1->setInsertPolicy(QComboBox::NoInsert);
    ComboBox1->setMaxVisibleItems(20);
    QStringList items;
    for (int i = 1; i <= 500; ++i)
        items << QString::number(i);
    ComboBox1->addItems(items);
    ComboBox1->setCurrentText(QStringLiteral("60"));
    row->addWidget(ComboBox1);
    l->addLayout(row);
    auto* buttons = new QHBoxLayout;
    b_ok = new QPushButton(QStringLiteral("确定"), this);
    b_ok->setObjectName(QStringLiteral("b_ok"));
    b_ok->setDefault(true);
    b_cancel = new QPushButton(QStringLiteral("取消"), this);
    b_cancel->setObjectName(QStringLiteral("b_cancel"));
    buttons->addStretch(1);
    buttons->addWidget(b_ok);
    buttons->addWidget(b_cancel);
    buttons->addStretch(1);
    l->addLayout(buttons);
    connect(b_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(b_cancel, &QPushButton::clicked, this, &QDialog::reject);
}
