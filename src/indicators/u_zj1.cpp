#include "indicators/u_zj1.h"

Tf_zj1* f_zj1 = nullptr;

Tf_zj1::Tf_zj1(QWidget* parent) : tform(parent)
{
    setObjectName(QStringLiteral("f_zj1"));
    setWindowTitle(QStringLiteral("组件"));
}
