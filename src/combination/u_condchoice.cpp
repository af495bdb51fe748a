#include "combination/u_condchoice.h"

Tf_condchoice* f_condchoice = nullptr;

Tf_condchoice::Tf_condchoice(QWidget* parent) : tform(parent)
{
    setObjectName(QStringLiteral("f_condchoice"));
    setWindowTitle(QStringLiteral("选择"));
}
