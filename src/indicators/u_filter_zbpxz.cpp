#include "indicators/u_filter_zbpxz.h"

Tf_filter_zbpxz* f_filter_zbpxz = nullptr;

Tf_filter_zbpxz::Tf_filter_zbpxz(QWidget* parent) : tform(parent)
{
    setObjectName(QStringLiteral("f_filter_zbpxz"));
    setWindowTitle(QStringLiteral("过滤设置"));
}
