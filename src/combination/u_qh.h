#pragma once
#include "platform/form.h"
#include "platform/shared_items.h"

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

private:
    // The issues as numbers, written out only as the list shows them.
    platform::shared_items issues_{this};
};

extern Tf_qh* f_qh;
