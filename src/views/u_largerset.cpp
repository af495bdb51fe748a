/*
 * Builds a small settings dialog in its constructor: an editable box offering 1 to 500, preset to
 * 60, above an OK and cancel row. Nothing here checks the typed text, so whoever reads the box
 * must expect something other than a number.
 */
#include "views/u_largerset.h"
#include "platform/combo_box.h"
#include "views/u_zsdset.h"
#include "platform/typed_input.h"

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
    ComboBox1 = new platform::combo_box(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    platform::set_editable(ComboBox1, true, platform::typing::as_typed);
    // Otherwise Enter would add the typed text to the list as a further item.
    ComboBox1->setInsertPolicy(QComboBox::NoInsert);
    ComboBox1->setMaxVisibleItems(20);
    QStringList items;
    for (int i = 1; i <= 500; ++i)
        items << QString::number(i);
    ComboBox1->addItems(items);
    platform::set_value(ComboBox1, QStringLiteral("60"));
    row->addWidget(ComboBox1);
    l->addLayout(row);
    add_ok_cancel_row(*this, l, b_ok, b_cancel);
}
