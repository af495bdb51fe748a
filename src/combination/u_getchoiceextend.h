#pragma once
#include "core/value_choice.h"
#include "platform/form.h"

#include <QColor>
#include <QGroupBox>
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The group of 按条件选择 tests both value-choice dialogs show: 奇偶, 质合, optionally 尾数, 除3余数
// up to 除N余数, 振幅, 取值范围 and 二期均值, with the button 按条件选择.
class choice_rule_group : public QGroupBox {
    Q_OBJECT
public:
    struct options {
        int32_t max_divisor;    // 除3余数 .. 除{max_divisor}余数
        bool tails;             // with 尾数
        int32_t change_digits;  // the 振幅 bounds
        int32_t range_digits;   // the 取值范围 bounds
    };
    choice_rule_group(const options& o, QWidget* parent);

    QCheckBox* cb_jo;
    QRadioButton* rb_js;
    QRadioButton* rb_os;
    QCheckBox* cb_zh;
    QRadioButton* rb_zs;
    QRadioButton* rb_hs;
    QCheckBox* cb_ws = nullptr;
    QLineEdit* e_ws = nullptr;
    // cb_ys[N] is 除N余数, cb_y[N][k] its box 除N余k.
    std::array<QCheckBox*, choice_rules::max_divisor + 1> cb_ys{};
    std::array<std::array<QCheckBox*, choice_rules::max_divisor>, choice_rules::max_divisor + 1> cb_y{};
    QCheckBox* cb_change;
    QLineEdit* me_changefrom;
    QLineEdit* me_changeto;
    QCheckBox* cb_qzfw;
    QLineEdit* me_qzfwfrom;
    QLineEdit* me_qzfwto;
    QCheckBox* cb_twojz;
    QLineEdit* me_twojzfrom;
    QLineEdit* me_twojzto;
    QPushButton* b_tjxz;

    // Unchecks every test and runs its handler, so every sub-control is off and every edit empty
    // (the tail digits back at "0 1 2 3 4 5 6 7 8 9").
    void reset();
    // The tests as the controls hold them now.
    choice_rules rules() const;

    void cb_joClick();
    void cb_zhClick();
    void cb_wsClick();
    void cb_ysClick(int32_t divisor);
    void cb_changeClick();
    void cb_qzfwClick();
    void cb_twojzClick();

private:
    int32_t max_divisor_;
};

// What both value-choice dialogs share: the offered range lo..hi, the current value, the rule
// group, the button row and the handlers that work on lo..hi; a dialog supplies how a value's
// state is kept.
class choice_dialog_base : public tform {
    Q_OBJECT
public:
    int32_t lo = 0;
    int32_t hi = -1;
    int32_t curvalue = 0;  // the indicator at the latest draw, base of 振幅 and 二期均值

    choice_rule_group* GroupBox1 = nullptr;
    QGroupBox* gb_oper = nullptr;
    QPushButton* b_reset = nullptr;
    QPushButton* b_allnotsel = nullptr;
    QPushButton* b_reverse = nullptr;
    QPushButton* b_allsel = nullptr;
    QPushButton* b_ok = nullptr;
    QPushButton* b_cancel = nullptr;
    QPushButton* b_filterzs = nullptr;

    void b_resetClick();
    void b_allnotselClick();
    void b_allselClick();
    void b_reverseClick();
    void b_tjxzClick();
    void b_filterzsClick();

protected:
    explicit choice_dialog_base(QWidget* parent);

    // Creates GroupBox1 and gb_oper; `reverse_first` puts 反选 before 全选.
    void build_groups(const choice_rule_group::options& o, bool reverse_first);

    virtual bool value_state(int32_t v) const = 0;
    // Gives every value of lo..hi the state `f(v, its state now)`, shown at once.
    virtual void set_range_states(const std::function<bool(int32_t, bool)>& f) = 0;
};

// The value-choice dialog for values 0 to 180: one square per value, its colour its state.
class Tf_getchoiceextend : public choice_dialog_base {
    Q_OBJECT
public:
    static constexpr int32_t label_count = choice_label_max + 1;
    static inline const QColor not_chosen_colour{53, 191, 202};
    static inline const QColor chosen_colour{227, 28, 199};

    explicit Tf_getchoiceextend(QWidget* parent = nullptr);

    std::array<QLabel*, label_count> labels{};
    int32_t listindex = -999;  // >= 0 a condition list; -1, -2 the number flags; else nothing
    std::array<uint8_t, 100> preflags{};  // with listindex -1 or -2: preflags[i] chooses i + 1

    // Lays the squares start..end out (see clamp_choice_range) with or without the rule group.
    void lay_out(int32_t start, int32_t end, bool with_group);

    // A square's state is its colour, which callers read after OK.
    bool chosen(int32_t v) const;
    void set_chosen(int32_t v, bool on);
    // The chosen values of lo..hi, ascending.
    std::vector<int32_t> chosen_values() const;

    void Label1Click(int32_t v);

protected:
    void FormShow() override;
    bool value_state(int32_t v) const override { return chosen(v); }
    void set_range_states(const std::function<bool(int32_t, bool)>& f) override;
};

extern Tf_getchoiceextend* f_getchoiceextend;

// Prepare f_getchoiceextend for a use: the offered range (clamped into 0..180) and the current
// value, with the rule group shown; the plain form hides the group and keeps curvalue.
void setup_choice_range(int32_t start, int32_t end, int32_t value);
void setup_choice_range_plain(int32_t start, int32_t end);

// 过滤助手 of the value-choice dialogs: charts cur_zb_code (or, when it is empty, cur_zb_formula)
// over the whole history in the indicator analysis window, shown modally, and puts the cursor
// of dm back on the issue it stood on. A formula that fails is told as "公式有误:" + the reason
// and opens nothing.
void run_filter_assistant();

// Centres a value-choice dialog on the screen by the shared screen size, or keeps it where the
// user moved it (tform::centre_unless_moved).
void centre_on_screen(tform& w);
