#include "views/u_jzset.h"

Tf_jzset* f_jzset = nullptr;

Tf_jzset::Tf_jzset(QWidget* parent) : tform(parent)
{
    setObjectName(QStringLiteral("f_jzset"));
    setWindowTitle(QStringLiteral("矩阵设置"));
}
