#pragma once
#include "platform/form.h"

// The issue-choice dialog.
class Tf_qh : public tform {
    Q_OBJECT
public:
    explicit Tf_qh(QWidget* parent = nullptr);
};

extern Tf_qh* f_qh;
