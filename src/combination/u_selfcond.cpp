/*
 * Edits a condition on a group of main numbers: which numbers belong to it and how many of them
 * may appear. The check list holds the group, filled by hand or by a quick pick, and the count
 * picker comes from the base class. b_okClick lets the dialog close once the input is complete,
 * and b_filterzsClick charts how the same group did in past draws.
 */
#include "combination/u_selfcond.h"

#include "combination/condition_lists.h"
#include "core/shared_state.h"
#include "core/u_s_dm.h"
#include "platform/combo_box.h"
#include "platform/dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

Tf_selfcond* f_selfcond = nullptr;

namespace {

// One quick pick: it takes the numbers n with n % divisor == remainder.
struct quick_pick {
    const char16_t* caption;
    int32_t divisor;
    int32_t remainder;
};

// The order is that of the entries in cb_quickchoose, whose index is used directly as the index
// here.
const quick_pick quick_picks[] = {
    {u"除三余零数", 3, 0}, {u"除三余一数", 3, 1}, {u"除三余二数", 3, 2}, {u"除四余零数", 4, 0},
    {u"除四余一数", 4, 1}, {u"除四余二数", 4, 2}, {u"除四余三数", 4, 3}, {u"除五余零数", 5, 0},
    {u"除五余一数", 5, 1}, {u"除五余二数", 5, 2}, {u"除五余三数", 5, 3}, {u"除五余四数", 5, 4},
};

// Six to a row: the largest pool, 40 numbers, takes seven rows.
constexpr int32_t list_rows = 7;

} // namespace

Tf_selfcond::Tf_selfcond(QWidget* parent) : count_condition_dialog(parent, 1)
{
    setObjectName(QStringLiteral("f_selfcond"));
    setWindowTitle(QStringLiteral("自设条件"));

    clb_selfcond = make_check_list("clb_selfcond", 6, list_rows);
    cb_quickchoose = new platform::combo_box(this);
    cb_quickchoose->setObjectName(QStringLiteral("cb_quickchoose"));
    for (const quick_pick& q : quick_picks)
        cb_quickchoose->addItem(QString::fromUtf16(q.caption));
    cb_quickchoose->setPlaceholderText(QStringLiteral("快速选号"));
    // No entry is current, so the placeholder shows. The signal is connected after this, so
    // filling the box does not run the handler.
    cb_quickchoose->setCurrentIndex(-1);
    connect(cb_quickchoose, &QComboBox::currentIndexChanged, this, &Tf_selfcond::cb_quickchooseChange);
    cb_selfcondrc = new QCheckBox(QStringLiteral("容错"), this);
    cb_selfcondrc->setObjectName(QStringLiteral("cb_selfcondrc"));
    b_allsel = make_button("b_allsel", "全选", [this] { set_all_items(true); });
    b_allnotsel = make_button("b_allnotsel", "全不选", [this] { set_all_items(false); });
    b_reset = make_button("b_reset", "复位", [this] { b_resetClick(); });

    auto* side = new QVBoxLayout;
    side->setSpacing(6);
    side->addWidget(cb_quickchoose);
    for (QWidget* w : std::initializer_list<QWidget*>{b_allsel, b_allnotsel, b_reset})
        side->addWidget(w);
    side->addStretch(1);
    side->addWidget(cb_selfcondrc);



    auto* g = new QGridLayout(this);
    g->setContentsMargins(10, 10, 10, 10);
    g->setHorizontalSpacing(10);
    g->setVerticalSpacing(8);
    g->addWidget(clb_selfcond, 0, 0);
    g->addLayout(side, 0, 1);
    g->addLayout(count_row(), 1, 0, 1, 2);
    g->addLayout(ok_row(), 2, 0, 1, 2);
    g->setSizeConstraint(QLayout::SetFixedSize);

    fit_items(red_max);
}

// The list is fitted to red_max first, as the pool may have changed since the last use. Going back
// to index -1 lets the same quick pick be chosen again, since the box signals only a change of
// index; the handler ignores the -1 itself.
void Tf_selfcond::b_resetClick()
{
    fit_items(red_max);
    set_all_items(false);
    cb_selfcondrc->setChecked(false);
    clear_counts();
    cb_quickchoose->setCurrentIndex(-1);
}

void Tf_selfcond::cb_quickchooseChange(int index)
{
    if (index < 0 || index >= int(std::size(quick_picks)))
        return;
    const quick_pick& q = quick_picks[size_t(index)];
    // Sets each number on or off, so an earlier choice is replaced. Index 4, divisor 4 and
    // remainder 1, checks 1, 5, 9 and so on.
    for (int32_t n = 1; n <= clb_selfcond->count(); ++n)
        set_item_checked(n, n % q.divisor == q.remainder);
}

// A missing count is reported before an empty group, one message at a time, and the dialog stays
// open. With needcounts 0 the counts may stay empty.
void Tf_selfcond::b_okClick()
{
    if (needcounts != 0 && counts.count() == 0) {
        platform::show_message(QStringLiteral("未选择号码组应出现的次数"));
        return;
    }
    if (checked_items().empty()) {
        platform::show_message(QStringLiteral("未选择号码"));
        return;
    }
    accept();
}

void Tf_selfcond::b_filterzsClick()
{
    const std::vector<int32_t> group = checked_items();
    // One slot more than there are numbers, so a number is its own index and slot 0 stays unused.
    std::vector<bool> in_group(size_t(clb_selfcond->count()) + 1, false);
    for (int32_t n : group)
        in_group[size_t(n)] = true;
    // The function holds in_group by reference, so it must not be kept beyond this call.
    chart_counts(group_assistant_caption(group), [&in_group](const tdrawrec& d) { return group_hits(d, in_group); });
}
