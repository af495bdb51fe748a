#pragma once
#include "platform/form.h"

// The number-group condition dialog.
class Tf_selfcond : public tform {
    Q_OBJECT
public:
    explicit Tf_selfcond(QWidget* parent = nullptr);
};

extern Tf_selfcond* f_selfcond;
