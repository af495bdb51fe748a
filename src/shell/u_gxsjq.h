#pragma once
#include "shell/form.h"

// The draw database window: entry, modification, deletion, import and export of draws.
class Tf_gxsjq : public tform {
    Q_OBJECT
public:
    explicit Tf_gxsjq(QWidget* parent = nullptr);
};

extern Tf_gxsjq* f_gxsjq;
