#pragma once
#include "platform/form.h"

#include <cstdint>

class QPushButton;
class QRadioButton;

// Which lines the check against a draw lists: all, the right ones or the wrong ones. The choice
// stays from one use to the next.
class Tf_condchoice : public tform {
    Q_OBJECT
public:
    explicit Tf_condchoice(QWidget* parent = nullptr);

    QRadioButton* rb_1;  // 全部显示
    QRadioButton* rb_2;  // 只显示对
    QRadioButton* rb_3;  // 只显示错
    QPushButton* b_ok;

    // 1, 2 or 3 for the checked button, tested in that order.
    uint8_t mode() const;
};

extern Tf_condchoice* f_condchoice;
