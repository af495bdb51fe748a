#pragma once
#include "platform/form.h"

// The trend analysis window: omission tables, charts and the prediction area.
class Tf_fxd : public tform {
    Q_OBJECT
public:
    explicit Tf_fxd(QWidget* parent = nullptr);
};

extern Tf_fxd* f_fxd;
