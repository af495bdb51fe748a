#include "indicators/u_zbpx.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

Tf_zbpx* f_zbpx = nullptr;

Tf_zbpx::Tf_zbpx(QWidget* parent) : tform(parent)
{
    setObjectName(QStringLiteral("f_zbpx"));
    setWindowTitle(QStringLiteral("指标管理"));

    auto named = [this](auto* w, const char* name) {
        w->setObjectName(QString::fromLatin1(name));
        return w;
    };
    e_yyzb = named(new QLineEdit(this), "e_yyzb");
    e_zbmm = named(new QLineEdit(this), "e_zbmm");
    me_zbqzfrom = named(new QLineEdit(this), "me_zbqzfrom");
    me_zbqzto = named(new QLineEdit(this), "me_zbqzto");
    rb_yyzb = named(new QRadioButton(QStringLiteral("系统指标"), this), "rb_yyzb");
    b_ok = named(new QPushButton(QStringLiteral("开始剖析"), this), "b_ok");
    connect(b_ok, &QPushButton::clicked, this, &Tf_zbpx::b_okClick);

    auto* grid = new QGridLayout(this);
    grid->addWidget(rb_yyzb, 0, 0, 1, 2);
    grid->addWidget(e_yyzb, 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("指标命名:"), this), 1, 0);
    grid->addWidget(e_zbmm, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("取值范围:"), this), 2, 0);
    grid->addWidget(me_zbqzfrom, 2, 1);
    grid->addWidget(me_zbqzto, 2, 2);
    grid->addWidget(b_ok, 3, 2);
    grid->setRowStretch(4, 1);
    grid->setColumnStretch(3, 1);
}

void Tf_zbpx::b_okClick() {}
