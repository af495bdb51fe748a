#pragma once
#include "platform/form.h"

#include <QString>
#include <optional>

class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The indicator chooser: one built-in indicator from a fixed list, or a formula.
class Tf_selfsh_set : public tform {
    Q_OBJECT
public:
    explicit Tf_selfsh_set(QWidget* parent = nullptr);

    QRadioButton* rb_xtzb;
    QComboBox* cb_gszb;
    QRadioButton* rb_selfzb;
    QLineEdit* e_selfzb;
    QPushButton* b_fzsr;
    QComboBox* cb_qzfrom;
    QComboBox* cb_qzto;
    QPushButton* b_ok;
    QPushButton* b_cancel;

    void cb_gszbChange();
    void b_fzsrClick();
};

extern Tf_selfsh_set* f_selfsh_set;

// Shows the chooser as "选择指标": the chosen built-in code, or the typed formula when the
// user's own indicator is chosen; nothing when cancelled.
std::optional<QString> choose_indicator();
