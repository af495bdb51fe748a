#pragma once
#include "core/value_choice.h"
#include "platform/form.h"

#include <QColor>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <array>
#include <cstdint>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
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

// The value-choice dialog for values 0 to 180: one square per value, its colour its state.
class Tf_getchoiceextend : public tform {
    Q_OBJECT
public:
    static constexpr int32_t label_count = choice_label_max + 1;
    static inline const QColor not_chosen_colour{53, 191, 202};
    static inline const QColor chosen_colour{227, 28, 199};

    explicit Tf_getchoiceextend(QWidget* parent = nullptr);

    std::array<QLabel*, label_count> labels{};
    int32_t lo = 0;
    int32_t hi = -1;
    int32_t curvalue = 0;   // the indicator at the latest draw, base of 振幅 and 二期均值
    int32_t listindex = -999;  // >= 0 a condition list; -1, -2 the number flags; else nothing
    std::array<uint8_t, 100> preflags{};  // with listindex -1 or -2: preflags[i] chooses i + 1

    choice_rule_group* GroupBox1;
    QGroupBox* gb_oper;
    QPushButton* b_reset;
    QPushButton* b_allnotsel;
    QPushButton* b_reverse;
    QPushButton* b_allsel;
    QPushButton* b_ok;
    QPushButton* b_cancel;
    QPushButton* b_filterzs;

    // Lays the squares start..end out (see clamp_choice_range) with or without the rule group.
    void lay_out(int32_t start, int32_t end, bool with_group);

    // A square's state is its colour, which callers read after OK.
    bool chosen(int32_t v) const;
    void set_chosen(int32_t v, bool on);
    // The chosen values of lo..hi, ascending.
    std::vector<int32_t> chosen_values() const;

    void Label1Click(int32_t v);
    void b_resetClick();
    void b_allnotselClick();
    void b_allselClick();
    void b_reverseClick();
    void b_tjxzClick();
    void b_filterzsClick();

protected:
    void FormShow() override;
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

// The button row of a value-choice dialog, `gb_oper`, from a table of (object name, caption,
// the form's field, the form's handler), in order of the table.
template <class Form>
struct choice_button {
    const char* name;
    const char16_t* text;
    QPushButton* Form::*field;
    void (Form::*handler)();
};

template <class Form, size_t N>
QGroupBox* make_choice_button_row(Form* form, const std::array<choice_button<Form>, N>& table)
{
    auto* row = new QGroupBox(form);
    row->setObjectName(QStringLiteral("gb_oper"));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(4);
    for (const choice_button<Form>& b : table) {
        auto* button = new QPushButton(QString::fromUtf16(b.text), row);
        button->setObjectName(QString::fromLatin1(b.name));
        button->setAutoDefault(false);
        // Seven buttons share the width of 20 squares; the style's wide default would not fit.
        button->setMinimumWidth(button->fontMetrics().horizontalAdvance(button->text()) + 24);
        layout->addWidget(button);
        form->*b.field = button;
        QObject::connect(button, &QPushButton::clicked, form, [form, h = b.handler] { (form->*h)(); });
    }
    return row;
}

// Centres a dialog on the screen by the shared screen size.
void centre_on_screen(QWidget& w);
