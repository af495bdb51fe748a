#pragma once
#include "platform/form.h"

// The prize-check input dialog.
class Tf_checkreward : public tform {
    Q_OBJECT
public:
    explicit Tf_checkreward(QWidget* parent = nullptr);
};

extern Tf_checkreward* f_checkreward;
