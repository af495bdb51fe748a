/*
 * Offers three display modes as radio buttons and reports the checked one as a number. The
 * constructor builds the buttons from a small table and preselects the first; OK accepts the
 * dialog, after which the caller can ask for the mode.
 */
#include "combination/u_condchoice.h"

#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

Tf_condchoice* f_condchoice = nullptr;

Tf_condchoice::Tf_condchoice(QWidget* parent) : tform(parent)
{
    setObjectName(QStringLiteral("f_condchoice"));
    setWindowTitle(QStringLiteral("选择"));
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(24, 14, 24, 14);
    l->setSpacing(8);
    struct choice_def {
        QRadioButton* Tf_condchoice::*member;
        const char* name;
        const char* caption;
    };
    for (const choice_def& s : {choice_def{&Tf_condchoice::rb_1, "rb_1", "全部显示"}, choice_def{&Tf_condchoice::rb_2, "rb_2", "只显示对"},
                          choice_def{&Tf_condchoice::rb_3, "rb_3", "只显示错"}}) {
        auto* b = new QRadioButton(QString::fromUtf8(s.caption), this);
        b->setObjectName(QString::fromLatin1(s.name));
        this->*s.member = b;
        l->addWidget(b);
    }
    // Set only at construction, so a later showing keeps the user's last choice.
    rb_1->setChecked(true);
    b_ok = new QPushButton(QStringLiteral("确定"), this);
    b_ok->setObjectName(QStringLiteral("b_ok"));
    b_ok->setDefault(true);
    l->addSpacing(6);
    l->addWidget(b_ok, 0, Qt::AlignHCenter);
    connect(b_ok, &QPushButton::clicked, this, &Tf_condchoice::accept);
    // The height comes from the layout, so this has to follow the last widget added.
    setFixedSize(200, sizeHint().height());
}

uint8_t Tf_condchoice::mode() const
{
    // The buttons share a parent and so exclude one another; 0 would mean that none is checked.
    if (rb_1->isChecked())
        return 1;
    if (rb_2->isChecked())
        return 2;
    return rb_3->isChecked() ? 3 : 0;
}
