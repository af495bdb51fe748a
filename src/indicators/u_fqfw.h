#pragma once
#include "platform/form.h"

// The value range and zone dialog.
class Tf_fqfw : public tform {
    Q_OBJECT
public:
    explicit Tf_fqfw(QWidget* parent = nullptr);
};

extern Tf_fqfw* f_fqfw;
