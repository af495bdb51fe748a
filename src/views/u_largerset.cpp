#include "views/u_largerset.h"

Tf_largerset* f_largerset = nullptr;

Tf_largerset::Tf_largerset(QWidget* parent) : tform(parent)
{
    setObjectName(QStringLiteral("f_largerset"));
    setWindowTitle(QStringLiteral("设置"));
}
