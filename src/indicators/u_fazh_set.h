#pragma once
#include "platform/form.h"

// The settings dialog of the scheme combination window.
class Tf_fazh_set : public tform {
    Q_OBJECT
public:
    explicit Tf_fazh_set(QWidget* parent = nullptr);
};

extern Tf_fazh_set* f_fazh_set;
