#pragma once
#include "platform/form.h"

// The cold/hot settings dialog.
class Tf_coldhotset : public tform {
    Q_OBJECT
public:
    explicit Tf_coldhotset(QWidget* parent = nullptr);
};

extern Tf_coldhotset* f_coldhotset;
