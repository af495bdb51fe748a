#include "indicators/u_addselfzb.h"

Tf_addselfzb* f_addselfzb = nullptr;

Tf_addselfzb::Tf_addselfzb(QWidget* parent) : tform(parent)
{
    setObjectName(QStringLiteral("f_addselfzb"));
    setWindowTitle(QStringLiteral("添加自定义指标"));
}
