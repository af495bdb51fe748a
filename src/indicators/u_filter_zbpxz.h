#pragma once
#include "indicators/zbpxz_signal.h"
#include "platform/form.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The filter dialog of the analysis window's signal page: which values of a range a custom
// indicator condition allows, by rise or fall against the newest draw, parity and primality, and
// whether the condition tolerates a miss. The caller puts the proposed range into the two edits.
class Tf_filter_zbpxz : public tform {
    Q_OBJECT
public:
    explicit Tf_filter_zbpxz(QWidget* parent = nullptr);

    QCheckBox* cb_updown;
    QRadioButton* rb_up;
    QRadioButton* rb_down;
    QCheckBox* cb_jo;
    QRadioButton* rb_js;
    QRadioButton* rb_os;
    QCheckBox* cb_zh;
    QRadioButton* rb_zs;
    QRadioButton* rb_hs;
    QLineEdit* me_qzfwfrom;
    QLineEdit* me_qzfwto;
    QCheckBox* cb_rc;
    QPushButton* b_ok;
    QPushButton* b_cancel;

    // The tests as the dialog shows them.
    zbpxz_signal::value_tests tests() const;

protected:
    // Every showing starts with no test and no tolerance; the radio choices stay.
    void FormShow() override;
};

extern Tf_filter_zbpxz* f_filter_zbpxz;
