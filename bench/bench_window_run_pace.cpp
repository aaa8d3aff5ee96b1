// The forward run's pace in the window: Model > Run, then the event loop until the run is closed,
// through the window's run job and its 50 ms timer as the program runs them (the canvas is painted
// at every tick, offscreen). The model is the default one with a slip increment of 0.1, so that the
// run takes 1000 increments to its total of 100; the first argument is the display increment. A run
// goes at the pace of its increments whatever its display increment, so the rows of 2 and 1000
// should take about as long.
//
// The counter longest_wait_ms is the longest the event loop went without a turn while the run went
// on: how long a click or a keystroke may wait for the window, for a slice of the run or for a paint
// of the canvas. The second argument, when not 0, lays out that many beds of 999 points in place of
// the default ones (1200 beds: a model New Model lays out with a bed length of 1998) and runs 20
// increments of them; one increment of it takes some 30 ms, one paint of it some 160 ms.

#include "model/ModelState.h"
#include "model/Platform.h"
#include "ui/main/Window1.h"
#include "ui/shell/App.h"
#include "ui/shell/MenuBar1.h"
#include "ui/shell/StartUpState.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>

using namespace ostrel;

namespace {

constexpr double kSlipIncrement = 0.1;
constexpr Integer kLargeBedPoints = 999;
constexpr double kLargeModelSlip = 20 * kSlipIncrement;

// Beds of kLargeBedPoints points, 2 pixels apart, stacked a tenth of a pixel apart above the lowest
// default bed, so that their points meet the fault, its trishear zone and its hanging wall as the
// default beds' do.
void LayOutLargeModel(ModelState& m, Integer beds) {
    const Vertex start = m.beds(1, 1);
    m.GrowBedArrays(beds, kLargeBedPoints);
    for (Integer i = 1; i <= beds; ++i) {
        m.bed(i) = m.bed(1);
        m.bed(i).nVert = kLargeBedPoints;
        for (Integer k = 1; k <= kLargeBedPoints; ++k)
            m.beds(i, k) = {start.x + 2.0 * static_cast<double>(k - 1),
                            start.y - 0.1 * static_cast<double>(i)};
    }
    m.nbeds = m.nbedsStart = beds;
}

void BM_WindowRunPace(benchmark::State& state) {
    Window1& w = Window1::Instance();
    const auto display = static_cast<Integer>(state.range(0));
    const auto beds = static_cast<Integer>(state.range(1));
    // A zero-interval probe fires at every turn of the event loop.
    QElapsedTimer sinceTurn;
    double longestWaitMs = 0.0;
    QTimer probe;
    probe.setInterval(0);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        longestWaitMs = std::max(longestWaitMs, static_cast<double>(sinceTurn.nsecsElapsed()) / 1e6);
        sinceTurn.start();
    });
    for (auto _ : state) {
        state.PauseTiming();
        ResetToStartUp();
        GlobalModule.slipIncr(1) = kSlipIncrement;
        GlobalModule.i_display = display;
        if (beds > 0) {
            LayOutLargeModel(GlobalModule, beds);
            GlobalModule.Slip = kLargeModelSlip;
        }
        QCoreApplication::processEvents();
        state.ResumeTiming();

        sinceTurn.start();
        probe.start();
        MenuBar1::Instance().Choose(QStringLiteral("ModelRun"));
        while (w.RunGoing())
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        probe.stop();
    }
    state.counters["increments"] = static_cast<double>(w.forwardRun.Counter());
    state.counters["longest_wait_ms"] = longestWaitMs;
}
BENCHMARK(BM_WindowRunPace)
    ->Args({2, 0})
    ->Args({1000, 0})
    ->Args({1000, 1200})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    // The window is drawn offscreen unless a platform is named.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ScriptedPlatform seam;
    InstallPlatform(&seam);
    App::Instance().Event_Open();

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return EXIT_FAILURE;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return EXIT_SUCCESS;
}
