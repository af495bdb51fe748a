#pragma once
#include "platform/form.h"

#include <array>

class QLineEdit;
class QPushButton;

// The field-chart layout dialog: the ten row texts of one layout, row 1 at the bottom. It
// checks nothing; the rows are free text.
class Tf_tyzsd_modify : public tform {
    Q_OBJECT
public:
    explicit Tf_tyzsd_modify(QWidget* parent = nullptr);

    std::array<QLineEdit*, 11> e_tyd{};  // e_tyd_1 .. e_tyd_10 at 1..10
    QPushButton* b_tyd_modify;
    QPushButton* b_cancel;
};

extern Tf_tyzsd_modify* f_tyzsd_modify;
