#pragma once
#include "platform/form.h"

// The value-choice dialog for values 0 to 2000.
class Tf_getchoiceextend_plus : public tform {
    Q_OBJECT
public:
    explicit Tf_getchoiceextend_plus(QWidget* parent = nullptr);
};

extern Tf_getchoiceextend_plus* f_getchoiceextend_plus;
