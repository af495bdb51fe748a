#pragma once
#include "platform/form.h"

// The scheme combination window (no command opens it).
class Tf_fazh : public tform {
    Q_OBJECT
public:
    explicit Tf_fazh(QWidget* parent = nullptr);
};

extern Tf_fazh* f_fazh;
