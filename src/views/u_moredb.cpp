#include "views/u_moredb.h"

Tf_moredb* f_moredb = nullptr;

Tf_moredb::Tf_moredb(QWidget* parent) : tform(parent)
{
    setObjectName(QStringLiteral("f_moredb"));
    setWindowTitle(QStringLiteral("更多图表"));
}
