#include "indicators/u_zbpxz.h"

Tf_zbpxz* f_zbpxz = nullptr;

Tf_zbpxz::Tf_zbpxz(QWidget* parent) : tform(parent)
{
    setObjectName(QStringLiteral("f_zbpxz"));
    setWindowTitle(QStringLiteral("指标剖析"));
}
