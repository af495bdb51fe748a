// Nanoseconds per evaluation of custom codes at the last draw of the real history, the way the
// red filter values a custom-indicator condition once per candidate combination.
#include "core/custom_codes.h"
#include "core/draw_text.h"
#include "core/shared_state.h"
#include "core/u_s_dm.h"
#include "platform/files.h"

#include <QCoreApplication>
#include "bench_support.h"

#include <benchmark/benchmark.h>

namespace {

t_s_dm& history()
{
    t_s_dm& h = vzbench::shared_history();
    h.last();
    return h;
}

void evaluate(benchmark::State& state, const char* code_text)
{
    t_s_dm& s = history();
    const QString code = QString::fromUtf8(code_text);
    int32_t v = custom_code_value(code, s);  // the first call parses and keeps the code
    for (auto _ : state) {
        v = custom_code_value(code, s);
        benchmark::DoNotOptimize(v);
    }
    state.SetLabel(QStringLiteral("%1 draws, value %2").arg(s.recordcount()).arg(v).toStdString());
}

} // namespace

BENCHMARK_CAPTURE(evaluate, c_cz_3, "c_cz_3");
BENCHMARK_CAPTURE(evaluate, c_ylz_0_0_0, "c_ylz_0_0_0");
BENCHMARK_CAPTURE(evaluate, c_ylz_1_5_20, "c_ylz_1_5_20");
BENCHMARK_CAPTURE(evaluate, c_fq_0_4_1, "c_fq_0_4_1");
BENCHMARK_CAPTURE(evaluate, c_hnszhxt_2_10_10, "c_hnszhxt_2_10_10");
BENCHMARK_CAPTURE(evaluate, c_3zbzh_t0, "c_3zbzh:z_num1%10|z_num2%10|z_num3%10:0");
BENCHMARK_CAPTURE(evaluate, c_3zbzh_t11, "c_3zbzh:z_num1%10|z_num2%10|z_num3%10:11");

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
