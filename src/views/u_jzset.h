#pragma once
#include "platform/form.h"

// The matrix dialog of the determinants.
class Tf_jzset : public tform {
    Q_OBJECT
public:
    explicit Tf_jzset(QWidget* parent = nullptr);
};

extern Tf_jzset* f_jzset;
