#pragma once
#include "indicators/scheme_optimiser.h"
#include "platform/form.h"
#include "platform/shared_items.h"

#include <memory>
#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTimer;

// The scheme optimiser: formulas for a scheme of the kill and fixed-number page, generated at
// random or searched with rules on the scheme as a whole, in slices of at most 20 ms.
class Tf_scfa : public tform {
    Q_OBJECT
public:
    explicit Tf_scfa(QWidget* parent = nullptr);

    // Set by the opener before showing.
    QString kind = QStringLiteral("fqtd");  // "hmsh", "lmsh", "hmtd", "fqtd" or a formula
    int32_t target = 10;                    // at most 100; 1 in single mode
    bool schememode = true;                 // 优化方案, else 单个公式搜索
    // The accepted formulas, 1..100, in the order of acceptance; a run does not clear them.
    std::vector<QString> results = std::vector<QString>(101);
    int32_t found = 0;
    // A run started after this is set draws its candidates from this seed instead of the clock.
    std::optional<uint64_t> seed;
    static constexpr int64_t slice_us = 15000;

    void b_begin_scClick();
    void end_generate();
    void Timer1Timer();
    bool running() const { return running_; }
    // The run's state per draw of its range (see scheme_optimiser); empty before a run.
    std::vector<int32_t> firstwrong() const;

    QComboBox* cb_gszb;
    QLineEdit* e_hsqs;
    QLineEdit* e_qzfrom;
    QLineEdit* e_qzto;
    QComboBox* cb_ssfw_from;
    QComboBox* cb_ssfw_to;
    QCheckBox* cb_quick;
    QRadioButton* rb_randsc;
    QRadioButton* rb_sssc;
    QLineEdit* e_mbzqlfrom;
    QLineEdit* e_mbzqlto;
    QCheckBox* cb_contwrong;
    QComboBox* combo_contwrong;
    QCheckBox* cb_fa_contwrong;
    QComboBox* combo_fa_contwrong;
    QComboBox* cb_gsgs;
    QCheckBox* cb_fags_lastlc;
    QComboBox* combo_fags_lastlc;
    QComboBox* combo_fags_lastlc_gsgs;
    QLineEdit* e_contwrong;
    QProgressBar* pb1;
    QPushButton* b_beginsc;
    QPushButton* b_ok;
    QPushButton* b_cancel;
    QTimer* Timer1;

protected:
    void FormShow() override;
    void FormClose() override;

private:
    void set_settings_enabled(bool on);
    void mode_changed();

    std::vector<QWidget*> scheme_only_;  // shown in scheme mode only
    QLabel* l_gsgs = nullptr;
    QLabel* l_lastlc_gsgs = nullptr;
    bool running_ = false;
    std::unique_ptr<scheme_optimiser> run_;
    platform::shared_items issues_{this};  // what both range lists list
};

extern Tf_scfa* f_scfa;
