#pragma once
#include "platform/form.h"

// The combination tab: candidate and fixed numbers, condition rows, the filter runs.
class Tf_zh : public tform {
    Q_OBJECT
public:
    explicit Tf_zh(QWidget* parent = nullptr);

    // Writes the condition set of the tab to a condition-set file.
    void save_glcond(const QString& filename);
    // Reset the red and the special-number conditions for the pools of the current type.
    void reset_conds();
    void reset_blueconds();

    // The snapshot ring the filter runs write: exe_dir + "hfset" + n + ".zh", n = 0..4.
    static constexpr int snapshot_count = 5;
    static QString snapshot_file(int n);
};

extern Tf_zh* f_zh;
