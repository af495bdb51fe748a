/*
 * Lays out a small modal dialog of two-digit number edits from one table, so that object names,
 * labels and positions come from a single loop. The constructor stores each edit in its Tf_xgzh
 * field through a pointer to member; callers then reach the edits directly or through red_edit. OK
 * and Cancel only close the dialog with accept or reject.
 */
#include "combination/u_xgzh.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

Tf_xgzh* f_xgzh = nullptr;

namespace {

struct number_edit_spec {
    QLineEdit* Tf_xgzh::*edit;
    const char* name;
    const char* label;
};

// Left to right as they stand in the dialog.
const number_edit_spec edit_table[] = {
    {&Tf_xgzh::me_red1, "me_red1", "主码一"}, {&Tf_xgzh::me_red2, "me_red2", "主码二"},
    {&Tf_xgzh::me_red3, "me_red3", "主码三"}, {&Tf_xgzh::me_red4, "me_red4", "主码四"},
    {&Tf_xgzh::me_red5, "me_red5", "主码五"}, {&Tf_xgzh::me_red6, "me_red6", "主码六"},
    {&Tf_xgzh::me_red7, "me_red7", "主码七"}, {&Tf_xgzh::me_blue, "me_blue", "蓝号"},
};

constexpr int number_edit_width = 44;
constexpr int number_edit_step = 52;

} // namespace

Tf_xgzh::Tf_xgzh(QWidget* parent) : tform(parent)
{
    setObjectName(QStringLiteral("f_xgzh"));
    setWindowTitle(QStringLiteral("修改组号"));
    setFixedSize(392, 112);

    int left = 12;
    for (const number_edit_spec& s : edit_table) {
        const QString name = QString::fromLatin1(s.name);
        auto* label = new QLabel(QString::fromUtf8(s.label), this);
        // mid(3) drops the "me_" prefix, so me_red1 gets the label l_red1.
        label->setObjectName(QStringLiteral("l_") + name.mid(3));
        auto* edit = new QLineEdit(this);
        edit->setObjectName(name);
        edit->setInputMask(QStringLiteral("00"));
        edit->setAlignment(Qt::AlignCenter);
        this->*(s.edit) = edit;
        const bool hidden = s.edit == &Tf_xgzh::me_red7;
        label->setVisible(!hidden);
        edit->setVisible(!hidden);
        // The hidden edit takes no place in the row: left stays at 12 + 6 * 52 = 324, where
        // me_blue then stands, ending at 368 of the 392 pixels.
        if (hidden)
            continue;
        label->setGeometry(left, 12, number_edit_step, 18);
        edit->setGeometry(left, 32, number_edit_width, 24);
        left += number_edit_step;
    }
    me_red7->setGeometry(0, 32, number_edit_width, 24);

    b_ok = new QPushButton(QStringLiteral("确定"), this);
    b_ok->setObjectName(QStringLiteral("b_ok"));
    b_ok->setGeometry(112, 72, 75, 27);
    b_ok->setDefault(true);
    b_cancel = new QPushButton(QStringLiteral("取消"), this);
    b_cancel->setObjectName(QStringLiteral("b_cancel"));
    b_cancel->setGeometry(204, 72, 75, 27);
    connect(b_ok, &QPushButton::clicked, this, &Tf_xgzh::b_okClick);
    connect(b_cancel, &QPushButton::clicked, this, &Tf_xgzh::b_cancelClick);
}

// Gives nullptr outside 0..5; me_red7 and me_blue cannot be reached through it.
QLineEdit* Tf_xgzh::red_edit(int i) const
{
    QLineEdit* const edits[6] = {me_red1, me_red2, me_red3, me_red4, me_red5, me_red6};
    return i >= 0 && i < 6 ? edits[i] : nullptr;
}

void Tf_xgzh::b_okClick() { accept(); }

void Tf_xgzh::b_cancelClick() { reject(); }
