// Value-choice dialog speed: showing the extended dialog (2001 items, reset, preselection, one
// paint), a rule selection over 0..2000, and 过滤助手 over the real history (2513 draws), each
// with the plain way of doing the same work beside it.
#include "bench_support.h"

#include "combination/u_getchoiceextend.h"
#include "combination/u_getchoiceextend_plus.h"
#include "core/condition_state.h"
#include "core/evaluation.h"
#include "core/shared_state.h"
#include "indicators/u_zbpxz.h"
#include "platform/application.h"
#include "platform/dialogs.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <benchmark/benchmark.h>

namespace {

// Times the value-choice dialog and the filter assistant, pairing them with plain reference cases
// whose results main turns into ratios. The dialog cases share one lazily built dialog and the
// preselection list in condlists[800], while the assistant cases share the global draw store dm,
// loaded on first need. The scripted responder stands in for the user: main installs it before the
// cases run, and a case queues its reply before the call that opens a modal window.
platform::scripted_responder responder;

// Builds the dialog on first use and returns the same one afterwards, so construction stays
// outside the timed loops. Callers must reset range and options themselves, since state from an
// earlier case remains.
Tf_getchoiceextend_plus& plus_dialog()
{
    if (!f_getchoiceextend_plus) {
        screen_width = 1024;
        screen_height = 768;
        f_getchoiceextend_plus = new Tf_getchoiceextend_plus;
        condlists[800].clear();
        // Steps of 7 give 0, 7, ..., 1995, which is 286 values; the show benchmark checks for that
        // count.
        for (int32_t v = 0; v <= 2000; v += 7)
            condlists[800].add(v);
    }
    return *f_getchoiceextend_plus;
}

// Setup, the show handler's preselection and one paint of the whole dialog.
void BM_show_extended_dialog(benchmark::State& state)
{
    Tf_getchoiceextend_plus& f = plus_dialog();
    for (auto _ : state) {
        f.setup_choice_range(0, 2000, 500);
        // Has to be set before show(), because the show handler takes its preselection from this
        // list number.
        f.listindex = 800;
        f.show();
        benchmark::DoNotOptimize(f.grab());
        // Qt sends no show event to a window that is already visible, so without hiding it the
        // next round would skip the preselection.
        f.hide();
    }
    if (f.checked_values().size() != 286)
        state.SkipWithError("the preselection did not check the list");
}
BENCHMARK(BM_show_extended_dialog)->Unit(benchmark::kMillisecond);

// The plain way: a list widget of 2001 checkable items, each reset and preselected on its own.
void BM_show_plain_check_list(benchmark::State& state)
{
    vzbench::reference_case(state);
    QListWidget list;
    list.setFlow(QListView::LeftToRight);
    list.setWrapping(true);
    list.resize(960, 320);
    for (int32_t v = 0; v <= 2000; ++v) {
        auto* item = new QListWidgetItem(QString::number(v), &list);
        item->setCheckState(Qt::Unchecked);
    }
    for (auto _ : state) {
        for (int32_t v = 0; v <= 2000; ++v)
            list.item(v)->setCheckState(Qt::Unchecked);
        // The list is read from 1 to count(). A stored value serves directly as the row number
        // because the items start at 0, so value 14 is row 14.
        for (int32_t i = 1; i <= condlists[800].count(); ++i)
            list.item(condlists[800].get(i))->setCheckState(Qt::Checked);
        list.show();
        benchmark::DoNotOptimize(list.grab());
        list.hide();
    }
}
BENCHMARK(BM_show_plain_check_list)->Unit(benchmark::kMillisecond);

// 偶数, 除3余0, 振幅 and 二期均值 over 0..2000, and the repaint of the list.
void BM_rule_selection(benchmark::State& state)
{
    Tf_getchoiceextend_plus& f = plus_dialog();
    f.setup_choice_range(0, 2000, 900);
    f.show();
    // An empty text means the name is a check box to tick; otherwise the text goes into a line
    // edit. The result of findChild is used unchecked, so the names must match the dialog's object
    // names and widget types.
    const auto set = [&f](const char* name, const char* text) {
        if (*text)
            f.findChild<QLineEdit*>(QString::fromLatin1(name))->setText(QString::fromLatin1(text));
        else
            f.findChild<QCheckBox*>(QString::fromLatin1(name))->setChecked(true);
    };
    for (const auto& [name, text] : {std::pair{"cb_jo", ""}, {"cb_c3ys", ""}, {"cb_c3y0", ""}, {"cb_change", ""},
                                     {"me_changefrom", "0"}, {"me_changeto", "800"}, {"cb_twojz", ""},
                                     {"me_twojzfrom", "100.5"}, {"me_twojzto", "1200"}})
        set(name, text);
    // The rules are entered once, before timing; a round measures just applying them and
    // repainting the list.
    for (auto _ : state) {
        f.b_tjxzClick();
        benchmark::DoNotOptimize(f.CheckListBox1->viewport()->grab());
    }
    f.hide();
}
BENCHMARK(BM_rule_selection)->Unit(benchmark::kMillisecond);

// The least any selection over the range costs: 全选 and the same repaint.
void BM_select_all(benchmark::State& state)
{
    vzbench::reference_case(state);
    Tf_getchoiceextend_plus& f = plus_dialog();
    f.setup_choice_range(0, 2000, 900);
    f.show();
    for (auto _ : state) {
        f.b_allselClick();
        benchmark::DoNotOptimize(f.CheckListBox1->viewport()->grab());
    }
    f.hide();
}
BENCHMARK(BM_select_all)->Unit(benchmark::kMillisecond);

// Takes a count of 2513 as the sign that the history is already loaded, without comparing
// contents. Otherwise it sets the number ranges, copies the shared history into dm and creates the
// analysis window if there is none.
void history_in_dm()
{
    if (dm.recordcount() == 2513)
        return;
    red_max = 33;
    blue_max = 16;
    dm = vzbench::shared_history();
    if (!f_zbpxz)
        f_zbpxz = new Tf_zbpxz;
}

void BM_filter_assistant(benchmark::State& state, const char* code, const char* formula)
{
    history_in_dm();
    // Code and formula are both assigned, even when empty, so nothing carries over from the
    // previous case.
    cur_zb_code = QString::fromLatin1(code);
    cur_zb_formula = QString::fromLatin1(formula);
    for (auto _ : state) {
        // Queued before the call because the modal window would otherwise wait for a user. The
        // hook answers Rejected at once, which closes the window and lets the loop go on.
        responder.modal_hooks.push_back([](QDialog&) { return int(QDialog::Rejected); });
        run_filter_assistant();
    }
    // A hook still in the queue means no modal window consumed it, and a log entry means something
    // else was reported; either makes the timing meaningless.
    if (!responder.modal_hooks.empty() || !responder.log.empty())
        state.SkipWithError("the analysis window was not opened");
}
BENCHMARK_CAPTURE(BM_filter_assistant, code_z_hz, "z_hz", "")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_filter_assistant, formula_z_hz_mod_7, "", "z_hz%7")->Unit(benchmark::kMillisecond);

