#pragma once
#include "platform/form.h"

class QComboBox;
class QPushButton;

// The issue-choice dialog: every stored issue, the last one preselected.
class Tf_qh : public tform {
    Q_OBJECT
public:
    explicit Tf_qh(QWidget* parent = nullptr);

    QComboBox* cb_qh;
    QPushButton* b_ok;

protected:
    // Lists the issue of every draw of the store, first to last, and selects the last; the
    // store's cursor is back on its draw afterwards.
    void FormShow() override;
};

extern Tf_qh* f_qh;
