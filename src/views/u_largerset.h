#pragma once
#include "platform/form.h"

class QComboBox;
class QPushButton;

// How many draws one page of the indicator trend shows at most; the caller reads ComboBox1
// after OK. The text typed last stays for the next use.
class Tf_largerset : public tform {
    Q_OBJECT
public:
    explicit Tf_largerset(QWidget* parent = nullptr);

    QComboBox* ComboBox1 = nullptr;
    QPushButton *b_ok = nullptr, *b_cancel = nullptr;
};

extern Tf_largerset* f_largerset;
