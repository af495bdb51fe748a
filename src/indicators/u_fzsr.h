#pragma once
#include "platform/form.h"

#include <QString>

// The formula input aid.
class Tf_fzsr : public tform {
    Q_OBJECT
public:
    explicit Tf_fzsr(QWidget* parent = nullptr);
};

extern Tf_fzsr* f_fzsr;

// The formula aid every "辅助输入" button opens: starts from an empty formula, shows the aid
// modally and, when the user confirms, puts the built formula into `formula` and returns true.
// On cancel `formula` keeps what the caller had and the result is false.
bool ask_formula(QString& formula);
