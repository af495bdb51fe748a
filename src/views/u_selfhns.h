#pragma once
#include "platform/form.h"

// The determinant designer dialog (no command shows it).
class Tf_selfhns : public tform {
    Q_OBJECT
public:
    explicit Tf_selfhns(QWidget* parent = nullptr);
};

extern Tf_selfhns* f_selfhns;
