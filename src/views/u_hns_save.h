#pragma once
#include "platform/form.h"

class QComboBox;
class QPushButton;
class QRadioButton;

// Where a typed determinant order goes: one of the ten stored orders, a file of the user's, or
// nowhere for now.
class Tf_hns_save : public tform {
    Q_OBJECT
public:
    explicit Tf_hns_save(QWidget* parent = nullptr);

    QRadioButton *rb_1 = nullptr, *rb_2 = nullptr, *rb_3 = nullptr;
    QComboBox* cb_sort = nullptr;
    QPushButton *b_ok = nullptr, *b_cancel = nullptr;

protected:
    void FormShow() override;
};

extern Tf_hns_save* f_hns_save;
