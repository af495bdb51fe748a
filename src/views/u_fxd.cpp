#include "views/u_fxd.h"

Tf_fxd* f_fxd = nullptr;

Tf_fxd::Tf_fxd(QWidget* parent) : tform(parent)
{
    setObjectName(QStringLiteral("f_fxd"));
    setWindowTitle(QStringLiteral("走势分析"));
}
