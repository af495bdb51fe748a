#pragma once
#include "platform/form.h"

class QLineEdit;
class QPushButton;
class QRadioButton;

// Indicator management: picks a built-in indicator or a formula to analyse.
class Tf_zbpx : public tform {
    Q_OBJECT
public:
    explicit Tf_zbpx(QWidget* parent = nullptr);

    // The formula route other screens drive: the indicator code or formula, its name, its
    // value range (empty for the observed one), the built-in-indicator choice and 开始剖析.
    QLineEdit* e_yyzb;
    QLineEdit* e_zbmm;
    QLineEdit* me_zbqzfrom;
    QLineEdit* me_zbqzto;
    QRadioButton* rb_yyzb;
    QPushButton* b_ok;

    void b_okClick();
};

extern Tf_zbpx* f_zbpx;
