#include "views/u_tjq.h"

Tf_tjq* f_tjq = nullptr;

Tf_tjq::Tf_tjq(QWidget* parent) : tform(parent)
{
    setObjectName(QStringLiteral("f_tjq"));
    setWindowTitle(QStringLiteral("统计区"));
}
