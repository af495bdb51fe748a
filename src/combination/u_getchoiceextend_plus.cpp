#include "combination/u_getchoiceextend_plus.h"

Tf_getchoiceextend_plus* f_getchoiceextend_plus = nullptr;

Tf_getchoiceextend_plus::Tf_getchoiceextend_plus(QWidget* parent) : tform(parent)
{
    setObjectName(QStringLiteral("f_getchoiceextend_plus"));
    setWindowTitle(QStringLiteral("取值选择"));
}
