#pragma once
#include "platform/form.h"

// The indicator analysis window.
class Tf_zbpxz : public tform {
    Q_OBJECT
public:
    explicit Tf_zbpxz(QWidget* parent = nullptr);
};

extern Tf_zbpxz* f_zbpxz;
