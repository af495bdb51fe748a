#pragma once
#include "platform/form.h"

// The result viewer of the intersection statistics.
class Tf_resultjq : public tform {
    Q_OBJECT
public:
    explicit Tf_resultjq(QWidget* parent = nullptr);
};

extern Tf_resultjq* f_resultjq;
