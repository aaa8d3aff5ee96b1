#pragma once
// A grid search as a job that the program steps on its user-interface thread.
//
// The job works on a copy of what a search moves, taken when it starts: the model's fields (fault,
// trishear and slip values, the bed table) and its beds, never the strain markers, particle paths or
// other point sets, and it never changes the program's model. Trials are scored (TrialPipeline) on
// the threads of the program's worker pool and, while it waits for a trial, on the thread that calls Step,
// each with its own scorer kept from search to search, and merged one by one in the order of the search loops
// on the thread that calls Step, so every result (the counters, nModel, the best model, the column-statistics
// rows) is what a search that scored its trials one after the other gives. A stop request (search.suspInv,
// set by Suspend) is seen between two trials; trials scored ahead of the stop are dropped, and those under
// way on the workers are abandoned within an increment.
//
// At the end of the loops the final pass applies the best model to the copy: the best parameters,
// every bed restored to the best increment and refitted, the fault put back to the restored tip.
// It runs on a worker thread, so that the thread that calls Step is never held longer than its
// budget. The program installs that model (InstallSearchResult with Result, ApplyResult, or
// TakeResultModel) when Step has returned false. A search that scored no trial, or found no fit,
// leaves no model to install.

#include "gridsearch/SearchLoops.h"
#include "gridsearch/TrialPipeline.h"
#include "gridsearch/TrialScoring.h"
#include "gridsearch/WorkerPool.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>

namespace ostrel {

class GridSearchJob {
public:
    // Whether the thread that calls Step scores trials too. Scores: it scores trials while it waits
    // for one, as one of the threads; with one thread it scores them all. MergesOnly: every trial is
    // scored on a worker and the calling thread only merges, so a long trial never holds it (the
    // program's user-interface thread).
    enum class Caller { Scores, MergesOnly };

    // search: the search state (Grid_Search in the program), set up by the parameter form or the
    // resume reader; the job updates its counters, counts and best values as it merges trials.
    // model: the model to search on; the job copies what the search moves and keeps a reference to
    // the model for ResultModel and TakeResultModel, which take its point sets from it. threads:
    // the threads that score trials, the one that calls Step among them when caller is Scores; 0
    // takes every core. Throws std::invalid_argument for a search that cannot run (no key bed, a
    // slip increment of 0, more than one fault segment, more trial models than an Integer holds),
    // its text the reason in the user's words, to follow "The grid search cannot start: ".
    GridSearchJob(GridSearchState& search, const ModelState& model, unsigned threads = 0,
                  Caller caller = Caller::Scores);
    ~GridSearchJob();
    GridSearchJob(const GridSearchJob&) = delete;
    GridSearchJob& operator=(const GridSearchJob&) = delete;

    // Merges up to maxTrials trials, or as many as are ready within about budget, then returns.
    // Once the loops have ended it starts the final pass and waits for it within the budget; once
    // that has ended it sets search.suspInv and returns false.
    bool Step(Integer maxTrials = kDefaultBatch,
              std::chrono::steady_clock::duration budget = std::chrono::milliseconds(10));
    // Runs the job to its end, the calling thread waiting for it.
    void Run();
    // The Suspend button: the search stops before its next trial, and the final pass applies the
    // best model found so far. Pressed again, or during the final pass, it changes nothing: the pass
    // runs to its end and leaves the model to install.
    void RequestSuspend();
    // Stops the search at once as Suspend does (the counters hold the pass the stop met), but
    // without the final pass: the trials and the final pass under way are abandoned, no model is
    // left to install, and every worker has finished when it returns. For a program that is ending.
    void Cancel();

    bool Finished() const { return phase_ == Phase::Done; }
    // Whether the search found a best restoration to install.
    bool HasResultModel() const { return result_.has_value(); }
    // The search's copy after the final pass: the fields and beds it restored (no point sets).
    const ModelState& Result() const { return *result_; }
    // Installs it in model (the model the search ran on): its beds and the fields the search finds
    // and restores (CopySearchFields), leaving every other field and the point sets as they are.
    // Costs no more than the beds, however large the model.
    void ApplyResult(ModelState& model) const;
    // The whole model with the best restoration applied: the model given at the start with
    // ApplyResult applied to a copy of it. That model must still exist.
    const ModelState& ResultModel() const;
    ModelState TakeResultModel();

