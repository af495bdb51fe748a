#pragma once
#include "platform/form.h"

// The special-number analysis window (no command shows it).
class Tf_bluefxd : public tform {
    Q_OBJECT
public:
    explicit Tf_bluefxd(QWidget* parent = nullptr);
};

extern Tf_bluefxd* f_bluefxd;
