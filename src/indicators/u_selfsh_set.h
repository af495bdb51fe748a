#pragma once
#include "platform/form.h"

// The indicator chooser.
class Tf_selfsh_set : public tform {
    Q_OBJECT
public:
    explicit Tf_selfsh_set(QWidget* parent = nullptr);
};

extern Tf_selfsh_set* f_selfsh_set;
