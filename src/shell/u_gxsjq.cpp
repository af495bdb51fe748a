#include "shell/u_gxsjq.h"

Tf_gxsjq* f_gxsjq = nullptr;

Tf_gxsjq::Tf_gxsjq(QWidget* parent) : tform(parent)
{
    setObjectName(QStringLiteral("f_gxsjq"));
    setWindowTitle(QStringLiteral("更新数据库（本数据仅供参考，请以福彩、体彩官方网站的开奖数据为准）"));
}
