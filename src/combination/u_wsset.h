#pragma once
#include "platform/form.h"

// The tail-digit condition dialog.
class Tf_wsset : public tform {
    Q_OBJECT
public:
    explicit Tf_wsset(QWidget* parent = nullptr);
};

extern Tf_wsset* f_wsset;
