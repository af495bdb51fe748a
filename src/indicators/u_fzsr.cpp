#include "indicators/u_fzsr.h"

Tf_fzsr* f_fzsr = nullptr;

Tf_fzsr::Tf_fzsr(QWidget* parent) : tform(parent)
{
    setObjectName(QStringLiteral("f_fzsr"));
    setWindowTitle(QStringLiteral("辅助输入"));
}

bool ask_formula(QString& formula)
{
    (void)formula;
    return false;
}
