#include "views/u_selfhns.h"

Tf_selfhns* f_selfhns = nullptr;

Tf_selfhns::Tf_selfhns(QWidget* parent) : tform(parent)
{
    setObjectName(QStringLiteral("f_selfhns"));
    setWindowTitle(QStringLiteral("设计行列式"));
}
