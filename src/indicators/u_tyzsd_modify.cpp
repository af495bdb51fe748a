#include "indicators/u_tyzsd_modify.h"

Tf_tyzsd_modify* f_tyzsd_modify = nullptr;

Tf_tyzsd_modify::Tf_tyzsd_modify(QWidget* parent) : tform(parent)
{
    setObjectName(QStringLiteral("f_tyzsd_modify"));
    setWindowTitle(QStringLiteral("田野走势图修改"));
}
