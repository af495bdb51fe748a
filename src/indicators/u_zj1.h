#pragma once
#include "platform/form.h"

// The component chooser of the property table.
class Tf_zj1 : public tform {
    Q_OBJECT
public:
    explicit Tf_zj1(QWidget* parent = nullptr);
};

extern Tf_zj1* f_zj1;
