#pragma once
#include "platform/form.h"

class QLineEdit;
class QPushButton;

// The custom indicator editor: formula and name of one saved custom indicator. Its caller sets
// the caption, fills and reads the two edits.
class Tf_addselfzb : public tform {
    Q_OBJECT
public:
    explicit Tf_addselfzb(QWidget* parent = nullptr);

    QLineEdit* Edit1;  // the formula
    QLineEdit* Edit2;  // the name
    QPushButton* b_fzsr;
    QPushButton* b_ok;
    QPushButton* b_cancel;

    void b_fzsrClick();
};

extern Tf_addselfzb* f_addselfzb;
