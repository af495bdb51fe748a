#pragma once
#include "platform/form.h"

#include <array>

class QLineEdit;
class QPushButton;

// The prize-check input: an issue and the seven numbers to check. Typing a stored issue of seven
// digits fills the numbers from its draw.
class Tf_checkreward : public tform {
    Q_OBJECT
public:
    explicit Tf_checkreward(QWidget* parent = nullptr);

    QLineEdit* me_qs;   // 对奖的期数
    QLineEdit* me_hm1;  // 主号一 .. 主号六
    QLineEdit* me_hm2;
    QLineEdit* me_hm3;
    QLineEdit* me_hm4;
    QLineEdit* me_hm5;
    QLineEdit* me_hm6;
    QLineEdit* me_hm7;  // 蓝号
    QLineEdit* me_hm8;  // 特别号, hidden
    QPushButton* b_ok;
    QPushButton* b_cancel;

    // me_hm1..me_hm8 by position 0..7.
    std::array<QLineEdit*, 8> numbers() const;

    void me_qsChange();

protected:
    void FormShow() override;
};

extern Tf_checkreward* f_checkreward;
