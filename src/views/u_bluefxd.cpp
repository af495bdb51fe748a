#include "views/u_bluefxd.h"

Tf_bluefxd* f_bluefxd = nullptr;

Tf_bluefxd::Tf_bluefxd(QWidget* parent) : tform(parent)
{
    setObjectName(QStringLiteral("f_bluefxd"));
    setWindowTitle(QStringLiteral("蓝球分析"));
}
