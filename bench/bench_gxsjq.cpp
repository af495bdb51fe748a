// Draw database window speed on the real history (2513 draws): the whole 覆盖导入 and 追加导入
// commands as the user runs them (file read and checked, store rebuilt, draw file rewritten once,
// grid rebuilt), and the grid rebuild alone and with its paint.
#include "combination/u_xgzh.h"
#include "core/draw_text.h"
#include "core/shared_state.h"
#include "platform/application.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/string_grid.h"
#include "shell/u_addsj.h"
#include "shell/u_gxsjq.h"
#include "shell/u_showpic.h"

#include <QPushButton>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Times the draw database window by clicking its real import buttons and by rebuilding its grid
// directly. A fixture points the global store dm at a file in a temporary directory and empties
// it, then the cases either import the shipped history or load it straight into dm. The responder
// supplies the file choice and the confirmation, so it must be installed before a button is
// clicked.
platform::scripted_responder responder;

// Gives a benchmark run an empty store with its own file. The windows are created once and reused
// by later fixtures, while the directory is deleted with the fixture.
struct window_fixture {
    QTemporaryDir dir;
    window_fixture()
    {
        red_max = 33;
        blue_max = 16;
        has_blue = true;
        dm.setfilename(dir.filePath(QStringLiteral("basedata0.rec")));
        dm.setrecordcount(0);
        dm.post();
        if (!f_gxsjq) {
            f_xgzh = new Tf_xgzh;
            f_addsj = new Tf_addsj;
            f_showpic = new Tf_showpic;
            f_gxsjq = new Tf_gxsjq;
        }
        f_gxsjq->show();
    }
    // Drops leftovers from the previous round, then queues the file to pick and one yes before the
    // click, since the handler asks for them while it runs.
    void run_import(QPushButton* button)
    {
        responder.clear();
        responder.files.push_back(QStringLiteral(VZ_SHARED_HISTORY));
        responder.answers.push_back(platform::answer::yes);
        button->click();
    }
};

// Parsed on the first call and kept, so reading the text stays out of the timed loops.
const std::vector<draw_numbers>& history()
{
    static const std::vector<draw_numbers> h = [] {
        QString text;
        platform::read_text_file(QStringLiteral(VZ_SHARED_HISTORY), text);
        return read_draw_text(text, true, 33, 16).draws;
    }();
    return h;
}

void BM_overwrite_import_and_refresh(benchmark::State& state)
{
    window_fixture f;
    for (auto _ : state) {
        f.run_import(f_gxsjq->b_overlapdr);
        benchmark::DoNotOptimize(f_gxsjq->sg_sjk->row_count());
    }
    // The grid has one row more than the store, for its header: 2513 + 1 = 2514.
    if (dm.recordcount() != 2513 || f_gxsjq->sg_sjk->row_count() != 2514)
        state.SkipWithError("the import did not store the history");
}
BENCHMARK(BM_overwrite_import_and_refresh)->Unit(benchmark::kMillisecond);

void BM_append_import_into_last_hundred(benchmark::State& state)
{
    window_fixture f;
    const auto& h = history();
    const std::vector<draw_numbers> last(h.end() - 100, h.end());
    for (auto _ : state) {
        // Cutting the store back to the last 100 draws is not timed. Without it, from the second
        // round on the store would already hold the whole history; with it each round has 2513 -
        // 100 = 2413 draws to add.
        state.PauseTiming();
        replace_draws(dm, last);
        dm.post();
        state.ResumeTiming();
        f.run_import(f_gxsjq->b_adddr);
    }
    if (dm.recordcount() != 2513)
        state.SkipWithError("the import did not store the history");
}
BENCHMARK(BM_append_import_into_last_hundred)->Unit(benchmark::kMillisecond);

void BM_refresh_grid(benchmark::State& state)
{
    window_fixture f;
    // Fills the store without going through the import, so the loop measures the grid rebuild
    // alone.
    replace_draws(dm, history());
    dm.post();
    for (auto _ : state)
        f_gxsjq->refresh_grid();
}
BENCHMARK(BM_refresh_grid)->Unit(benchmark::kMillisecond);

// The rebuild and a full paint of what the grid shows, owner drawing included.
void BM_refresh_and_paint(benchmark::State& state)
{
    window_fixture f;
    replace_draws(dm, history());
    dm.post();
    for (auto _ : state) {
        f_gxsjq->refresh_grid();
        benchmark::DoNotOptimize(f_gxsjq->sg_sjk->render_to_image());
    }
}
BENCHMARK(BM_refresh_and_paint)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Must precede the application object, which chooses the Qt platform when it is constructed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    platform::application app(argc, argv);
    platform::set_responder(&responder);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
