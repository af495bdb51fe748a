/*
 * Shows how a value range splits into zones and lets the user change that range. The edits hold
 * only typed text; range_from and range_to hold the range in force, taken over by FormShow on
 * showing and by b_applyClick afterwards. Both then call list_zones, which fills the memo from the
 * range in force and the zone choice. ask_value_range wraps the whole exchange for callers.
 */
#include "indicators/u_fqfw.h"

#include "indicators/zbpxz_value_rules.h"
#include "platform/combo_box.h"
#include "platform/convert.h"
#include "platform/dialogs.h"
#include "platform/shared_items.h"
#include "platform/typed_range.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

Tf_fqfw* f_fqfw = nullptr;

Tf_fqfw::Tf_fqfw(QWidget* parent) : tform(parent)
{
    setObjectName(QStringLiteral("f_fqfw"));
    setWindowTitle(QStringLiteral("取值范围及分区"));
    resize(640, 420);
    auto* main = new QVBoxLayout(this);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    main->addWidget(Memo1, 1);

    // Signed whole numbers, so a caller's range of any sign and width comes back unchanged.
    auto* whole = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\s*[-+]?\\d{0,10}\\s*")), this);
    const auto bound = [&](const char* name, const char* text) {
        auto* e = new QLineEdit(QString::fromLatin1(text), this);
        e->setObjectName(QString::fromLatin1(name));
        e->setValidator(whole);
        e->setMaximumWidth(80);
        return e;
    };
    auto* range = new QHBoxLayout;
    me_zbqzfrom = bound("me_zbqzfrom", "  1");
    me_zbqzto = bound("me_zbqzto", " 16");
    b_apply = new QPushButton(QStringLiteral("应用"), this);
    b_apply->setObjectName(QStringLiteral("b_apply"));
    range->addWidget(me_zbqzfrom);
    range->addWidget(new QLabel(QStringLiteral("<=指标取值范围<="), this));
    range->addWidget(me_zbqzto);
    range->addWidget(b_apply);
    range->addStretch(1);
    main->addLayout(range);

    auto* zones = new QHBoxLayout;
    rb_regu_fq = new QRadioButton(QStringLiteral("显示常用分区"), this);
    rb_regu_fq->setObjectName(QStringLiteral("rb_regu_fq"));
    rb_regu_fq->setChecked(true);
    rb_zd_fq = new QRadioButton(QStringLiteral("显示指定分区"), this);
    rb_zd_fq->setObjectName(QStringLiteral("rb_zd_fq"));
    cb_zd_fq = new platform::combo_box(this);
    cb_zd_fq->setObjectName(QStringLiteral("cb_zd_fq"));
    platform::set_editable(cb_zd_fq, false);
    // The list is fixed to these numbers and not editable, so list_zones can convert the current
    // text without checking it.
    platform::offer_numbers({cb_zd_fq}, 2, 1000);
    platform::set_value(cb_zd_fq, QStringLiteral("20"));
    b_close = new QPushButton(QStringLiteral("关闭"), this);
    b_close->setObjectName(QStringLiteral("b_close"));
    zones->addWidget(rb_regu_fq);
    zones->addWidget(rb_zd_fq);
    zones->addWidget(cb_zd_fq);
    zones->addStretch(1);
    zones->addWidget(b_close);
    main->addLayout(zones);

    connect(b_apply, &QPushButton::clicked, this, &Tf_fqfw::b_applyClick);
    // The radios and the list run the full apply step, so changing the zone choice also takes over
    // whatever range is typed at that moment. They use clicked and activated, which only user
    // action emits, so the setChecked in FormShow does not trigger an apply.
    connect(rb_regu_fq, &QRadioButton::clicked, this, &Tf_fqfw::b_applyClick);
    connect(rb_zd_fq, &QRadioButton::clicked, this, &Tf_fqfw::b_applyClick);
    connect(cb_zd_fq, &QComboBox::activated, this, &Tf_fqfw::b_applyClick);
    connect(b_close, &QPushButton::clicked, this, &QDialog::accept);
}

void Tf_fqfw::FormShow()
{
    rb_regu_fq->setChecked(true);
    // What the caller put in is its own range: taken as it stands, even reversed.
    range_from = platform::str_to_int(me_zbqzfrom->text());
    range_to = platform::str_to_int(me_zbqzto->text());
    list_zones();
}

void Tf_fqfw::b_applyClick()
{
    const int32_t from = platform::str_to_int(me_zbqzfrom->text());
    const int32_t to = platform::str_to_int(me_zbqzto->text());
    // A range that fails the check changes neither the range in force nor the listing.
    if (!platform::range_in_order(from, to, me_zbqzfrom))
        return;
    range_from = from;
    range_to = to;
    list_zones();
}

void Tf_fqfw::list_zones()
{
    const bool regular = rb_regu_fq->isChecked();
    const int32_t chosen = platform::str_to_int(cb_zd_fq->currentText());
    // The last two arguments are the smallest and largest zone count: 2 and 15 for the common
    // zones, or the chosen number twice, so 20 gives 20 and 20. A reversed range, possible only
    // from the caller, lists nothing.
    Memo1->setPlainText(range_from > range_to ? QString()
                                              : zbpxz_rules::zone_listing(range_from, range_to, regular ? 2 : chosen,
                                                                          regular ? 15 : chosen));
    Memo1->setFocus();
    Memo1->moveCursor(QTextCursor::Start);
}

// The edits must be filled before showing, because FormShow reads the range from them. Text typed
// but not applied is dropped: with 1 to 16 passed in and 20 typed as the upper bound, closing
// straight away still returns 16.
void ask_value_range(int32_t& from, int32_t& to)
{
    f_fqfw->me_zbqzfrom->setText(QString::number(from));
    f_fqfw->me_zbqzto->setText(QString::number(to));
    platform::show_modal(*f_fqfw);
    from = f_fqfw->range_from;
    to = f_fqfw->range_to;
}
