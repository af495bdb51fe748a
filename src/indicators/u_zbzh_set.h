#pragma once
#include "platform/form.h"

// The indicator-set editor.
class Tf_zbzh_set : public tform {
    Q_OBJECT
public:
    explicit Tf_zbzh_set(QWidget* parent = nullptr);
};

extern Tf_zbzh_set* f_zbzh_set;
