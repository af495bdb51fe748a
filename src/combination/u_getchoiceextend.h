#pragma once
#include "platform/form.h"

// The value-choice dialog for values 0 to 180.
class Tf_getchoiceextend : public tform {
    Q_OBJECT
public:
    explicit Tf_getchoiceextend(QWidget* parent = nullptr);
};

extern Tf_getchoiceextend* f_getchoiceextend;
