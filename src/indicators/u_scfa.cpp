/*
 * Runs the generation of scheme formulas behind a settings window, one slice at a time on the
 * event loop. The start handler reads the controls into an scfa_settings, has it checked, builds a
 * scheme_optimiser and starts a timer; each timeout runs a slice and moves the progress bar until
 * the optimiser has finished or failed. running_ tells whether the start button starts or stops,
 * and end_generate leads back to the idle state. The opener sets kind, target and schememode
 * before showing the window and reads the accepted formulas from results afterwards.
 */
#include "indicators/u_scfa.h"

#include "core/shared_state.h"
#include "indicators/u_searchgs.h"
#include "platform/convert.h"
#include "platform/dialogs.h"
#include "platform/typed_range.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

Tf_scfa* f_scfa = nullptr;

namespace {

int32_t chosen(const QComboBox* c) { return platform::str_to_int(c->currentText()); }

} // namespace

Tf_scfa::Tf_scfa(QWidget* parent) : tform(parent)
{
    using namespace searchgs_ui;
    setObjectName(QStringLiteral("f_scfa"));
    setWindowTitle(QStringLiteral("优化方案"));
    auto* grid = new QGridLayout(this);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(8);
    grid->addWidget(new QLabel(QStringLiteral("公式所用指标："), this), 0, 0);
    cb_gszb = make_gszb(this);
    grid->addWidget(cb_gszb, 0, 1);
    e_hsqs = make_edit(this, "e_hsqs", "6", 60);
    e_qzfrom = make_edit(this, "e_qzfrom", "1", 60);
    e_qzto = make_edit(this, "e_qzto", "10", 60);
    add_line(grid, 1, "回溯期数：", {e_hsqs, 24, e_qzfrom, "=<取值范围<=", e_qzto});
    cb_ssfw_from = make_issue_list(this, "cb_ssfw_from");
    cb_ssfw_to = make_issue_list(this, "cb_ssfw_to");
    issues_.attach({cb_ssfw_from, cb_ssfw_to});
    cb_quick = make_check(this, "cb_quick", "加速");
    cb_quick->setChecked(true);
    add_line(grid, 2, nullptr, {cb_ssfw_from, "=<搜索范围<=", cb_ssfw_to, 24, cb_quick});
    rb_randsc = new QRadioButton(QStringLiteral("随机生成"), this);
    rb_randsc->setObjectName(QStringLiteral("rb_randsc"));
    rb_sssc = new QRadioButton(QStringLiteral("搜索生成"), this);
    rb_sssc->setObjectName(QStringLiteral("rb_sssc"));
    rb_sssc->setChecked(true);
    add_line(grid, 3, nullptr, {rb_randsc, rb_sssc});
    e_mbzqlfrom = make_edit(this, "e_mbzqlfrom", "80", 60);
    e_mbzqlto = make_edit(this, "e_mbzqlto", "100", 60);
    add_line(grid, 4, nullptr, {e_mbzqlfrom, "<=方案中公式的目标准确率<=", e_mbzqlto});
    cb_contwrong = make_check(this, "cb_contwrong", "方案中公式允许最大连错");
    // The check box has to exist before its limit list, which takes its first enabled state from
    // the box and then follows its toggles.
    combo_contwrong = make_limit_list(this, "combo_contwrong", 20, 3, cb_contwrong);
    add_line(grid, 5, nullptr, {cb_contwrong, combo_contwrong});
    // The labels of the two rule counts hide with them in single mode.
    cb_fa_contwrong = make_check(this, "cb_fa_contwrong", "方案允许最大连错");
    combo_fa_contwrong = make_limit_list(this, "combo_fa_contwrong", 20, 3, cb_fa_contwrong);
    l_gsgs = new QLabel(QStringLiteral("适用公式个数"), this);
    cb_gsgs = make_count_list(this, "cb_gsgs", 100, 5);
    add_line(grid, 6, nullptr, {cb_fa_contwrong, combo_fa_contwrong, 16, l_gsgs, cb_gsgs});
    cb_fags_lastlc = make_check(this, "cb_fags_lastlc", "方案中公式最后连错的期数>=");
    combo_fags_lastlc = make_limit_list(this, "combo_fags_lastlc", 20, 1, cb_fags_lastlc);
    l_lastlc_gsgs = new QLabel(QStringLiteral("适用公式个数"), this);
    combo_fags_lastlc_gsgs = make_count_list(this, "combo_fags_lastlc_gsgs", 50, 5);
    add_line(grid, 7, nullptr, {cb_fags_lastlc, combo_fags_lastlc, 16, l_lastlc_gsgs, combo_fags_lastlc_gsgs});

    // Hidden and in no layout: it carries the text that Timer1Timer writes when a run with a
    // wrong-run limit has finished.
    e_contwrong = new QLineEdit(this);
    e_contwrong->setObjectName(QStringLiteral("e_contwrong"));
    e_contwrong->setReadOnly(true);
    e_contwrong->setVisible(false);

    pb1 = new QProgressBar(this);
    pb1->setObjectName(QStringLiteral("pb1"));
    // Provisional, since the opener may still change target; b_begin_scClick sets the range again
    // from the clamped value.
    pb1->setRange(0, target);
    pb1->setValue(0);
    grid->addWidget(pb1, 8, 0, 1, 2);

    const run_buttons buttons = add_run_buttons(this, grid, 10, "b_beginsc", "开始生成");
    b_beginsc = buttons.begin;
    b_ok = buttons.ok;
    b_cancel = buttons.cancel;
    resize(640, 420);

    // FormShow shows or hides these together. The last-wrong-run box and its limit are not among
    // them, because that rule is read in single mode too.
    scheme_only_ = {cb_fa_contwrong, combo_fa_contwrong, cb_gsgs, combo_fags_lastlc_gsgs, l_gsgs, l_lastlc_gsgs, pb1};

    Timer1 = make_slice_timer(this);
    connect(Timer1, &QTimer::timeout, this, &Tf_scfa::Timer1Timer);
    connect(b_beginsc, &QPushButton::clicked, this, &Tf_scfa::b_begin_scClick);
    // The two radio buttons exclude each other, so the toggles of one report every change of mode.
    connect(rb_randsc, &QRadioButton::toggled, this, &Tf_scfa::mode_changed);
}

