/*
 * Sets the name and a fixed caption, and adds no widgets.
 */
#include "indicators/u_collectgs.h"

Tf_collectgs* f_collectgs = nullptr;

Tf_collectgs::Tf_collectgs(QWidget* parent) : tform(parent)
{
    setObjectName(QStringLiteral("f_collectgs"));
    setWindowTitle(QStringLiteral("已收集公式0条"));
}
