#pragma once
#include "platform/form.h"

#include <cstdint>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

// The value range and zone dialog: lists how a value range splits into zones and lets the user
// change that range. Its range changes only by an apply step, the one at show time included.
class Tf_fqfw : public tform {
    Q_OBJECT
public:
    explicit Tf_fqfw(QWidget* parent = nullptr);

    int32_t range_from = 0;
    int32_t range_to = 0;

    QPlainTextEdit* Memo1;
    QLineEdit* me_zbqzfrom;
    QLineEdit* me_zbqzto;
    QPushButton* b_apply;
    QRadioButton* rb_regu_fq;
    QRadioButton* rb_zd_fq;
    QComboBox* cb_zd_fq;
    QPushButton* b_close;

    void b_applyClick();

protected:
    void FormShow() override;

private:
    void list_zones();
};

extern Tf_fqfw* f_fqfw;

// The callers' way through the dialog: their range into the edits, the dialog shown, and the
// range it holds on closing back into `from`/`to`, however it was closed.
void ask_value_range(int32_t& from, int32_t& to);
