#pragma once
#include "shell/form.h"

// The combination edit dialog.
class Tf_xgzh : public tform {
    Q_OBJECT
public:
    explicit Tf_xgzh(QWidget* parent = nullptr);
};

extern Tf_xgzh* f_xgzh;
