/*
 * Gives the dialog its name and caption, without any widgets.
 */
#include "indicators/u_fazh_set.h"

Tf_fazh_set* f_fazh_set = nullptr;

Tf_fazh_set::Tf_fazh_set(QWidget* parent) : tform(parent)
{
    setObjectName(QStringLiteral("f_fazh_set"));
    setWindowTitle(QStringLiteral("方案组合设置"));
}
