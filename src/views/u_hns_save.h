#pragma once
#include "platform/form.h"

// The save dialog of the determinant matrices.
class Tf_hns_save : public tform {
    Q_OBJECT
public:
    explicit Tf_hns_save(QWidget* parent = nullptr);
};

extern Tf_hns_save* f_hns_save;
