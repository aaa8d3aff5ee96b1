// The forward run's pace in the window: Model > Run, then the event loop until the run is closed,
// through the window's run job and its 50 ms timer as the program runs them (the canvas is painted
// offscreen). The arguments are the display increment, the number of beds (0: the default model),
// whether Plot > Beds is on, the slip increment in thousandths, and whether animation frames are
// recorded (into a temporary folder); the total slip is the default 100. A run goes at the pace of
// its increments whatever its display increment, so rows that differ only there should take about
// as long.
//
// The large model is the one New Model lays out with 1200 beds of 999 points (a bed length of 1998,
// a spacing of 2), run in 100 increments of 1: one increment of it takes some 30 ms, one paint of
// it, beds drawn, some 150 ms. Painting should take a small share of its run: its row with the
// beds drawn within 1.5 times of the one with them off. A recorded run has a frame at its start, at
// each display increment and at its end, and others as its timer adds them while saving takes a
// small share of the run; the frames are drawn and written on worker threads beside the run (one of
// the large model, some 100 ms of a core). A recorded row should stay within about 1.5 times of the
// same row unrecorded where the machine has cores to spare: at display increment 1 the large
// model's 101 frames need some 10 s of drawing against a run of some 3 s. The counter frames is how
// many frames the last run saved.
//
// The counter longest_wait_ms is the longest the event loop went without a turn while the run went
// on: how long a click or a keystroke may wait for the window, for a slice of the run or for a paint
// of the canvas. bus_mean_ms and bus_longest_ms are how long a request posted to the window from
// another thread waited for its answer, one request after another, as the accessibility bus asks.

#include "model/ModelState.h"
#include "model/Platform.h"
#include "session/ModelDialogs.h"
#include "ui/main/PlotSwitchSync.h"
#include "ui/main/Window1.h"
#include "ui/shell/App.h"
#include "ui/shell/MenuBar1.h"
#include "ui/shell/StartUpState.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <thread>

using namespace ostrel;

namespace {

// New Model with this many beds, their tops evenly spread over those of the default beds.
void LayOutLargeModel(ModelState& m, Integer beds) {
    m.BedLength = 1998.0;
    m.BedPtSpacing = 2.0;
    NewModelForm form = NewModelOpen(m);
    const double highest = form.beds.front().top.toDouble();
    const double lowest = form.beds.back().top.toDouble();
    const QString dip = form.beds.front().dip;
    form.beds.clear();
    for (Integer i = 1; i <= beds; ++i) {
        const double top =
            highest + (lowest - highest) * static_cast<double>(i - 1) / static_cast<double>(beds - 1);
        form.beds.push_back({true, QString::number(i), QString::number(top, 'g', 10), dip});
    }
    if (NewModelOK(m, DefaultsModule, form) != FaultOutcome::Typed)
        std::abort();
}

void BM_WindowRunPace(benchmark::State& state) {
    Window1& w = Window1::Instance();
    const auto display = static_cast<Integer>(state.range(0));
    const auto beds = static_cast<Integer>(state.range(1));
    const bool bedsDrawn = state.range(2) != 0;
    const double slipIncrement = static_cast<double>(state.range(3)) / 1000.0;
    const bool recorded = state.range(4) != 0;
    QTemporaryDir frames;
    if (recorded && !frames.isValid())
        std::abort();
    // A zero-interval probe fires at every turn of the event loop.
    QElapsedTimer sinceTurn;
    double longestWaitMs = 0.0;
    QTimer probe;
    probe.setInterval(0);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        longestWaitMs = std::max(longestWaitMs, static_cast<double>(sinceTurn.nsecsElapsed()) / 1e6);
        sinceTurn.start();
    });
    double busLongestMs = 0.0;
    double busTotalMs = 0.0;
    int busRequests = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ResetToStartUp();
        if (beds > 0)
            LayOutLargeModel(GlobalModule, beds);
        GlobalModule.slipIncr(1) = slipIncrement;
        GlobalModule.i_display = display;
        SetPlotSwitch(&PlotSwitches::PlotBeds, bedsDrawn);
        GlobalModule.SvAnimation = recorded;
        if (recorded)
            w.StartAnimationFrames(frames.path());
        QCoreApplication::processEvents();
        state.ResumeTiming();

        sinceTurn.start();
        probe.start();
        // The bus: a request posted from a thread of its own, each once the last was answered.
        std::atomic<bool> running{true};
        std::atomic<bool> done{false};
        std::atomic<int> requests{0};
        std::atomic<long long> totalNs{0};
        std::atomic<long long> longestNs{0};
        std::thread bus([&] {
            while (running) {
                QSemaphore answer;
                QElapsedTimer waited;
                waited.start();
                QMetaObject::invokeMethod(
                    qApp, [&answer] { answer.release(); }, Qt::QueuedConnection);
                answer.acquire();
                const long long ns = waited.nsecsElapsed();
                totalNs += ns;
                longestNs = std::max(longestNs.load(), ns);
                ++requests;
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            done = true;
        });
        MenuBar1::Instance().Choose(QStringLiteral("ModelRun"));
        while (w.RunGoing())
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        probe.stop();
        state.PauseTiming();
        running = false;
        while (!done) // its last request is answered by the loop
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        bus.join();
        state.ResumeTiming();
        busLongestMs = std::max(busLongestMs, static_cast<double>(longestNs.load()) / 1e6);
        busTotalMs += static_cast<double>(totalNs.load()) / 1e6;
        busRequests += requests.load();
    }
    state.counters["increments"] = static_cast<double>(w.forwardRun.Counter());
    state.counters["frames"] = static_cast<double>(recorded ? w.View().frameNo : 0);
    state.counters["longest_wait_ms"] = longestWaitMs;
    state.counters["bus_mean_ms"] = busRequests > 0 ? busTotalMs / busRequests : 0.0;
    state.counters["bus_longest_ms"] = busLongestMs;
}
BENCHMARK(BM_WindowRunPace)
    ->ArgNames({"display", "beds", "drawn", "incr_milli", "recorded"})
    ->Args({2, 0, 1, 100, 0})
    ->Args({1000, 0, 1, 100, 0})
    ->Args({2, 0, 1, 1, 0})
    ->Args({1000, 0, 1, 1, 0})
    ->Args({2, 1200, 1, 1000, 0})
    ->Args({1000, 1200, 1, 1000, 0})
    ->Args({1000, 1200, 0, 1000, 0})
    ->Args({1000, 1200, 1, 1000, 1})
    ->Args({1, 1200, 1, 1000, 0})
    ->Args({1, 1200, 1, 1000, 1})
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