    // Trials merged, and the point moves they made (key-bed points times increments).
    Integer TrialsScored() const { return trialsScored_; }
    Integer PointIncrements() const { return pointIncrements_; }
    unsigned Threads() const { return threads_; }
    // The fault ramp and the slip increment the search restores with, which its interim file keeps
    // (the ramp only for a search along a line).
    double Ramp1() const { return ramp1_; }
    double SlipIncr1() const { return slipIncr1_; }

    static constexpr Integer kDefaultBatch = 1 << 30;

    // Starts the threads of a search on threads workers (0: every core) and gives each, and the
    // calling thread, the memory its trials use, so that the first search after the program starts
    // pays for neither. The program calls it when it starts.
    static void PrepareWorkers(unsigned threads = 0);

private:
    enum class Phase { Loops, Apply, Done };

    // The loops' part of Step.
    void MergeTrials(Integer maxTrials, std::chrono::steady_clock::time_point deadline);
    void EndLoops();
    // Abandons the trials under way and waits for the workers.
    void StopWorkers();
    void StartFinalPass();
    // Whether the final pass has ended, waiting for it until deadline; rethrows what it threw.
    bool FinalPassEnded(std::chrono::steady_clock::time_point deadline);
    void Merge(const LoopCounters& c, const TrialResult& r);
    void EnterPosition(const LoopCounters& c);
    void EnterPS(const LoopCounters& c);
    void WriteColumnRows();
    void ApplyBestModel();

    GridSearchState& s_;
    const ModelState* source_;
    ModelState model_; // the search's copy of its fields and beds: loop values, then the final pass
    Kinematics kin_;
    SearchLoops loops_;
    bool keepChi_ = false;
    bool recordAngles_ = false;
    Integer nVert_ = 0;
    unsigned threads_ = 1;
    Caller caller_ = Caller::Scores;
    Phase phase_ = Phase::Loops;
    double ramp1_ = 0.0;
    double slipIncr1_ = 0.0;

    Integer next_ = 0; // next trial to merge
    std::optional<LoopCounters> previous_;
    Integer trialsScored_ = 0;
    Integer pointIncrements_ = 0;
    Array1<Integer> recordedAngle_;
    Array1<std::uint8_t> angleRecorded_;
    std::optional<ModelState> result_;        // the search's copy after the final pass
    mutable std::optional<ModelState> whole_; // ResultModel

    // What every trial starts from, and the number that tells a thread's scorer which search it
    // last scored for.
    std::unique_ptr<TrialSetup> setup_;
    std::uint64_t searchId_ = 0;

    // The trials, scored on the workers (and the calling thread) and merged in order; none for a
    // search without trials.
    std::unique_ptr<TrialPipeline> trials_;
    std::atomic<bool> cancelled_{false}; // the final pass is abandoned

    // The final pass on its worker thread; last, so that it is waited for before the rest goes.
    bool finalStarted_ = false;
    std::optional<double> finalRange_; // increments past the best; none when there is no model to apply
    std::mutex mutex_;
    std::condition_variable finalEnded_;
    bool finalDone_ = false; // under mutex_
    std::exception_ptr finalError_;
    std::unique_ptr<WorkerPool::Crew> finalCrew_;
};

// The end of a search in the program's model, once Step has returned false: the best restoration
// when the job has one (InstallSearchResult); otherwise what the set-up changed is put back
// (search.modelBefore), so that a search that restored nothing, or stopped before it found a model
// to install, leaves the model as it was. Whether the restoration was installed.
bool InstallSearchOutcome(const GridSearchJob& job, GridSearchState& search, ModelState& program);

} // namespace ostrel
