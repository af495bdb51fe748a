#pragma once
#include "platform/form.h"

#include <QString>
#include <array>

class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;

// The formula input aid: builds a formula by double-clicking indicator codes, operators and
// saved custom indicators.
class Tf_fzsr : public tform {
    Q_OBJECT
public:
    explicit Tf_fzsr(QWidget* parent = nullptr);

    QLineEdit* e_fzsr;
    QTabWidget* PageControl1;
    // The eight pages' lists in page order (lb_cg, lb_hzxl, lb_zfxl, ListBox1, ListBox6,
    // ListBox7, lb_save, lb_ylzf).
    std::array<QListWidget*, 8> lists{};
    QListWidget* lb_save = nullptr;
    QPushButton* b_ok;
    QPushButton* b_cancel;

    void lb_cgDblClick(QListWidget* list);

protected:
    void FormShow() override;
};

extern Tf_fzsr* f_fzsr;

// The formula aid every "辅助输入" button opens: starts from an empty formula, shows the aid
// modally and, when the user confirms, puts the built formula into `formula` and returns true.
// On cancel `formula` keeps what the caller had and the result is false.
bool ask_formula(QString& formula);
