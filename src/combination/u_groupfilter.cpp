#include "combination/u_groupfilter.h"

Tf_groupfilter* f_groupfilter = nullptr;

Tf_groupfilter::Tf_groupfilter(QWidget* parent) : tform(parent)
{
    setObjectName(QStringLiteral("f_groupfilter"));
    setWindowTitle(QStringLiteral("批量过滤"));
}
