#include "indicators/u_scfa.h"

Tf_scfa* f_scfa = nullptr;

Tf_scfa::Tf_scfa(QWidget* parent) : tform(parent)
{
    setObjectName(QStringLiteral("f_scfa"));
    setWindowTitle(QStringLiteral("优化方案"));
}
