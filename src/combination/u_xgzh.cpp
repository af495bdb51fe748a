#include "combination/u_xgzh.h"

Tf_xgzh* f_xgzh = nullptr;

Tf_xgzh::Tf_xgzh(QWidget* parent) : tform(parent)
{
    setObjectName(QStringLiteral("f_xgzh"));
    setWindowTitle(QStringLiteral("修改组号"));
}
