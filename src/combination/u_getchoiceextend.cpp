#include "combination/u_getchoiceextend.h"

Tf_getchoiceextend* f_getchoiceextend = nullptr;

Tf_getchoiceextend::Tf_getchoiceextend(QWidget* parent) : tform(parent)
{
    setObjectName(QStringLiteral("f_getchoiceextend"));
    setWindowTitle(QStringLiteral("取值选择"));
}
