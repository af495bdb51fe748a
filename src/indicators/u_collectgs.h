#pragma once
#include "platform/form.h"

// The formula collection window (no command opens it).
class Tf_collectgs : public tform {
    Q_OBJECT
public:
    explicit Tf_collectgs(QWidget* parent = nullptr);
};

extern Tf_collectgs* f_collectgs;
