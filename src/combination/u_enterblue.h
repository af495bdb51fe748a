#pragma once
#include "platform/form.h"

// The special-number prompt (no command shows it).
class Tf_enterblue : public tform {
    Q_OBJECT
public:
    explicit Tf_enterblue(QWidget* parent = nullptr);
};

extern Tf_enterblue* f_enterblue;
