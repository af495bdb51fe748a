/*
 * Builds an empty prompt window with just an object name and a title.
 */
#include "combination/u_enterblue.h"

Tf_enterblue* f_enterblue = nullptr;

Tf_enterblue::Tf_enterblue(QWidget* parent) : tform(parent)
{
    setObjectName(QStringLiteral("f_enterblue"));
    setWindowTitle(QStringLiteral("输入提示"));
}
