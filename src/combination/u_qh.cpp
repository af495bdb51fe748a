#include "combination/u_qh.h"

Tf_qh* f_qh = nullptr;

Tf_qh::Tf_qh(QWidget* parent) : tform(parent)
{
    setObjectName(QStringLiteral("f_qh"));
    setWindowTitle(QStringLiteral("选择期号"));
}
