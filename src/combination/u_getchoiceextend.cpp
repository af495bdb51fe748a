/*
 * Lets the user choose values from a range by clicking squares, by bulk buttons or by rules such
 * as parity, remainders and bounds. The range is laid out before the dialog is shown; showing it
 * resets everything and marks the stored choice, and chosen_values reads the result. A square's
 * background colour is the only record of its state, so changes go through set_chosen. The rule
 * group only collects settings, which the base dialog turns into square states. The filter
 * assistant works on the shared draw table and restores its cursor afterwards.
 */
#include "combination/u_getchoiceextend.h"
#include "core/condition_state.h"
#include "core/shared_state.h"
#include "indicators/u_zbpx.h"
#include "platform/dialogs.h"
#include "platform/typed_range.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>
#include <functional>

Tf_getchoiceextend* f_getchoiceextend = nullptr;

namespace {

const QString default_tails = QStringLiteral("0 1 2 3 4 5 6 7 8 9");

// A value square: a click on it toggles its state.
class choice_square : public QLabel {
public:
    choice_square(int32_t v, QWidget* parent, std::function<void(int32_t)> on_click)
        : QLabel(QString::number(v), parent), value_(v), on_click_(std::move(on_click))
    {
    }

protected:
    // Acts on release, and only inside the square, so a press can be cancelled by dragging off
    // before letting go.
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
            on_click_(value_);
        QLabel::mouseReleaseEvent(e);
    }

private:
    int32_t value_;
    std::function<void(int32_t)> on_click_;
};

QLineEdit* digits_edit(QWidget* parent, const QString& name, int32_t digits)
{
    auto* e = named(new QLineEdit(parent), name);
    e->setMaxLength(digits);
    // The lower bound 0 keeps an empty edit acceptable; two digits allow "", "7" and "35" but no
    // sign or point. The edit owns the validator.
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,%1}").arg(digits)), e));
    // Sized for at least two digits, so that a one-digit edit does not become too narrow.
    e->setFixedWidth(e->fontMetrics().horizontalAdvance(QString(std::max(digits, 2), u'0')) + 14);
    return e;
}

QHBoxLayout* row_in(QVBoxLayout* column)
{
    auto* row = new QHBoxLayout;
    row->setSpacing(6);
    column->addLayout(row);
    return row;
}

} // namespace

// ---- the rule group ----

