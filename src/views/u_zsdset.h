#pragma once
#include "platform/form.h"

// The chart property dialog.
class Tf_zsdset : public tform {
    Q_OBJECT
public:
    explicit Tf_zsdset(QWidget* parent = nullptr);
};

extern Tf_zsdset* f_zsdset;
