#include "indicators/u_searchgs.h"

Tf_searchgs* f_searchgs = nullptr;

Tf_searchgs::Tf_searchgs(QWidget* parent) : tform(parent)
{
    setObjectName(QStringLiteral("f_searchgs"));
    setWindowTitle(QStringLiteral("公式搜索"));
}
