#include "views/u_zsdset.h"

Tf_zsdset* f_zsdset = nullptr;

Tf_zsdset::Tf_zsdset(QWidget* parent) : tform(parent)
{
    setObjectName(QStringLiteral("f_zsdset"));
    setWindowTitle(QStringLiteral("图表属性设置"));
}
