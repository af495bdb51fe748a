#pragma once
#include "combination/count_dialog.h"

#include <cstdint>

class QCheckBox;
class QComboBox;

// The number-group condition dialog: a group of main numbers, how many of them a combination may
// hold, and the tolerance flag. Callers make the count picker visible, set needcounts, press
// 复位 (the modify action then loads the entry) and show it; after OK they read the group,
// `counts` and 容错.
class Tf_selfcond : public count_condition_dialog {
    Q_OBJECT
public:
    explicit Tf_selfcond(QWidget* parent = nullptr);

    QListWidget* clb_selfcond;  // item n - 1 is main number n, 1..red_max
    QComboBox* cb_quickchoose;  // 快速选号
    QCheckBox* cb_selfcondrc;   // 容错
    QPushButton* b_allsel;
    QPushButton* b_allnotsel;
    QPushButton* b_reset;
    int32_t needcounts = 0;  // non-zero: OK demands at least one count

    // Every number unchecked (the list fitted to the current pool), 容错 unchecked, no count,
    // no quick pick.
    void b_resetClick();
    // Quick pick `index` of cb_quickchoose: exactly the numbers with its remainder checked.
    void cb_quickchooseChange(int index);

protected:
    void b_okClick() override;
    void b_filterzsClick() override;
};

extern Tf_selfcond* f_selfcond;
