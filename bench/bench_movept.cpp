// Speed of the point mover over the default model: one increment applied to every bed vertex and
// every strain-marker point. The points are moved as copies, so every iteration sees the same
// mix of footwall, hanging-wall and trishear-zone points. The argument is the number of increments
// run before measuring (0: the undeformed model; 25: half way through the default run).

#include "model/Kinematics.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

using namespace ostrel;

namespace {

void PrepareRun(ModelState& m, Kinematics& k) {
    for (Integer i = 1; i <= m.nr; ++i) {
        k.RampSin(i) = std::sin(m.ramp(i));
        k.RampCos(i) = std::cos(m.ramp(i));
    }
    k.TanAlpha = std::tan(m.Alpha);
    k.TS_coordTrans();
}

std::vector<Vertex> ModelPoints(const ModelState& m) {
    std::vector<Vertex> points;
    for (Integer i = 1; i <= m.nbeds; ++i)
        for (Integer k = 1; k <= m.bed(i).nVert; ++k)
            points.push_back(m.beds(i, k));
    for (Integer n = 1; n <= m.n_ellipse; ++n)
        for (Integer k = 1; k <= m.ptperEllps; ++k)
            points.push_back(m.ellipse(n, k));
    return points;
}

void BM_MovePt(benchmark::State& state) {
    ModelState m;
    DefaultsState styles;
    m.SetDefaultValues(styles, 600);
    Kinematics k(m);
    PrepareRun(m, k);
    for (int64_t inc = 0; inc < state.range(0); ++inc) {
        k.MoveFault();
        for (Integer i = 1; i <= m.nbeds; ++i)
            for (Integer v = 1; v <= m.bed(i).nVert; ++v)
                k.MovePt(m.beds(i, v).x, m.beds(i, v).y);
        for (Integer n = 1; n <= m.n_ellipse; ++n)
            for (Integer v = 1; v <= m.ptperEllps; ++v)
                k.MovePt(m.ellipse(n, v).x, m.ellipse(n, v).y);
    }
    const std::vector<Vertex> points = ModelPoints(m);

    for (auto _ : state) {
        double sum = 0.0;
        for (const Vertex& p : points) {
            double x = p.x;
            double y = p.y;
            k.MovePt(x, y);
            sum += x + y;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.counters["point_increments_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * static_cast<double>(points.size()),
                           benchmark::Counter::kIsRate);
    state.counters["points"] = static_cast<double>(points.size());
}

} // namespace

BENCHMARK(BM_MovePt)->Arg(0)->Arg(25);

BENCHMARK_MAIN();
