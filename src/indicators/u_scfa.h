#pragma once
#include "platform/form.h"

// The scheme optimiser.
class Tf_scfa : public tform {
    Q_OBJECT
public:
    explicit Tf_scfa(QWidget* parent = nullptr);
};

extern Tf_scfa* f_scfa;
