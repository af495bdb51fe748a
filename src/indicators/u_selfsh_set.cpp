#include "indicators/u_selfsh_set.h"

Tf_selfsh_set* f_selfsh_set = nullptr;

Tf_selfsh_set::Tf_selfsh_set(QWidget* parent) : tform(parent)
{
    setObjectName(QStringLiteral("f_selfsh_set"));
    setWindowTitle(QStringLiteral("自定义杀号设置"));
}
