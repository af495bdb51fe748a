#include "views/u_coldhot.h"

Tf_coldhotset* f_coldhotset = nullptr;

Tf_coldhotset::Tf_coldhotset(QWidget* parent) : tform(parent)
{
    setObjectName(QStringLiteral("f_coldhotset"));
    setWindowTitle(QStringLiteral("冷热号设置"));
}
