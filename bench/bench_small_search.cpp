// Wall time of the search users run most: one digitized bed of 400 points, 6 P/S values times 11
// trishear angles, displacements 1 to 500 in steps of 1, the tip fixed. Each search runs in a
// fresh process, as the first search after the program starts (which has prepared its workers, as
// the program does at its start), timed from the parameter form's entries to the best model
// installed, once with one worker and once with every core.
//
//   bench_small_search [runs]      runs of each (default 11), alternating; prints the medians
//   bench_small_search --once N    one search with N workers (0: every core); prints microseconds
//                                  in all and of the set-up, and the point increments

#include "gridsearch/GridSearchSetup.h"
#include "gridsearch/SearchJob.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

namespace ostrel {
namespace {

// The default model with its beds laid out at 400 points each, run forward to its total slip in
// increments of 1, with the bed at elevation 90 digitized as the only ad hoc bed.
ModelState FoldedModel() {
    ModelState m;
    DefaultsState defaults;
    m.SetDefaultValues(defaults, 600);
    m.BedPtSpacing = 2.5;
    for (Integer i = 1; i <= m.nbeds; ++i)
        m.bed(i).nVert = 400;
    m.nbedsOld = 0;
    m.Loadbeds(m.LeftEdge);
    return ForwardModelledTarget(m, 1.0, 4);
}

GridSearchEntries SmallSearch(const ModelState& m) {
    GridSearchEntries e;
    e.rampMin = e.rampMax = 30, e.rampStep = 1;
    e.PSmin = 1.0, e.PSmax = 2.0, e.PSstep = 0.2;
    e.TSAmin = 40, e.TSAmax = 90, e.TSAstep = 5;
    e.DisplMin = 1, e.DisplMax = 500, e.DisplStep = 1;
    const Vertex tip = m.xyf(m.nr + 1);
    e.Xmin = e.Xmax = (tip.x - m.OriginX) * m.scale;
    e.Ymin = e.Ymax = (m.OriginY - tip.y) * m.scale;
    e.XYstep = 1.0; // one unit: the region is its corner
    e.reverse = true;
    e.keyBedRow = 0;
    return e;
}

int Once(unsigned workers) {
    // As the program does when it starts.
    GridSearchJob::PrepareWorkers(workers);
    ModelState m = FoldedModel();
    const GridSearchEntries entries = SmallSearch(m);
    GridSearchState s;
    const auto start = std::chrono::steady_clock::now();
    if (!SetUpSearch(entries, s, m).isEmpty()) {
        std::fprintf(stderr, "search not set up\n");
        return 1;
    }
    GridSearchJob job(s, m, workers);
    const auto setUp = std::chrono::steady_clock::now();
    job.Run();
    const bool found = job.HasResultModel();
    if (found)
        job.ApplyResult(m);
    const auto end = std::chrono::steady_clock::now();
    if (s.nModel != 66 || !found) {
        std::fprintf(stderr, "unexpected search: %lld models\n", static_cast<long long>(s.nModel));
        return 1;
    }
    const auto micros = [](auto from, auto to) {
        return static_cast<long long>(
            std::chrono::duration_cast<std::chrono::microseconds>(to - from).count());
    };
    std::printf("%lld %lld %lld\n", micros(start, end), micros(start, setUp),
                static_cast<long long>(job.PointIncrements()));
    return 0;
}

// Runs this program with --once in a fresh process; the search's microseconds, or -1, and those of
// its set-up (the form's entries read and the job made, before the first trial).
double FreshRun(const std::string& self, unsigned workers, double& setUpMicros, long long& pointIncrements) {
    const std::string command = "'" + self + "' --once " + std::to_string(workers);
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return -1.0;
    long long micros = -1;
    long long setUp = -1;
    if (std::fscanf(pipe, "%lld %lld %lld", &micros, &setUp, &pointIncrements) != 3)
        micros = -1;
    setUpMicros = static_cast<double>(setUp);
    return pclose(pipe) == 0 ? static_cast<double>(micros) : -1.0;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 == 1 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

} // namespace
} // namespace ostrel

int main(int argc, char** argv) {
    using namespace ostrel;
    if (argc == 3 && std::string(argv[1]) == "--once")
        return Once(static_cast<unsigned>(std::atoi(argv[2])));
    const int runs = argc >= 2 ? std::max(1, std::atoi(argv[1])) : 11;
    const std::string self = "/proc/self/exe";
    char path[4096];
    const ssize_t len = readlink(self.c_str(), path, sizeof path - 1);
    if (len <= 0)
        return 1;
    path[len] = '\0';

    const unsigned all = std::max(1u, std::thread::hardware_concurrency());
    std::vector<double> one, every, setUpOne, setUpEvery;
    long long pointIncrements = 0;
    for (int r = 0; r < runs; ++r) {
        double setUpA = 0.0, setUpB = 0.0;
        const double a = FreshRun(path, 1, setUpA, pointIncrements);
        const double b = FreshRun(path, all, setUpB, pointIncrements);
        if (a < 0.0 || b < 0.0) {
            std::fprintf(stderr, "a search run failed\n");
            return 1;
        }
        one.push_back(a);
        every.push_back(b);
        setUpOne.push_back(setUpA);
        setUpEvery.push_back(setUpB);
    }
    const double t1 = Median(one) / 1000.0;
    const double tn = Median(every) / 1000.0;
    std::printf("small search, %lld point increments, fresh process, median of %d runs\n", pointIncrements,
                runs);
    std::printf("  1 worker:   %8.2f ms  (min %.2f)\n", t1,
                *std::min_element(one.begin(), one.end()) / 1000.0);
    std::printf("  %u workers: %8.2f ms  (min %.2f)\n", all, tn,
                *std::min_element(every.begin(), every.end()) / 1000.0);
    std::printf("  speed-up:   %8.2f x\n", t1 / tn);
    std::printf("  set-up:     %8.3f ms with 1 worker, %.3f ms with %u\n", Median(setUpOne) / 1000.0,
                Median(setUpEvery) / 1000.0, all);
    return 0;
}
