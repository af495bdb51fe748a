#pragma once
#include "platform/form.h"

// The custom indicator editor.
class Tf_addselfzb : public tform {
    Q_OBJECT
public:
    explicit Tf_addselfzb(QWidget* parent = nullptr);
};

extern Tf_addselfzb* f_addselfzb;
