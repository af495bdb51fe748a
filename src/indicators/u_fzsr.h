#pragma once
#include "platform/form.h"

// The formula input aid.
class Tf_fzsr : public tform {
    Q_OBJECT
public:
    explicit Tf_fzsr(QWidget* parent = nullptr);
};

extern Tf_fzsr* f_fzsr;
