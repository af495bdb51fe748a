#include "shell/u_addsj.h"

Tf_addsj* f_addsj = nullptr;

Tf_addsj::Tf_addsj(QWidget* parent) : tform(parent)
{
    setObjectName(QStringLiteral("f_addsj"));
    setWindowTitle(QStringLiteral("添加开奖数据"));
}
