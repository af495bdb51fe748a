/*
 * Edits a condition on the last digits of numbers: a set of digits 0 to 9 and how many hits it
 * should have. It builds on the same count dialog as the number groups, but numbers its items from
 * 0, so that an item number is the digit itself.
 */
#include "combination/u_wsset.h"

#include "combination/condition_lists.h"
#include "core/u_s_dm.h"
#include "platform/dialogs.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

Tf_wsset* f_wsset = nullptr;

Tf_wsset::Tf_wsset(QWidget* parent) : count_condition_dialog(parent, 0)
{
    setObjectName(QStringLiteral("f_wsset"));
    setWindowTitle(QStringLiteral("尾数设置"));

    cb1 = make_check_list("cb1", 5, 2);
    // The ten digits, in two rows of five.
    fit_items(10);
    cb_onlyone = new QCheckBox(QStringLiteral("相同尾数仅计算一次"), this);
    cb_onlyone->setObjectName(QStringLiteral("cb_onlyone"));
    cb_onlyone->setChecked(true);
    cb_selfcond_ws_rc = new QCheckBox(QStringLiteral("容错"), this);
    cb_selfcond_ws_rc->setObjectName(QStringLiteral("cb_selfcond_ws_rc"));
    b_allsel = make_button("b_allsel", "全选", [this] { set_all_items(true); });
    // Unchecks the digits and leaves the counts and both boxes alone.
    b_reset = make_button("b_reset", "复位", [this] { set_all_items(false); });

    auto* side = new QVBoxLayout;
    side->setSpacing(6);
    side->addWidget(b_allsel);
    side->addWidget(b_reset);
    side->addStretch(1);


    auto* boxes = new QHBoxLayout;
    boxes->setSpacing(16);
    boxes->addWidget(cb_onlyone);
    boxes->addWidget(cb_selfcond_ws_rc);
    boxes->addStretch(1);


    auto* g = new QGridLayout(this);
    g->setContentsMargins(10, 10, 10, 10);
    g->setHorizontalSpacing(10);
    g->setVerticalSpacing(8);
    g->addWidget(cb1, 0, 0);
    g->addLayout(side, 0, 1);
    g->addLayout(count_row(), 1, 0, 1, 2);
    g->addLayout(boxes, 2, 0, 1, 2);
    g->addLayout(ok_row(), 3, 0, 1, 2);
    g->setSizeConstraint(QLayout::SetFixedSize);
}

// Each show starts without digits, counts or 容错. cb_onlyone is not touched and so keeps its
// setting from the last use.
void Tf_wsset::FormShow()
{
    cb_selfcond_ws_rc->setChecked(false);
    set_all_items(false);
    clear_counts();
}

void Tf_wsset::b_okClick()
{
    if (checked_items().empty()) {
        platform::show_message(QStringLiteral("未选择号码"));
        return;
    }
    // A count is required in every case here, and it is tested after the digits.
    if (counts.count() == 0) {
        platform::show_message(QStringLiteral("未选择尾号组应出现的次数"));
        return;
    }
    accept();
}

void Tf_wsset::b_filterzsClick()
{
    const std::vector<int32_t> digits = checked_items();
    std::vector<bool> tails(10, false);
    for (int32_t d : digits)
        tails[size_t(d)] = true;
    // Read once, so the caption and the counting go by the same setting.
    const bool onlyone = cb_onlyone->isChecked();
    chart_counts(tail_assistant_caption(digits, onlyone),
                 [&tails, onlyone](const tdrawrec& d) { return tail_hits(d, tails, onlyone); });
}
