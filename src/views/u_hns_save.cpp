#include "views/u_hns_save.h"

Tf_hns_save* f_hns_save = nullptr;

Tf_hns_save::Tf_hns_save(QWidget* parent) : tform(parent)
{
    setObjectName(QStringLiteral("f_hns_save"));
    setWindowTitle(QStringLiteral("保存"));
}
