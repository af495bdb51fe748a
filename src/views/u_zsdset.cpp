/*
 * Builds the chart property dialog: three group boxes for chart options, statistics range and
 * display mode, stacked above an OK/Cancel row. The constructor creates the widgets, gives each
 * radio group a starting choice and connects the mode buttons to two handlers that switch the y
 * limit box on and off. Results stay in the widgets, so the caller reads them after the dialog
 * closes. The row helper is a free function that works on another dialog's layout and button
 * pointers in the same way.
 */
#include "views/u_zsdset.h"
#include "platform/combo_box.h"
#include "platform/typed_input.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

Tf_zsdset* f_zsdset = nullptr;

Tf_zsdset::Tf_zsdset(QWidget* parent) : tform(parent)
{
    setObjectName(QStringLiteral("f_zsdset"));
    setWindowTitle(QStringLiteral("图表属性设置"));
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(12, 12, 12, 12);
    l->setSpacing(8);

    auto* props = new QGroupBox(QStringLiteral("图表属性"), this);
    {
        auto* row = new QHBoxLayout(props);
        cb_web = named(new QCheckBox(QStringLiteral("网格"), props), "cb_web");
        cb_mousecatch = named(new QCheckBox(QStringLiteral("鼠标跟踪"), props), "cb_mousecatch");
        // Hidden rather than left out, so the pointer stays valid for code that presets or reads
        // it.
        cb_mousecatch->setVisible(false);
        cb_signal = named(new QCheckBox(QStringLiteral("标识"), props), "cb_signal");
        row->addWidget(cb_web);
        row->addWidget(cb_mousecatch);
        row->addWidget(cb_signal);
        row->addStretch(1);
    }
    l->addWidget(props);

    auto* range = new QGroupBox(QStringLiteral("统计范围"), this);
    {
        auto* grid = new QGridLayout(range);
        rb_all = named(new QRadioButton(QStringLiteral("全部记录"), range), "rb_all");
        // Radio buttons exclude each other within one parent widget. Giving each group its own box
        // as parent keeps this choice independent of the display mode below.
        rb_all->setChecked(true);
        rb_show = named(new QRadioButton(QStringLiteral("当前显示的记录"), range), "rb_show");
        rb_setfw = named(new QRadioButton(QStringLiteral("设定范围"), range), "rb_setfw");
        cb_fxtj_from = named(new platform::combo_box(range), "cb_fxtj_from");
        cb_fxtj_to = named(new platform::combo_box(range), "cb_fxtj_to");
        for (QComboBox* cb : {cb_fxtj_from, cb_fxtj_to}) {
            cb->setMinimumContentsLength(8);
            // The width comes from the eight-character minimum set above, not from the widest
            // item, so a long issue list does not have to be measured.
            platform::set_size_adjust_policy(cb, QComboBox::AdjustToMinimumContentsLengthWithIcon);
            cb->setMaxVisibleItems(20);
        }
        issue_items.attach({cb_fxtj_from, cb_fxtj_to});
        grid->addWidget(rb_all, 0, 0);
        grid->addWidget(rb_show, 0, 1);
        grid->addWidget(rb_setfw, 0, 2);
        auto* span = new QHBoxLayout;
        span->addWidget(cb_fxtj_from);
        span->addWidget(new QLabel(QStringLiteral("<=统计区域<="), range));
        span->addWidget(cb_fxtj_to);
        grid->addLayout(span, 1, 0, 1, 3);
    }
    l->addWidget(range);

    auto* mode = new QGroupBox(QStringLiteral("显示模式"), this);
    {
        auto* row = new QHBoxLayout(mode);
        rb_cgxs = named(new QRadioButton(QStringLiteral("常规显示"), mode), "rb_cgxs");
        rb_cgxs->setChecked(true);
        rb_jcxs = named(new QRadioButton(QStringLiteral("紧凑显示"), mode), "rb_jcxs");
        rb_y_max = named(new QRadioButton(QStringLiteral("限制y轴最大值"), mode), "rb_y_max");
        cb_y_max = named(new platform::combo_box(mode), "cb_y_max");
        platform::set_editable(cb_y_max, true, platform::typing::as_typed);
        // A typed limit stays in the edit field and is not added to the list when Enter is
        // pressed.
        cb_y_max->setInsertPolicy(QComboBox::NoInsert);
        for (const char* t : {"10", "20", "30", "40", "50", "60", "70", "80", "90", "100", "120", "150", "200", "250",
                              "300", "350", "400", "500", "600", "700", "800", "900", "1000"})
            cb_y_max->addItem(QString::fromLatin1(t));
        platform::set_value(cb_y_max, QStringLiteral("100"));
        // Matches the start state, where rb_cgxs is checked and no limit applies.
        cb_y_max->setEnabled(false);
        for (QWidget* w : std::initializer_list<QWidget*>{rb_cgxs, rb_jcxs, rb_y_max, cb_y_max})
            row->addWidget(w);
        row->addStretch(1);
    }
    l->addWidget(mode);

    add_ok_cancel_row(*this, l, b_ok, b_cancel);
    // clicked is sent for user clicks, not for setChecked. Code that presets rb_y_max must
    // therefore set the enabled state of cb_y_max itself.
    connect(rb_y_max, &QRadioButton::clicked, this, &Tf_zsdset::rb_y_maxClick);
    connect(rb_jcxs, &QRadioButton::clicked, this, &Tf_zsdset::rb_jcxsClick);
    connect(rb_cgxs, &QRadioButton::clicked, this, &Tf_zsdset::rb_jcxsClick);
}

void Tf_zsdset::rb_y_maxClick() { cb_y_max->setEnabled(true); }

// Serves both rb_cgxs and rb_jcxs, since neither uses the limit. The text in the box is kept for a
// later return to rb_y_max.
void Tf_zsdset::rb_jcxsClick() { cb_y_max->setEnabled(false); }

// The buttons become children of the dialog, which deletes them, and are handed back through the
// two references. The equal stretches on both sides keep the pair centred.
void add_ok_cancel_row(tform& dialog, QBoxLayout* layout, QPushButton*& ok, QPushButton*& cancel)
{
    auto* buttons = new QHBoxLayout;
    ok = named(new QPushButton(QStringLiteral("确定"), &dialog), "b_ok");
    // Enter triggers OK unless another button has the focus.
    ok->setDefault(true);
    cancel = named(new QPushButton(QStringLiteral("取消"), &dialog), "b_cancel");
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
}
