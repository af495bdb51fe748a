#include "combination/u_checkreward.h"

Tf_checkreward* f_checkreward = nullptr;

Tf_checkreward::Tf_checkreward(QWidget* parent) : tform(parent)
{
    setObjectName(QStringLiteral("f_checkreward"));
    setWindowTitle(QStringLiteral("对奖"));
}