// The plain evaluation the assistant cannot do without: the code at every draw.
void BM_code_at_every_draw(benchmark::State& state)
{
    vzbench::reference_case(state);
    history_in_dm();
    for (auto _ : state) {
        int64_t sum = 0;
        for (int32_t n = 1; n <= dm.recordcount(); ++n) {
            // The cursor moves first so that getzb values the code at draw n. Afterwards dm is
            // left on the last draw.
            dm.setrecno(n);
            sum += getzb(QStringLiteral("z_hz"), dm);
        }
        // Using the sum keeps the compiler from dropping the evaluations as unused work.
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_code_at_every_draw)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Qt picks its platform plugin while the application object is constructed, so this must come
    // first; offscreen lets the windows paint without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    platform::application app(argc, argv);
    platform::set_responder(&responder);
    benchmark::Initialize(&argc, argv);
    // The pairs are measured case and reference. Names must match the registered ones, with
    // captured cases written as function/capture.
    vzbench::ratio_reporter reporter({
        {"BM_show_extended_dialog", "BM_show_plain_check_list"},
        {"BM_rule_selection", "BM_select_all"},
        {"BM_filter_assistant/code_z_hz", "BM_code_at_every_draw"},
        {"BM_filter_assistant/formula_z_hz_mod_7", "BM_code_at_every_draw"},
    });
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.print_ratios();
    benchmark::Shutdown();
    return 0;
}
