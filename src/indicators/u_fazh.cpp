/*
 * Gives the window its name and caption, without any widgets.
 */
#include "indicators/u_fazh.h"

Tf_fazh* f_fazh = nullptr;

Tf_fazh::Tf_fazh(QWidget* parent) : tform(parent)
{
    setObjectName(QStringLiteral("f_fazh"));
    setWindowTitle(QStringLiteral("方案综合"));
}
