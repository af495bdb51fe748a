#include "views/u_xtqz.h"

Tf_xtqz* f_xtqz = nullptr;

Tf_xtqz::Tf_xtqz(QWidget* parent) : tform(parent)
{
    setObjectName(QStringLiteral("f_xtqz"));
    setWindowTitle(QStringLiteral("形态取值"));
}
