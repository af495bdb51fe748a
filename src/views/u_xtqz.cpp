/*
 * Builds a fixed-size window with a checkable list, a tolerance check box and a row of buttons,
 * and turns the ticks into row indexes. The list is filled through set_items, and the ticks live
 * only in the list items, so the bulk buttons, item_checked and checked_items all work on that one
 * state. FormShow clears the ticks and the check box, so a preselection made before it runs is
 * lost. OK and cancel merely end the window with accept or reject; reading the choice is left to
 * the caller.
 */
#include "views/u_xtqz.h"
#include "core/shared_state.h"
#include "indicators/u_zbpx.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

Tf_xtqz* f_xtqz = nullptr;

namespace {

constexpr int client_width = 622, client_height = 305;

} // namespace

Tf_xtqz::Tf_xtqz(QWidget* parent) : tform(parent)
{
    setObjectName(QStringLiteral("f_xtqz"));
    setWindowTitle(QStringLiteral("形态取值"));
    setFixedSize(client_width, client_height);

    cb_xtqz = new QListWidget(this);
    cb_xtqz->setObjectName(QStringLiteral("cb_xtqz"));
    // Three columns filled top to bottom, as many rows as the list is high.
    cb_xtqz->setFlow(QListView::TopToBottom);
    cb_xtqz->setWrapping(true);
    cb_xtqz->setResizeMode(QListView::Adjust);
    cb_xtqz->setSelectionMode(QAbstractItemView::SingleSelection);
    cb_xtqz->setUniformItemSizes(true);
    cb_xtqz->setSpacing(0);
    cb_xtqz->setFixedSize(client_width - 16, client_height - 60);
    // The cell width is a third of the space inside the frame, less 2 pixels of slack so that
    // rounding can't push the third column out. With a frame of 1 pixel: (606 - 2 - 2) / 3 = 200.
    cb_xtqz->setGridSize(QSize((cb_xtqz->width() - 2 * cb_xtqz->frameWidth() - 2) / 3,
                               cb_xtqz->fontMetrics().height() + 10));
    cb_xtqz_rc = new QCheckBox(QStringLiteral("容错"), this);
    cb_xtqz_rc->setObjectName(QStringLiteral("cb_xtqz_rc"));

    struct button_def {
        QPushButton* Tf_xtqz::*button;
        const char* name;
        const char* caption;
        void (Tf_xtqz::*click)();
    };
    static const button_def buttons[] = {
        {&Tf_xtqz::b_ok, "b_ok", "确定", &Tf_xtqz::b_okClick},
        {&Tf_xtqz::b_cancel, "b_cancel", "返回", &Tf_xtqz::b_cancelClick},
        {&Tf_xtqz::b_allnot, "b_allnot", "全不选", &Tf_xtqz::b_allnotClick},
        {&Tf_xtqz::b_all, "b_all", "全选", &Tf_xtqz::b_allClick},
        {&Tf_xtqz::b_reverse, "b_reverse", "反选", &Tf_xtqz::b_reverseClick},
        {&Tf_xtqz::b_glzs, "b_glzs", "过滤助手", &Tf_xtqz::b_glzsClick},
    };
    auto* row = new QHBoxLayout;
    row->addWidget(cb_xtqz_rc);
    row->addStretch(1);
    for (const button_def& d : buttons) {
        auto* b = new QPushButton(QString::fromUtf8(d.caption), this);
        b->setObjectName(QString::fromLatin1(d.name));
        // Auto-default would let a focused button take over the Enter key in a dialog; b_ok is
        // made the default after the loop instead.
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, d.click);
        row->addWidget(b);
        // Fills the member named in the table, so b_ok is usable only once the loop has run.
        this->*d.button = b;
    }
    b_ok->setDefault(true);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 8, 8, 8);
    column->addWidget(cb_xtqz);
    column->addLayout(row);
}

void Tf_xtqz::set_items(const QStringList& texts)
{
    // Deletes the old items, so item pointers kept from before are dangling afterwards.
    cb_xtqz->clear();
    for (const QString& t : texts) {
        // Passing the list as parent appends the item and gives the list ownership.
        auto* item = new QListWidgetItem(t, cb_xtqz);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        item->setCheckState(Qt::Unchecked);
    }
}

bool Tf_xtqz::item_checked(int32_t i) const
{
    // item() gives null for an index out of range, which therefore counts as unchecked.
    const QListWidgetItem* item = cb_xtqz->item(i);
    return item && item->checkState() == Qt::Checked;
}

void Tf_xtqz::set_item_checked(int32_t i, bool on)
{
    if (QListWidgetItem* item = cb_xtqz->item(i))
        item->setCheckState(on ? Qt::Checked : Qt::Unchecked);
}

// Indexes come out ascending and zero-based: ticks on the first and third rows give {0, 2}.
std::vector<int32_t> Tf_xtqz::checked_items() const
{
    std::vector<int32_t> out;
    for (int32_t i = 0; i < cb_xtqz->count(); ++i)
        if (item_checked(i))
            out.push_back(i);
    return out;
}

void Tf_xtqz::FormShow()
{
    place_at((screen_width - client_width) / 2, (screen_height - client_height) / 2);
    b_allnotClick();
    cb_xtqz_rc->setChecked(false);
}

void Tf_xtqz::b_okClick() { accept(); }

void Tf_xtqz::b_cancelClick() { reject(); }

void Tf_xtqz::b_allnotClick()
{
    for (int32_t i = 0; i < cb_xtqz->count(); ++i)
        set_item_checked(i, false);
}

void Tf_xtqz::b_allClick()
{
    for (int32_t i = 0; i < cb_xtqz->count(); ++i)
        set_item_checked(i, true);
}

void Tf_xtqz::b_reverseClick()
{
    for (int32_t i = 0; i < cb_xtqz->count(); ++i)
        set_item_checked(i, !item_checked(i));
}

void Tf_xtqz::b_glzsClick()
{
    // The series is the bare pattern code valued at every draw; the analysis window leaves the
    // cursor where it put it.
    const std::optional<zb_column_range> observed = fill_zb_column(formula, true);
    // Without a range there is nothing to analyse, and the window stays open unchanged.
    if (!observed)
        return;
    const zb_column_range r = observed_range(*observed);
    open_zbpxz(r.lo, r.hi, QStringLiteral("指标组合形态:") + formula + QStringLiteral("（过滤助手）"), QString(),
               QString(), zbpxz_showing::modal);
}
