#include "indicators/u_tdsh.h"

Tf_tdsh* f_tdsh = nullptr;

Tf_tdsh::Tf_tdsh(QWidget* parent) : tform(parent)
{
    setObjectName(QStringLiteral("f_tdsh"));
    setWindowTitle(QStringLiteral("提胆与杀号"));
}

void Tf_tdsh::load_scheme_files() {}
