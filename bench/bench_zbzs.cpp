// The indicator trend and the omission series of the trend window over the whole shipped
// history (2513 draws): showing a catalogue indicator and a formula using getylz (both series,
// both charts, the statistics), one scroll step (drawing only), building one omission series,
// and the scratch-file hand-off without its modal window. Each figure is printed with its
// ratio to a plain baseline: the indicator's values alone, one clear of the image, one walk over
// the draws, and one copy of the store.
#include "bench_support.h"
#include "core/evaluation.h"
#include "core/shared_state.h"
#include "indicators/u_zbpx.h"
#include "indicators/u_zbpxz.h"
#include "platform/dialogs.h"
#include "platform/image_view.h"
#include "views/scratch_handoff.h"
#include "views/u_fxd.h"
#include "views/zbzs_rules.h"

#include <QComboBox>
#include <QDir>
#include <QListWidget>
#include <QScrollBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <benchmark/benchmark.h>

namespace {

using vzbench::best_ms;

Tf_fxd& window()
{
    static QTemporaryDir folder;
    static platform::scripted_responder answers;  // a modal window closes at once
    static Tf_fxd* w = [] {
        vzbench::use_shared_history();
        exe_dir = folder.path() + u'/';
        QDir(folder.path()).mkpath(QStringLiteral("database"));
        QDir(folder.path()).mkpath(QStringLiteral("save"));
        platform::set_responder(&answers);
        f_zbpxz = new Tf_zbpxz;
        f_zbpx = new Tf_zbpx;
        f_zbpx->lb_save->addItem(QStringLiteral("getylz(z_hz)+z_num1        和值遗漏加红号一"));
        auto* f = new Tf_fxd;
        f->resize(1280, 800);
        f->show();
        f->pc_redfxd->setCurrentWidget(f->ts_zbzs);
        return f;
    }();
    return *w;
}

// Runs `step` once per iteration and reports its mean time against the baseline.
template <class Step, class Baseline>
void measure(benchmark::State& state, Step step, Baseline baseline)
{
    double total = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        step();
        total += double(t.nsecsElapsed()) / 1e6;
    }
    vzbench::report_ratio(state, total / double(state.iterations()), best_ms(baseline));
}

// show_zbzs for node `child` of group `group`.
void show_indicator(benchmark::State& state, int group, int child)
{
    Tf_fxd& f = window();
    QTreeWidgetItem* node = f.tv_zbzs->topLevelItem(group)->child(child);
    f.tv_zbzs->setCurrentItem(node);
    const QString code = node->data(0, Qt::UserRole).toString();
    measure(state, [&] { f.show_zbzs(); }, [&] { benchmark::DoNotOptimize(formula_series(code, dm)); });
    state.SetLabel(code.toStdString());
}

void BM_show_catalogue_code(benchmark::State& state) { show_indicator(state, 1, 0); }
void BM_show_formula_with_getylz(benchmark::State& state) { show_indicator(state, 6, 0); }
BENCHMARK(BM_show_catalogue_code)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_show_formula_with_getylz)->Unit(benchmark::kMillisecond);

void BM_scroll_step(benchmark::State& state)
{
    Tf_fxd& f = window();
    f.tv_zbzs->setCurrentItem(f.tv_zbzs->topLevelItem(0)->child(0));
    int pos = 100;
    platform::canvas& pic = f.i_zbzs->picture();
    measure(
        state,
        [&] {
            pos = pos < 2400 ? pos + 1 : 100;
            f.sb_zbzs_h->setValue(pos);
        },
        [&] { pic.fill_rect(pic.bounds()); });
}
BENCHMARK(BM_scroll_step)->Unit(benchmark::kMillisecond);

void BM_omission_series(benchmark::State& state)
{
    Tf_fxd& f = window();
    f.cb_dgqzylzs->setCurrentText(QStringLiteral("1"));
    measure(state, [&] { f.calc_dgqzyl(); }, [&] {
               int32_t hits = 0;
               for (int32_t r = 1; r <= dm.recordcount(); ++r)
                   for (int k = 0; k < 6; ++k)
                       hits += dm.record(r)[tdrawrec::red1 + k] == 1 ? 1 : 0;
               benchmark::DoNotOptimize(hits);
           });
    state.counters["points"] = f.omission_series_count;
}
BENCHMARK(BM_omission_series)->Unit(benchmark::kMillisecond);

void BM_scratch_hand_off(benchmark::State& state)
{
    window();
    std::vector<tdrawrec> points(size_t(dm.recordcount()));
    for (int32_t r = 1; r <= dm.recordcount(); ++r) {
        points[size_t(r - 1)][tdrawrec::issue] = dm.record(r)[tdrawrec::issue];
        points[size_t(r - 1)][tdrawrec::value] = r % 40;
    }
    measure(
        state, [&] { open_zbpxz_on_scratch(points, 0, 39, QStringLiteral("主区号码1的遗漏"), false); },
        [&] {
            t_s_dm copy(dm);
            benchmark::DoNotOptimize(copy.recordcount());
        });
}
BENCHMARK(BM_scratch_hand_off)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return vzbench::run_window_benchmarks(argc, argv); }
