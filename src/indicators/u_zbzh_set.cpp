#include "indicators/u_zbzh_set.h"

Tf_zbzh_set* f_zbzh_set = nullptr;

Tf_zbzh_set::Tf_zbzh_set(QWidget* parent) : tform(parent)
{
    setObjectName(QStringLiteral("f_zbzh_set"));
    setWindowTitle(QStringLiteral("指标组合设置"));
}
