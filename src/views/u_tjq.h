#pragma once
#include "platform/form.h"

// The statistics area: counts, omissions, item statistics and the cold/hot settings.
class Tf_tjq : public tform {
    Q_OBJECT
public:
    explicit Tf_tjq(QWidget* parent = nullptr);
};

extern Tf_tjq* f_tjq;
