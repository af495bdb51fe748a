/*
 * Builds the filter dialog from a table of three tests, each a check box that enables its own pair
 * of radio buttons, plus two range edits and a tolerance box. FormShow puts the boxes back to off,
 * and tests() turns the current state of boxes and radios into a value_tests. The range edits and
 * the tolerance box are not part of that result, so the caller reads them from the widgets.
 */
#include "indicators/u_filter_zbpxz.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

Tf_filter_zbpxz* f_filter_zbpxz = nullptr;

namespace {

// The three tests: a check box and the radio pair it enables, the first radio the default.
struct test_row {
    // Pointers to members let one loop create the widgets and store each in its named field;
    // FormShow walks the same table to reset them.
    QCheckBox* Tf_filter_zbpxz::*box;
    const char* box_name;
    const char* box_caption;
    QRadioButton* Tf_filter_zbpxz::*first;
    const char* first_name;
    const char* first_caption;
    QRadioButton* Tf_filter_zbpxz::*second;
    const char* second_name;
    const char* second_caption;
};

constexpr test_row test_rows[] = {
    {&Tf_filter_zbpxz::cb_updown, "cb_updown", "升降", &Tf_filter_zbpxz::rb_up, "rb_up", "升",
     &Tf_filter_zbpxz::rb_down, "rb_down", "降"},
    {&Tf_filter_zbpxz::cb_jo, "cb_jo", "奇偶", &Tf_filter_zbpxz::rb_js, "rb_js", "奇数", &Tf_filter_zbpxz::rb_os,
     "rb_os", "偶数"},
    {&Tf_filter_zbpxz::cb_zh, "cb_zh", "质合", &Tf_filter_zbpxz::rb_zs, "rb_zs", "质数", &Tf_filter_zbpxz::rb_hs,
     "rb_hs", "合数"},
};

template <class W>
W* named(QWidget* parent, const char* name, const char* caption)
{
    auto* w = new W(QString::fromUtf8(caption), parent);
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

} // namespace

Tf_filter_zbpxz::Tf_filter_zbpxz(QWidget* parent) : tform(parent)
{
    setObjectName(QStringLiteral("f_filter_zbpxz"));
    setWindowTitle(QStringLiteral("过滤设置"));
    auto* main = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    main->addLayout(grid);
    int row = 0;
    for (const test_row& d : test_rows) {
        QCheckBox* box = named<QCheckBox>(this, d.box_name, d.box_caption);
        QRadioButton* first = named<QRadioButton>(this, d.first_name, d.first_caption);
        QRadioButton* second = named<QRadioButton>(this, d.second_name, d.second_caption);
        first->setChecked(true);
        // All six radios share the dialog as parent, so without a group for each pair they would
        // exclude one another across the tests.
        auto* pair = new QButtonGroup(this);
        pair->addButton(first);
        pair->addButton(second);
        this->*d.box = box;
        this->*d.first = first;
        this->*d.second = second;
        grid->addWidget(box, row, 0);
        grid->addWidget(first, row, 1);
        grid->addWidget(second, row, 2);
        ++row;
        // Ticking a box only enables its pair; the choice made there survives switching the test
        // off and on again.
        connect(box, &QCheckBox::toggled, this, [first, second](bool on) {
            first->setEnabled(on);
            second->setEnabled(on);
        });
    }

    // Signed whole numbers: K-line bounds can be negative or wider than four digits.
    auto* whole = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\s*[-+]?\\d{0,10}\\s*")), this);
    const auto bound = [&](const char* name) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->setValidator(whole);
        e->setMaximumWidth(80);
        return e;
    };
    me_qzfwfrom = bound("me_qzfwfrom");
    me_qzfwto = bound("me_qzfwto");
    auto* range = new QHBoxLayout;
    range->addWidget(me_qzfwfrom);
    range->addWidget(new QLabel(QStringLiteral("<=取值范围<="), this));
    range->addWidget(me_qzfwto);
    range->addStretch(1);
    main->addLayout(range);

    cb_rc = named<QCheckBox>(this, "cb_rc", "是否容错");
    main->addWidget(cb_rc);

    auto* buttons = new QHBoxLayout;
    b_ok = named<QPushButton>(this, "b_ok", "确定");
    b_cancel = named<QPushButton>(this, "b_cancel", "取消");
    b_ok->setDefault(true);
    buttons->addStretch(1);
    buttons->addWidget(b_ok);
    buttons->addWidget(b_cancel);
    main->addLayout(buttons);
    connect(b_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(b_cancel, &QPushButton::clicked, this, &QDialog::reject);
    // The constructor ends with the reset because new radios start enabled. It needs every box and
    // radio field to be set by now.
    FormShow();
}

void Tf_filter_zbpxz::FormShow()
{
    // The radios are disabled directly, since setChecked(false) on a box that is already off emits
    // no toggled signal.
    for (const test_row& d : test_rows) {
        (this->*d.box)->setChecked(false);
        (this->*d.first)->setEnabled(false);
        (this->*d.second)->setEnabled(false);
    }
    cb_rc->setChecked(false);
}

// The radio flags are filled in even when their test is off, so each counts only together with its
// box. With just parity ticked and even chosen, odd_even is true and odd false, while up may still
// be true beside a false updown.
zbpxz_signal::value_tests Tf_filter_zbpxz::tests() const
{
    zbpxz_signal::value_tests t;
    t.updown = cb_updown->isChecked();
    t.up = rb_up->isChecked();
    t.odd_even = cb_jo->isChecked();
    t.odd = rb_js->isChecked();
    t.prime_test = cb_zh->isChecked();
    t.prime = rb_zs->isChecked();
    return t;
}
