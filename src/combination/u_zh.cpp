#include "combination/u_zh.h"
#include "core/shared_state.h"

Tf_zh* f_zh = nullptr;

Tf_zh::Tf_zh(QWidget* parent) : tform(parent)
{
    setObjectName(QStringLiteral("f_zh"));
    setWindowTitle(QStringLiteral("超强组号"));
}

void Tf_zh::save_glcond(const QString& filename) { Q_UNUSED(filename); }

void Tf_zh::reset_conds() {}

void Tf_zh::reset_blueconds() {}

QString Tf_zh::snapshot_file(int n) { return exe_dir + QStringLiteral("hfset") + QString::number(n) + QStringLiteral(".zh"); }
