#include "combination/u_selfcond.h"

Tf_selfcond* f_selfcond = nullptr;

Tf_selfcond::Tf_selfcond(QWidget* parent) : tform(parent)
{
    setObjectName(QStringLiteral("f_selfcond"));
    setWindowTitle(QStringLiteral("自设条件"));
}