choice_rule_group::choice_rule_group(const options& o, QWidget* parent) : QGroupBox(parent), max_divisor_(o.max_divisor)
{
    setObjectName(QStringLiteral("GroupBox1"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 6, 8, 6);
    column->setSpacing(4);

    // 奇偶 and 质合 each choose one of a pair; a button group keeps the pairs apart.
    const auto pair = [this](QHBoxLayout* row, QCheckBox*& box, QRadioButton*& first, QRadioButton*& second,
                             const char* names[3], const char16_t* texts[3]) {
        // The parameters are references to the member pointers, so these assignments fill the
        // group's own fields. In both arrays index 0 is the check box and 1 and 2 are its radio
        // buttons.
        box = named(new QCheckBox(QString::fromUtf16(texts[0]), this), QString::fromLatin1(names[0]));
        first = named(new QRadioButton(QString::fromUtf16(texts[1]), this), QString::fromLatin1(names[1]));
        second = named(new QRadioButton(QString::fromUtf16(texts[2]), this), QString::fromLatin1(names[2]));
        auto* g = new QButtonGroup(this);
        g->addButton(first);
        g->addButton(second);
        row->addWidget(box);
        row->addWidget(first);
        row->addWidget(second);
        row->addSpacing(24);
    };
    QHBoxLayout* first_row = row_in(column);
    const char* jo_names[3] = {"cb_jo", "rb_js", "rb_os"};
    const char16_t* jo_texts[3] = {u"奇偶", u"奇数", u"偶数"};
    pair(first_row, cb_jo, rb_js, rb_os, jo_names, jo_texts);
    const char* zh_names[3] = {"cb_zh", "rb_zs", "rb_hs"};
    const char16_t* zh_texts[3] = {u"质合", u"质数", u"合数"};
    pair(first_row, cb_zh, rb_zs, rb_hs, zh_names, zh_texts);
    connect(cb_jo, &QCheckBox::toggled, this, &choice_rule_group::cb_joClick);
    connect(cb_zh, &QCheckBox::toggled, this, &choice_rule_group::cb_zhClick);
    // Without this option cb_ws and e_ws are not created; reset and rules test cb_ws for null
    // before using either.
    if (o.tails) {
        cb_ws = named(new QCheckBox(QStringLiteral("尾数"), this), QStringLiteral("cb_ws"));
        e_ws = named(new QLineEdit(default_tails, this), QStringLiteral("e_ws"));
        e_ws->setFixedWidth(e_ws->fontMetrics().horizontalAdvance(default_tails) + 20);
        first_row->addWidget(cb_ws);
        first_row->addWidget(e_ws);
        connect(cb_ws, &QCheckBox::toggled, this, &choice_rule_group::cb_wsClick);
    }
    first_row->addStretch(1);

    // The arrays are indexed by the divisor itself, so the entries below 3 stay unused. A maximum
    // of 5 gives three rows, with 3, 4 and 5 remainder boxes.
    for (int32_t d = 3; d <= max_divisor_; ++d) {
        QHBoxLayout* row = row_in(column);
        cb_ys[size_t(d)] = named(new QCheckBox(QStringLiteral("除%1余数").arg(d), this), QStringLiteral("cb_c%1ys").arg(d));
        row->addWidget(cb_ys[size_t(d)]);
        row->addSpacing(12);
        for (int32_t k = 0; k < d; ++k) {
            QCheckBox*& box = cb_y[size_t(d)][size_t(k)];
            box = named(new QCheckBox(QStringLiteral("除%1余%2").arg(d).arg(k), this), QStringLiteral("cb_c%1y%2").arg(d).arg(k));
            row->addWidget(box);
        }
        row->addStretch(1);
        // d is captured by value, since the loop variable is gone by the time the box is clicked.
        connect(cb_ys[size_t(d)], &QCheckBox::toggled, this, [this, d] { cb_ysClick(d); });
    }

    // 振幅 and 取值范围 take whole numbers of a few digits, 二期均值 any decimal text.
    const auto bounded = [this](QHBoxLayout* row, QCheckBox*& box, QLineEdit*& from, QLineEdit*& to, const char* name,
                                const char16_t* text, const char16_t* between, int32_t digits) {
        // One stem yields the three object names: "change" gives cb_change, me_changefrom and
        // me_changeto.
        const QString n = QString::fromLatin1(name);
        box = named(new QCheckBox(QString::fromUtf16(text), this), QStringLiteral("cb_") + n);
        // A digit count of 0 selects plain edits without a validator, as the mean needs a decimal
        // point.
        if (digits > 0) {
            from = digits_edit(this, QStringLiteral("me_%1from").arg(n), digits);
            to = digits_edit(this, QStringLiteral("me_%1to").arg(n), digits);
        } else {
            from = named(new QLineEdit(this), QStringLiteral("me_%1from").arg(n));
            to = named(new QLineEdit(this), QStringLiteral("me_%1to").arg(n));
            from->setFixedWidth(from->fontMetrics().horizontalAdvance(QStringLiteral("000.0")) + 14);
            to->setFixedWidth(from->width());
        }
        row->addWidget(box);
        row->addWidget(from);
        row->addWidget(new QLabel(QString::fromUtf16(between), this));
        row->addWidget(to);
        row->addSpacing(24);
    };
    QHBoxLayout* bounds_row = row_in(column);
    bounded(bounds_row, cb_change, me_changefrom, me_changeto, "change", u"振幅", u"<=振幅<=", o.change_digits);
    bounded(bounds_row, cb_qzfw, me_qzfwfrom, me_qzfwto, "qzfw", u"取值范围", u"<=取值范围<=", o.range_digits);
    bounds_row->addStretch(1);
    QHBoxLayout* last_row = row_in(column);
    bounded(last_row, cb_twojz, me_twojzfrom, me_twojzto, "twojz", u"二期均值", u"<=二期均期<=", 0);
    last_row->addStretch(1);
    b_tjxz = named(new QPushButton(QStringLiteral("按条件选择"), this), QStringLiteral("b_tjxz"));
    // In a dialog, Enter typed in an edit can press an auto-default button; this keeps it from
    // applying the rules by accident.
    b_tjxz->setAutoDefault(false);
    last_row->addWidget(b_tjxz);
    connect(cb_change, &QCheckBox::toggled, this, &choice_rule_group::cb_changeClick);
    connect(cb_qzfw, &QCheckBox::toggled, this, &choice_rule_group::cb_qzfwClick);
    connect(cb_twojz, &QCheckBox::toggled, this, &choice_rule_group::cb_twojzClick);

    // Comes last because it touches the controls created above; it leaves the boxes off and their
    // sub-controls disabled.
    reset();
}

void choice_rule_group::cb_joClick()
{
    rb_js->setEnabled(cb_jo->isChecked());
    rb_os->setEnabled(cb_jo->isChecked());
    // Runs on switching off as well as on, so the pair starts again from odd. One of the two is
    // thus checked whenever rules() reads them, and "not odd" can stand for even.
    rb_js->setChecked(true);
}

void choice_rule_group::cb_zhClick()
{
    rb_zs->setEnabled(cb_zh->isChecked());
    rb_hs->setEnabled(cb_zh->isChecked());
    rb_zs->setChecked(true);
}

// Unlike the bounds, the typed tails survive switching the box off and on; only reset brings back
// the default text.
void choice_rule_group::cb_wsClick() { e_ws->setEnabled(cb_ws->isChecked()); }

void choice_rule_group::cb_ysClick(int32_t divisor)
{
    const bool on = cb_ys[size_t(divisor)]->isChecked();
    for (int32_t k = 0; k < divisor; ++k) {
        QCheckBox* box = cb_y[size_t(divisor)][size_t(k)];
        box->setEnabled(on);
        // Clearing the boxes keeps remainders from an earlier use out of rules(), which reads them
        // whether or not the row is on. Switching the row on again starts with none checked.
        if (!on)
            box->setChecked(false);
    }
}

namespace {

void bounds_click(QCheckBox* box, QLineEdit* from, QLineEdit* to)
{
    // Both edits are emptied on every toggle, so switching a bound on starts from blank fields.
    for (QLineEdit* e : {from, to}) {
        e->setEnabled(box->isChecked());
        e->clear();
    }
}

} // namespace

void choice_rule_group::cb_changeClick() { bounds_click(cb_change, me_changefrom, me_changeto); }
void choice_rule_group::cb_qzfwClick() { bounds_click(cb_qzfw, me_qzfwfrom, me_qzfwto); }
void choice_rule_group::cb_twojzClick() { bounds_click(cb_twojz, me_twojzfrom, me_twojzto); }

void choice_rule_group::reset()
{
    const auto off = [](QCheckBox* box, const std::function<void()>& handler) {
        // If the box was checked, this already runs the handler through its toggled signal. The
        // second run below ends in the same state, since the handlers only derive sub-controls
        // from the box.
        box->setChecked(false);
        handler();  // also when the box was unchecked already, so its sub-controls are off
    };
    off(cb_jo, [this] { cb_joClick(); });
    off(cb_zh, [this] { cb_zhClick(); });
    if (cb_ws) {
        off(cb_ws, [this] { cb_wsClick(); });
        e_ws->setText(default_tails);
    }
    for (int32_t d = 3; d <= max_divisor_; ++d)
        off(cb_ys[size_t(d)], [this, d] { cb_ysClick(d); });
    off(cb_change, [this] { cb_changeClick(); });
    off(cb_qzfw, [this] { cb_qzfwClick(); });
    off(cb_twojz, [this] { cb_twojzClick(); });
}

choice_rules choice_rule_group::rules() const
{
    choice_rules r;
    // With the box off the field keeps the default of choice_rules, whatever the radio buttons
    // show.
    if (cb_jo->isChecked())
        r.jo = rb_js->isChecked() ? choice_rules::parity::odd : choice_rules::parity::even;
    if (cb_zh->isChecked())
        r.zh = rb_zs->isChecked() ? choice_rules::primality::prime : choice_rules::primality::composite;
    if (cb_ws) {
        r.ws = cb_ws->isChecked();
        r.ws_text = e_ws->text();
    }
    for (int32_t d = 3; d <= max_divisor_; ++d) {
        // Bit k stands for remainder k: for divisor 5 with remainders 1 and 4 checked, the mask is
        // 2 + 16 = 18.
        choice_rules::residues& y = r.ys[size_t(d)];
        y.on = cb_ys[size_t(d)]->isChecked();
        for (int32_t k = 0; k < d; ++k)
            if (cb_y[size_t(d)][size_t(k)]->isChecked())
                y.checked |= uint16_t(1u << k);
    }
    // The bounds are passed on as typed text with their on flag; nothing is parsed or checked
    // here.
    r.change = {cb_change->isChecked(), me_changefrom->text(), me_changeto->text()};
    r.qzfw = {cb_qzfw->isChecked(), me_qzfwfrom->text(), me_qzfwto->text()};
    r.twojz = {cb_twojz->isChecked(), me_twojzfrom->text(), me_twojzto->text()};
    return r;
}

// ---- what both dialogs share ----

choice_dialog_base::choice_dialog_base(QWidget* parent) : tform(parent)
{
    setWindowTitle(QStringLiteral("取值选择"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
}

void choice_dialog_base::build_groups(const choice_rule_group::options& o, bool reverse_first)
{
    // A derived dialog calls this from its own constructor with its options. It must come before
    // anything that uses GroupBox1 or the buttons, such as lay_out.
    GroupBox1 = new choice_rule_group(o, this);
    connect(GroupBox1->b_tjxz, &QPushButton::clicked, this, &choice_dialog_base::b_tjxzClick);

    struct button {
        const char* name;
        const char16_t* text;
        QPushButton* choice_dialog_base::*field;
        void (choice_dialog_base::*handler)();
    };
    const button reverse{"b_reverse", u"反选", &choice_dialog_base::b_reverse, &choice_dialog_base::b_reverseClick};
    const button all{"b_allsel", u"全选", &choice_dialog_base::b_allsel, &choice_dialog_base::b_allselClick};
    // The order of the rows is the order on screen from left to right; only the places of the two
    // middle buttons depend on reverse_first.
    const button table[] = {
        {"b_reset", u"重置", &choice_dialog_base::b_reset, &choice_dialog_base::b_resetClick},
        {"b_allnotsel", u"全不选", &choice_dialog_base::b_allnotsel, &choice_dialog_base::b_allnotselClick},
        reverse_first ? reverse : all,
        reverse_first ? all : reverse,
        {"b_ok", u"确定", &choice_dialog_base::b_ok, &choice_dialog_base::accept},
        {"b_cancel", u"取消", &choice_dialog_base::b_cancel, &choice_dialog_base::reject},
        {"b_filterzs", u"过滤助手", &choice_dialog_base::b_filterzs, &choice_dialog_base::b_filterzsClick},
    };
    gb_oper = named(new QGroupBox(this), QStringLiteral("gb_oper"));
    auto* row = new QHBoxLayout(gb_oper);
    row->setContentsMargins(6, 6, 6, 6);
    row->setSpacing(4);
    for (const button& b : table) {
        auto* w = named(new QPushButton(QString::fromUtf16(b.text), gb_oper), QString::fromLatin1(b.name));
        w->setAutoDefault(false);
        // Seven buttons share the width of 20 squares; the style's wide default would not fit.
        w->setMinimumWidth(w->fontMetrics().horizontalAdvance(w->text()) + 24);
        row->addWidget(w);
        this->*b.field = w;
        // The handler is copied into the lambda because the table is local and gone when a click
        // arrives.
        connect(w, &QPushButton::clicked, this, [this, h = b.handler] { (this->*h)(); });
    }
}

void choice_dialog_base::b_resetClick()
{
    // Clears the squares of the current range first, then returns the rules to their initial
    // state.
    b_allnotselClick();
    GroupBox1->reset();
}

void choice_dialog_base::b_allnotselClick()
{
    // The bulk buttons differ only in the function they pass, which gets a value and its present
    // state and returns the new one. They reach only the squares in lo..hi.
    set_range_states([](int32_t, bool) { return false; });
}

void choice_dialog_base::b_allselClick()
{
    set_range_states([](int32_t, bool) { return true; });
}

void choice_dialog_base::b_reverseClick()
{
    set_range_states([](int32_t, bool was) { return !was; });
}

void choice_dialog_base::b_tjxzClick()
{
    // A reversed range would choose nothing; it is refused with the choices still standing.
    const choice_rules rules = GroupBox1->rules();
    // The result points to the bounds member that is reversed, which is mapped here to its lower
    // edit so that the message can refer to it. The mean is the remaining case.
    if (const auto reversed = reversed_rule_bounds(rules)) {
        QLineEdit* from = reversed == &choice_rules::change ? GroupBox1->me_changefrom
                          : reversed == &choice_rules::qzfw ? GroupBox1->me_qzfwfrom
                                                            : GroupBox1->me_twojzfrom;
        platform::range_in_order(false, from);
        return;
    }
    // The rules replace the choice rather than add to it. As the squares are cleared before the
    // selection runs, a message from select_by_rules leaves nothing chosen.
    b_allnotselClick();
    const choice_selection s = select_by_rules(rules, lo, hi, curvalue);
    if (!s.message.isEmpty()) {
        platform::show_message(s.message);
        return;
    }
    // The result is indexed from the start of the range: with lo = 10, value 13 is read from index
    // 3.
    set_range_states([&s, this](int32_t v, bool) { return s.chosen[size_t(v - lo)] != 0; });
}

void choice_dialog_base::b_filterzsClick() { run_filter_assistant(); }

// ---- the dialog ----

namespace {

// Twenty steps of 30 pixels plus 5 make 605. A square is 25 wide, which leaves 5 pixels of each
// step as a gap.
constexpr int32_t client_width = 20 * 30 + 5;

} // namespace

Tf_getchoiceextend::Tf_getchoiceextend(QWidget* parent) : choice_dialog_base(parent)
{
    setObjectName(QStringLiteral("f_getchoiceextend"));
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(192, 220, 192));
    setPalette(p);
    setAutoFillBackground(true);

    // Every square is created once and hidden, and its index equals its value. lay_out later shows
    // and moves the ones in range, so changing the range creates no widgets.
    for (int32_t v = 0; v < label_count; ++v) {
        auto* l = new choice_square(v, this, [this](int32_t value) { Label1Click(value); });
        l->setObjectName(QStringLiteral("label%1").arg(v));
        l->setAlignment(Qt::AlignCenter);
        l->setAutoFillBackground(true);
        l->resize(25, 25);
        l->hide();
        labels[size_t(v)] = l;
        set_chosen(v, false);
    }
    // Must precede lay_out, which asks both group boxes for their size hints.
    build_groups({5, false, 2, 3}, true);
    lay_out(0, 0, true);
}

void Tf_getchoiceextend::lay_out(int32_t start, int32_t end, bool with_group)
{
    // The clamped bounds, not the requested ones, are stored in lo and hi; the bulk buttons, the
    // rules and chosen_values all work from them.
    const choice_range r = clamp_choice_range(start, end);
    lo = r.lo;
    hi = r.hi;
    // Hides the whole set first, since the previous range may have shown squares that this one
    // leaves out. Their colours are not changed here.
    for (QLabel* l : labels)
        l->hide();
    for (int32_t v = r.lo; v <= r.hi; ++v) {
        labels[size_t(v)]->move(choice_label_pos(v, r.lo));
        labels[size_t(v)]->show();
    }
    const int32_t group_height = GroupBox1->sizeHint().height();
    const int32_t oper_height = gb_oper->sizeHint().height();
    const choice_form_layout l = layout_choice_form(r, with_group, group_height, oper_height);
    GroupBox1->setVisible(with_group);
    if (with_group)
        GroupBox1->setGeometry(5, l.group_top, client_width - 10, group_height);
    gb_oper->setGeometry(5, l.oper_top, client_width - 10, oper_height);
    // The height varies with the number of squares and with the rule group, so the fixed size is
    // set anew on each layout.
    setFixedSize(client_width, l.client_height);
}

bool Tf_getchoiceextend::chosen(int32_t v) const
{
    // Values without a square count as not chosen, and the range test keeps the index valid.
    return v >= 0 && v < label_count && labels[size_t(v)]->palette().color(QPalette::Window) == chosen_colour;
}

void Tf_getchoiceextend::set_chosen(int32_t v, bool on)
{
    // Values outside the table are ignored, so FormShow can pass on stored numbers without
    // checking them.
    if (v < 0 || v >= label_count)
        return;
    QLabel* l = labels[size_t(v)];
    QPalette p = l->palette();
    p.setColor(QPalette::Window, on ? chosen_colour : not_chosen_colour);
    l->setPalette(p);
}

std::vector<int32_t> Tf_getchoiceextend::chosen_values() const
{
    std::vector<int32_t> out;
    // Yields the values in ascending order. A coloured square outside lo..hi, possible when a
    // stored list holds such a value, is left out.
    for (int32_t v = lo; v <= hi; ++v)
        if (chosen(v))
            out.push_back(v);
    return out;
}

void Tf_getchoiceextend::Label1Click(int32_t v)
{
    // Only the not-chosen colour counts as not chosen; any other becomes it.
    const bool was_not_chosen = labels[size_t(v)]->palette().color(QPalette::Window) == not_chosen_colour;
    set_chosen(v, was_not_chosen);
}

void Tf_getchoiceextend::set_range_states(const std::function<bool(int32_t, bool)>& f)
{
    // f sees the state from before the change, which is what the reverse button needs.
    for (int32_t v = lo; v <= hi; ++v)
        set_chosen(v, f(v, chosen(v)));
}

void Tf_getchoiceextend::FormShow()
{
    centre_on_screen(*this);
    // Clears what the last showing left behind before the stored choice is marked; it works on
    // lo..hi, so the range has to be laid out before the dialog is shown.
    b_resetClick();
    // listindex picks the source of the initial choice: a condition list by its index, or the
    // flags for -1 and -2. Any other value starts with no square chosen.
    if (listindex >= 0 && listindex < tcondlists::count) {
        const tseqlist& list = condlists[listindex];
        // The list is read by positions from 1 to count(), not from 0.
        for (int32_t i = 1; i <= list.count(); ++i)
            set_chosen(list.get(i), true);
    } else if (listindex == -1 || listindex == -2) {
        // Flag i belongs to number i + 1, so a flag at index 0 marks square 1. The smaller of the
        // two limits keeps the loop inside the flag array.
        for (int32_t i = 0; i < std::min<int32_t>(red_max, int32_t(preflags.size())); ++i)
            if (preflags[size_t(i)] != 0)
                set_chosen(i + 1, true);
    }
}

void setup_choice_range(int32_t start, int32_t end, int32_t value)
{
    // The value goes to select_by_rules when the rules are applied. The dialog object must already
    // exist, as the pointer starts out null.
    f_getchoiceextend->curvalue = value;
    f_getchoiceextend->lay_out(start, end, true);
}

// Hides the rule group and leaves curvalue as it was, since the button that uses it is hidden too.
void setup_choice_range_plain(int32_t start, int32_t end) { f_getchoiceextend->lay_out(start, end, false); }

void centre_on_screen(tform& w) { w.centre_unless_moved(screen_width, screen_height); }

// ---- 过滤助手 ----

void run_filter_assistant()
{
    // The analysis window leaves the cursor near the end; the user comes back to the draw that
    // was current, also when a formula fails or raises on the way.
    struct back_home {
        // Both values are read when home is created, before any column is filled. The destructor
        // runs on every way out, the early return included.
        int32_t recno = dm.recno();
        int32_t issue = dm.isempty() ? 0 : dm.fieldvalue(tdrawrec::issue);
        ~back_home() { dm.return_to(recno, issue); }
    } home;

    const QString code = cur_zb_code;
    const QString formula = cur_zb_formula;
    zb_column_range range;
    QString caption;
    // A code takes precedence; the formula is evaluated only when the code is empty.
    if (!code.isEmpty()) {
        fill_zb_column(code, true);
        // zb_info describes the indicator set last, so its name and limits are read only after
        // this call.
        set_zb_info(code);
        caption = zb_info.name;
        range = {zb_info.min, zb_info.max};
    } else {
        QString error;
        // A formula has no predefined limits, so its range is derived from the values observed
        // while filling the column. An empty result means it failed, with the reason in error.
        const std::optional<zb_column_range> observed = fill_zb_column(formula, false, &error);
        if (!observed) {
            platform::show_message(QStringLiteral("公式有误:") + error);
            return;
        }
        caption = formula;
        range = observed_range(*observed);
    }
    // The cursor is put back when this function returns, so the window has to be modal; otherwise
    // the restore would run while it is still open.
    open_zbpxz(range.lo, range.hi, caption + QStringLiteral("（过滤助手）"), code, formula, zbpxz_showing::modal);
}
