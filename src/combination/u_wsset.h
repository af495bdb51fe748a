#pragma once
#include "combination/count_dialog.h"

class QCheckBox;

// The tail-digit condition dialog: a set of last digits, how many main numbers of a combination
// may end in them, whether a tail shared by several numbers counts once, and the tolerance flag.
// Every showing starts from no tail, no count and no tolerance; 相同尾数仅计算一次 keeps its state.
class Tf_wsset : public count_condition_dialog {
    Q_OBJECT
public:
    explicit Tf_wsset(QWidget* parent = nullptr);

    QListWidget* cb1;               // the tails 0..9
    QCheckBox* cb_onlyone;          // 相同尾数仅计算一次
    QCheckBox* cb_selfcond_ws_rc;   // 容错
    QPushButton* b_allsel;
    QPushButton* b_reset;

protected:
    void FormShow() override;
    void b_okClick() override;
    void b_filterzsClick() override;
};

extern Tf_wsset* f_wsset;
