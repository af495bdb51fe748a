#pragma once
#include "platform/form.h"

// The pattern value dialog.
class Tf_xtqz : public tform {
    Q_OBJECT
public:
    explicit Tf_xtqz(QWidget* parent = nullptr);
};

extern Tf_xtqz* f_xtqz;
