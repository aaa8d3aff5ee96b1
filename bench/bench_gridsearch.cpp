// Throughput of the grid search: point moves of the key bed (points times increments) per second,
// with one worker thread and with every core, on the recovery search of the default model and on a
// grid of more than 100,000 trial models.

#include "gridsearch/GridSearchSetup.h"
#include "gridsearch/SearchJob.h"

#include <benchmark/benchmark.h>

#include <thread>

namespace ostrel {
namespace {

// The default model run forward to its total slip of 100 in increments of 0.5, with the bed laid
// out at elevation 90 digitized as the only ad hoc bed.
const ModelState& DeformedModel() {
    static const ModelState model = [] {
        ModelState m;
        DefaultsState defaults;
        m.SetDefaultValues(defaults, 600);
        return ForwardModelledTarget(m, 0.5, 4);
    }();
    return model;
}

GridSearchEntries RecoveryEntries(const ModelState& m) {
    GridSearchEntries e;
    e.rampMin = 20, e.rampMax = 40, e.rampStep = 5;
    e.PSmin = 1.0, e.PSmax = 2.0, e.PSstep = 0.25;
    e.TSAmin = 40, e.TSAmax = 80, e.TSAstep = 10;
    e.DisplMin = 0, e.DisplMax = 150, e.DisplStep = 0.5;
    e.Xmin = e.Xmax = (m.xyf(2).x - m.OriginX) * m.scale;
    e.Ymin = e.Ymax = (m.OriginY - m.xyf(2).y) * m.scale;
    e.XYstep = 1.0;
    e.keyBedRow = 0;
    return e;
}

// 25 ramps x 6 x 6 tip positions x 13 P/S values x 9 trishear angles = 105,300 trial models, each
// restored over 20 increments.
GridSearchEntries LargeGridEntries(const ModelState& m) {
    GridSearchEntries e = RecoveryEntries(m);
    e.rampMin = 20, e.rampMax = 44, e.rampStep = 1;
    e.PSmin = 1.0, e.PSmax = 2.2, e.PSstep = 0.1;
    e.TSAmin = 40, e.TSAmax = 80, e.TSAstep = 5;
    e.DisplMax = 10;
    e.Xmax = e.Xmin + 10, e.Ymin = e.Ymax - 10, e.XYstep = 2;
    return e;
}

void RunSearch(benchmark::State& state, GridSearchEntries (*entries)(const ModelState&)) {
    const unsigned threads = static_cast<unsigned>(state.range(0));
    double pointIncrements = 0.0;
    Integer models = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ModelState m = DeformedModel();
        GridSearchState s;
        if (!SetUpSearch(entries(m), s, m).isEmpty()) {
            state.SkipWithError("search not set up");
            return;
        }
        state.ResumeTiming();
        GridSearchJob job(s, m, threads);
        job.Run();
        pointIncrements += static_cast<double>(job.PointIncrements());
        models = s.nModel;
        benchmark::DoNotOptimize(s.globalBestchi2);
    }
    state.counters["point_increments_per_second"] =
        benchmark::Counter(pointIncrements, benchmark::Counter::kIsRate);
    state.counters["point_increments_per_second_per_thread"] =
        benchmark::Counter(pointIncrements / threads, benchmark::Counter::kIsRate);
    state.counters["models"] = static_cast<double>(models);
}

void BM_RecoverySearch(benchmark::State& state) {
    RunSearch(state, RecoveryEntries);
}
void BM_LargeGrid(benchmark::State& state) {
    RunSearch(state, LargeGridEntries);
}

int AllCores() {
    return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

BENCHMARK(BM_RecoverySearch)->Arg(1)->Arg(AllCores())->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LargeGrid)->Arg(1)->Arg(AllCores())->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace
} // namespace ostrel

BENCHMARK_MAIN();
