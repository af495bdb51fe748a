#pragma once
#include "shell/form.h"

// The graphical draw entry dialog.
class Tf_addsj : public tform {
    Q_OBJECT
public:
    explicit Tf_addsj(QWidget* parent = nullptr);
};

extern Tf_addsj* f_addsj;