// Runs on a mode toggle, at each show and at the end of set_settings_enabled, so running_ must
// already hold its new value when that method is called.
void Tf_scfa::mode_changed()
{
    // Random generation tests nothing, so it has no target accuracy.
    const bool search = rb_sssc->isChecked() && !running_;
    e_mbzqlfrom->setEnabled(search);
    e_mbzqlto->setEnabled(search);
}

void Tf_scfa::FormShow()
{
    if (schememode) {
        setWindowTitle(QStringLiteral("优化方案"));
    } else {
        setWindowTitle(QStringLiteral("单个公式搜索"));
        // The 1 stays in target after the window closes, so an opener of scheme mode sets target
        // again, as b_fqtd_rebuildfaClick does.
        target = 1;
    }
    for (QWidget* w : scheme_only_)
        w->setVisible(schememode);
    e_contwrong->clear();
    searchgs_ui::fill_range_lists(issues_, cb_ssfw_from, cb_ssfw_to);
    // There is nothing to apply yet; set_settings_enabled(true) enables the button when a run ends
    // or is stopped.
    b_ok->setEnabled(false);
    mode_changed();
}

void Tf_scfa::FormClose()
{
    if (running_)
        end_generate();
}

std::vector<int32_t> Tf_scfa::firstwrong() const { return run_ ? run_->firstwrong() : std::vector<int32_t>(); }

void Tf_scfa::set_settings_enabled(bool on)
{
    // cb_quick is left out because each slice reads it anew, and b_beginsc because it is the stop
    // button during a run.
    for (QWidget* w : std::initializer_list<QWidget*>{cb_gszb, e_hsqs, e_qzfrom, e_qzto, cb_ssfw_from, cb_ssfw_to,
                                                      rb_randsc, rb_sssc, cb_contwrong, cb_fa_contwrong, cb_gsgs,
                                                      cb_fags_lastlc, combo_fags_lastlc_gsgs, b_ok, b_cancel})
        w->setEnabled(on);
    // A limit list comes back only where its box is checked; enabling it with the rest would offer
    // a limit that is not applied.
    combo_contwrong->setEnabled(on && cb_contwrong->isChecked());
    combo_fa_contwrong->setEnabled(on && cb_fa_contwrong->isChecked());
    combo_fags_lastlc->setEnabled(on && cb_fags_lastlc->isChecked());
    mode_changed();
}

