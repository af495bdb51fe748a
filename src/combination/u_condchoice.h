#pragma once
#include "platform/form.h"

// The display-choice dialog of the condition check.
class Tf_condchoice : public tform {
    Q_OBJECT
public:
    explicit Tf_condchoice(QWidget* parent = nullptr);
};

extern Tf_condchoice* f_condchoice;
