#pragma once
#include "platform/form.h"

// The field-chart layout dialog.
class Tf_tyzsd_modify : public tform {
    Q_OBJECT
public:
    explicit Tf_tyzsd_modify(QWidget* parent = nullptr);
};

extern Tf_tyzsd_modify* f_tyzsd_modify;
