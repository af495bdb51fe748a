/*
 * Lets the user enter an issue and the numbers to check a ticket against, and fills the numbers
 * from the stored draw once a full issue is typed. The constructor builds the edits from one table
 * and connects the issue edit to the lookup. Each showing starts with empty edits, and the numbers
 * stay editable after a lookup. The lookup moves the cursor of the shared draw table and then puts
 * it back.
 */
#include "combination/u_checkreward.h"

#include "core/shared_state.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

Tf_checkreward* f_checkreward = nullptr;

namespace {

// Ties a member pointer to its object name and label, so that one loop can create an edit, store
// it in the right field and place it.
struct edit_spec {
    QLineEdit* Tf_checkreward::*edit;
    const char* name;
    const char* label;
};

// Left to right after the issue.
const edit_spec number_edits[] = {
    {&Tf_checkreward::me_hm1, "me_hm1", "主号一"}, {&Tf_checkreward::me_hm2, "me_hm2", "主号二"},
    {&Tf_checkreward::me_hm3, "me_hm3", "主号三"}, {&Tf_checkreward::me_hm4, "me_hm4", "主号四"},
    {&Tf_checkreward::me_hm5, "me_hm5", "主号五"}, {&Tf_checkreward::me_hm6, "me_hm6", "主号六"},
    {&Tf_checkreward::me_hm7, "me_hm7", "蓝号"},   {&Tf_checkreward::me_hm8, "me_hm8", "特别号"},
};

constexpr int edit_width = 44;
constexpr int edit_step = 54;

QLineEdit* masked(QWidget* parent, const QString& name, const QString& mask)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    // The mask admits digits only and fixes the length; its unfilled positions do not appear in
    // text().
    e->setInputMask(mask);
    e->setAlignment(Qt::AlignCenter);
    return e;
}

} // namespace

Tf_checkreward::Tf_checkreward(QWidget* parent) : tform(parent)
{
    setObjectName(QStringLiteral("f_checkreward"));
    setWindowTitle(QStringLiteral("对奖"));

    auto* qs_label = new QLabel(QStringLiteral("对奖的期数"), this);
    qs_label->setObjectName(QStringLiteral("l_qs"));
    qs_label->setGeometry(12, 12, 90, 18);
    me_qs = masked(this, QStringLiteral("me_qs"), QStringLiteral("9999999"));
    me_qs->setGeometry(12, 32, 90, 24);
    int left = 118;
    for (const edit_spec& s : number_edits) {
        const QString name = QString::fromLatin1(s.name);
        auto* label = new QLabel(QString::fromUtf8(s.label), this);
        // Dropping the first three characters, "me_", turns me_hm1 into l_hm1.
        label->setObjectName(QStringLiteral("l_") + name.mid(3));
        QLineEdit* e = masked(this, name, QStringLiteral("99"));
        this->*(s.edit) = e;
        // Created although hidden, so that numbers() has a real edit at index 7. Skipping the step
        // of left keeps it from taking up room.
        if (s.edit == &Tf_checkreward::me_hm8) {
            label->hide();
            e->hide();
            continue;
        }
        label->setGeometry(left, 12, edit_step, 18);
        e->setGeometry(left, 32, edit_width, 24);
        left += edit_step;
    }
    b_ok = new QPushButton(QStringLiteral("确定"), this);
    b_ok->setObjectName(QStringLiteral("b_ok"));
    b_ok->setDefault(true);
    b_cancel = new QPushButton(QStringLiteral("取消"), this);
    b_cancel->setObjectName(QStringLiteral("b_cancel"));
    // Seven visible edits give 118 + 7 x 54 + 4 = 500. The buttons then span 165 to 335, centred
    // on 250.
    const int width = left + 4;
    b_ok->setGeometry(width / 2 - 85, 72, 75, 27);
    b_cancel->setGeometry(width / 2 + 10, 72, 75, 27);
    setFixedSize(width, 112);
    connect(b_ok, &QPushButton::clicked, this, &Tf_checkreward::accept);
    connect(b_cancel, &QPushButton::clicked, this, &Tf_checkreward::reject);
    connect(me_qs, &QLineEdit::textChanged, this, &Tf_checkreward::me_qsChange);
}

std::array<QLineEdit*, 8> Tf_checkreward::numbers() const
{
    return {me_hm1, me_hm2, me_hm3, me_hm4, me_hm5, me_hm6, me_hm7, me_hm8};
}

void Tf_checkreward::FormShow()
{
    // This fires me_qsChange when there was text, but an empty issue ends at its length test, so
    // nothing is looked up.
    me_qs->clear();
    for (QLineEdit* e : numbers())
        e->clear();
    me_qs->setFocus();
}

void Tf_checkreward::me_qsChange()
{
    const QString text = me_qs->text().trimmed();
    // The mask allows at most seven digits, so the lookup waits for the last one.
    if (text.size() <= 6)
        return;
    bool ok = false;
    const int32_t issue = text.toInt(&ok);
    if (!ok)
        return;
    // The lookup by key leaves the shared cursor where it was: other screens read it.
    const int32_t recno = dm.recno();
    // Issue and record number are remembered together as the place to return to; 0 means there was
    // no current record and nothing is restored.
    const int32_t before = dm.isempty() || recno < 1 ? 0 : dm.fieldvalue(tdrawrec::issue);
    dm.setkey();
    dm.setfieldvalue(tdrawrec::issue, issue);
    const bool found = dm.gotokey();
    // An unknown issue leaves the numbers as they are, including those of an earlier lookup.
    if (found) {
        const auto edits = numbers();
        // Relies on the six main-number fields following red1 without a gap.
        for (int i = 0; i < 6; ++i)
            edits[size_t(i)]->setText(QString::number(dm.fieldvalue(tdrawrec::red1 + i)));
        me_hm7->setText(QString::number(dm.fieldvalue(tdrawrec::blue)));
    }
    if (before != 0)
        dm.return_to(recno, before);
}
