// Peak memory at 3,000,000 draws, each step in a child process of its own (the peak is the whole
// process's): the start of the program, the start and then the draw database window (数据更新),
// and the start, the window and one 添加 in it. Each is measured as the program runs it, where the
// draw list and the issue lists write out only the texts they show, and against a baseline that
// fills them the plain way, every draw's texts held: the grid stores the eight texts of every row
// (built anew on every refresh) and each list of issues holds one string per draw.
#include "bench_support.h"
#include "core/draw_text.h"
#include "core/formatting.h"
#include "core/shared_state.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/settings_store.h"
#include "platform/string_grid.h"
#include "shell/startup.h"
#include "shell/u_gxsjq.h"
#include "shell/u_main.h"

#include "support/peak_memory.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QStringListModel>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <unistd.h>

using vztest::peak_rss_mb;

namespace {

constexpr int draw_count = 3000000;

enum class step { start, open_window, add };
const char* const step_names[] = {"start-up", "数据更新", "添加"};

// A program folder with the shipped lottery types and `draw_count` well-formed draws: issues of
// seven digits in order, six distinct reds of 1..33 ascending, a blue of 1..16.
int32_t lay_out_folder(const QString& path)
{
    QDir(path).mkpath(QStringLiteral("database"));
    QDir(path).mkpath(QStringLiteral("pic"));
    QDir(path).mkpath(QStringLiteral("save"));
    QFile::copy(QStringLiteral(VZ_SOURCE_DIR "/resources/database/cpstyle.txt"), path + QStringLiteral("/database/cpstyle.txt"));
    QByteArray bytes(qsizetype(draw_count) * tdrawrec::byte_size, '\0');
    auto put = [&bytes](int64_t record, int field, int32_t v) {
        const qsizetype at = qsizetype(record * tdrawrec::byte_size + field * 4);
        for (int b = 0; b < 4; ++b)
            bytes[at + b] = char((uint32_t(v) >> (8 * b)) & 0xff);
    };
    int32_t issue = 0;
    for (int64_t i = 0; i < draw_count; ++i) {
        issue = int32_t(1000001 + (i / 999) * 1000 + i % 999);
        put(i, tdrawrec::issue, issue);
        const int first = int(i % 28);
        for (int k = 0; k < 6; ++k)
            put(i, tdrawrec::red1 + k, first + 1 + k);
        put(i, tdrawrec::blue, int32_t(1 + i % 16));
    }
    platform::save_file(path + QStringLiteral("/database/basedata0.rec"), bytes);
    return issue;
}

// The lists as they were filled before: every list of one item per draw gets a model of its own
// strings, and the draw grid every row's texts.
void hold_every_text()
{
    const QStringList issues = issue_texts(dm);
    std::map<QAbstractItemModel*, QStringListModel*> copies;
    for (QWidget* top : QApplication::topLevelWidgets())
        for (QComboBox* cb : top->findChildren<QComboBox*>())
            if (cb->count() == dm.recordcount() && cb->count() > 0) {
                QStringListModel*& copy = copies[cb->model()];
                if (!copy)
                    copy = new QStringListModel(issues, cb);
                cb->setModel(copy);
            }
}

void hold_every_grid_text()
{
    platform::string_grid& g = *f_gxsjq->sg_sjk;
    g.set_text_source(0, {});
    QStringList row;
    for (int32_t r = 1; r <= dm.recordcount(); ++r) {
        const tdrawrec& rec = dm.record(r);
        row.clear();
        row << QString::number(rec[tdrawrec::issue]);
        for (int i = tdrawrec::red1; i <= tdrawrec::blue; ++i)
            row << inttostr2(rec[i]);
        g.set_row_texts(r, row);
    }
}

struct figures {
    double peak_mb = 0;
    double seconds = 0;
    int32_t records = 0;
};

[[noreturn]] void run_once(step s, bool baseline, const QString& folder, int32_t last_issue)
{
    const vzbench::child_application app("bench_draw_list_memory", folder);
    figures out;
    QElapsedTimer t;
    t.start();
    shell::create_forms({folder + u'/', false});
    f_main->show();
    QApplication::processEvents();
    if (baseline)
        hold_every_text();
    if (s != step::start) {
        f_gxsjq->show();
        QApplication::processEvents();
        if (baseline)
            hold_every_grid_text();
    }
    if (s == step::add) {
        f_gxsjq->e_qs->setText(QString::number(last_issue + 1));
        f_gxsjq->e_zh->setText(QStringLiteral("01-02-03-04-05-06"));
        f_gxsjq->e_spec->setText(QStringLiteral("07"));
        f_gxsjq->Button2->click();
        QApplication::processEvents();
        if (baseline)
            hold_every_grid_text();  // the grid was built again after every command
    }
    out.records = dm.recordcount();
    out.seconds = double(t.elapsed()) / 1000.0;
    out.peak_mb = peak_rss_mb();
    [[maybe_unused]] const ssize_t written = write(STDOUT_FILENO, &out, sizeof out);
    _exit(0);  // no teardown: the figure is taken
}

void peak_memory_at_three_million_draws(benchmark::State& state)
{
    QTemporaryDir dir;
    const int32_t last_issue = lay_out_folder(dir.path());
    figures now[3], before[3];
    for (auto _ : state)
        for (int i = 0; i < 3; ++i) {
            // Each step starts from the same draw file.
            const QString file = dir.path() + QStringLiteral("/database/basedata0.rec");
            QByteArray original;
            if (i == int(step::add))
                platform::read_file(file, original);
            now[i] = vztest::figures_of_child<figures>([&] { run_once(step(i), false, dir.path(), last_issue); });
            if (i == int(step::add))
                platform::save_file(file, original);
            before[i] = vztest::figures_of_child<figures>([&] { run_once(step(i), true, dir.path(), last_issue); });
            if (i == int(step::add))
                platform::save_file(file, original);
        }
    for (int i = 0; i < 3; ++i) {
        const double ratio = now[i].peak_mb > 0 ? before[i].peak_mb / now[i].peak_mb : 0.0;
        state.counters[std::string("peak_mb_") + std::to_string(i)] = now[i].peak_mb;
        state.counters[vzbench::ref_counter("baseline_peak_mb_" + std::to_string(i))] = before[i].peak_mb;
        std::printf("%s on %d draws: peak resident size %.0f MB with texts written out as shown (%.1f s, %d records "
                    "after), %s%.0f MB with every text held (%s%.1f s, %d records after): %.2fx less\n",
                    step_names[i], draw_count, now[i].peak_mb, now[i].seconds, now[i].records, vzbench::ref_figure,
                    before[i].peak_mb, vzbench::ref_figure, before[i].seconds, before[i].records, ratio);
    }
}

} // namespace

BENCHMARK(peak_memory_at_three_million_draws)->Iterations(1)->Unit(benchmark::kSecond);

BENCHMARK_MAIN();
