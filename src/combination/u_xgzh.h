#pragma once
#include "platform/form.h"

class QLabel;
class QLineEdit;
class QPushButton;

// The number edit dialog: six main numbers and the special number, two digits each. Its callers
// set the caption ("添加组号", "修改组号", "修改开奖号"), fill the edits, show it modally and read
// the edits after OK; the dialog itself keeps no numbers of its own.
class Tf_xgzh : public tform {
    Q_OBJECT
public:
    explicit Tf_xgzh(QWidget* parent = nullptr);

    QLineEdit* me_red1;
    QLineEdit* me_red2;
    QLineEdit* me_red3;
    QLineEdit* me_red4;
    QLineEdit* me_red5;
    QLineEdit* me_red6;
    QLineEdit* me_red7;  // a seventh main number no lottery type has: kept hidden
    QLineEdit* me_blue;
    QPushButton* b_ok;
    QPushButton* b_cancel;

    // me_red1..me_red6 by position 0..5, for callers that fill them in a loop.
    QLineEdit* red_edit(int i) const;

    void b_okClick();
    void b_cancelClick();
};

extern Tf_xgzh* f_xgzh;