// Stops a run under way, otherwise starts one. The previous run_ and the window stay as they are
// until the range order and gs_refusal have passed.
void Tf_scfa::b_begin_scClick()
{
    if (running_) {
        end_generate();
        return;
    }
    scfa_settings s;
    gs_settings& g = s.search;
    const scfa_kind k = scfa_kind_of(kind);
    g.kind = k.kind;
    g.indicator = k.formula;
    g.from = platform::str_to_int(e_qzfrom->text());
    g.to = platform::str_to_int(e_qzto->text());
    g.code = searchgs_ui::code_of(cb_gszb);
    g.n = platform::str_to_int(e_hsqs->text());
    g.first_issue = searchgs_ui::issue_of(cb_ssfw_from);
    g.last_issue = searchgs_ui::issue_of(cb_ssfw_to);
    s.random_mode = rb_randsc->isChecked();
    g.check_target = !s.random_mode;
    if (!s.random_mode) {
        g.target_lo = platform::str_to_int(e_mbzqlfrom->text());
        g.target_hi = platform::str_to_int(e_mbzqlto->text());
    }
    if (cb_contwrong->isChecked())
        g.max_wrong_run = chosen(combo_contwrong);
    // The scheme rules belong to scheme mode; a single formula has no scheme around it.
    if (schememode && cb_fa_contwrong->isChecked())
        s.scheme_max_wrong_run = chosen(combo_fa_contwrong);
    s.scheme_rule_count = chosen(cb_gsgs);
    if (cb_fags_lastlc->isChecked())
        s.last_wrong_run = chosen(combo_fags_lastlc);
    s.last_rule_count = chosen(combo_fags_lastlc_gsgs);
    // Entry 0 of results is unused, so its 101 entries allow targets of 1 to 100: a target of 0
    // becomes 1 and 250 becomes 100.
    s.target = std::clamp(target, 1, int32_t(results.size()) - 1);
    if (!platform::range_in_order(g.from, g.to, e_qzfrom))
        return;
    const QString refusal = gs_refusal(g, dm);
    if (!refusal.isEmpty()) {
        platform::show_message(refusal);
        if (g.check_target && g.target_lo > g.target_hi)
            e_mbzqlfrom->setFocus();
        return;
    }
    // The new optimiser replaces the state of the previous run, while results is passed on
    // uncleared. found, not the texts in results, tells how many formulas this run has accepted.
    run_ = std::make_unique<scheme_optimiser>(s, dm, seed.value_or(gs_random::clock_seed()), results);
    found = 0;
    pb1->setRange(0, s.target);
    pb1->setValue(0);
    b_beginsc->setText(QStringLiteral("停止生成"));
    running_ = true;
    set_settings_enabled(false);
    setWindowTitle(QStringLiteral("正在生成中，请稍候"));
    Timer1->start();
}

// Serves the stop button, closing, the normal end, a failure and an error alike. running_ falls
// before the controls are enabled, or mode_changed would keep the target boxes disabled. run_ is
// kept so that firstwrong, failure and the longest wrong run can still be read.
void Tf_scfa::end_generate()
{
    b_beginsc->setText(QStringLiteral("开始生成"));
    running_ = false;
    Timer1->stop();
    set_settings_enabled(true);
    setWindowTitle(QStringLiteral("搜索完毕"));
}

void Tf_scfa::Timer1Timer()
{
    if (!running_ || !run_)
        return;
    scheme_optimiser::state st;
    try {
        st = run_->run_slice(cb_quick->isChecked(), slice_us);
    } catch (...) {
        // A division by zero in a typed code: the run ends here, so the error is told once.
        end_generate();
        throw;
    }
    found = run_->found();
    pb1->setValue(found);
    if (st == scheme_optimiser::state::running)
        return;
    // Ended before a message is shown, so that the timer does not start another slice while the
    // message is open.
    end_generate();
    if (st == scheme_optimiser::state::failed) {
        platform::show_message(run_->failure());
        return;
    }
    if (cb_contwrong->isChecked())
        e_contwrong->setText(QStringLiteral("实际最大连错：") + QString::number(run_->last_longest_wrong_run()));
}
