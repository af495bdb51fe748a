#include "combination/u_wsset.h"

Tf_wsset* f_wsset = nullptr;

Tf_wsset::Tf_wsset(QWidget* parent) : tform(parent)
{
    setObjectName(QStringLiteral("f_wsset"));
    setWindowTitle(QStringLiteral("尾数设置"));
}
