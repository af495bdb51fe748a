#include "indicators/u_resulttjq.h"

Tf_resultjq* f_resultjq = nullptr;

Tf_resultjq::Tf_resultjq(QWidget* parent) : tform(parent)
{
    setObjectName(QStringLiteral("f_resultjq"));
    setWindowTitle(QStringLiteral("交集统计"));
}
