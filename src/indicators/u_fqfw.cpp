#include "indicators/u_fqfw.h"

Tf_fqfw* f_fqfw = nullptr;

Tf_fqfw::Tf_fqfw(QWidget* parent) : tform(parent)
{
    setObjectName(QStringLiteral("f_fqfw"));
    setWindowTitle(QStringLiteral("取值范围及分区"));
}
