#pragma once
// The ordered pipeline of a grid search's trials: trials are scored on the threads of the
// program's worker pool and, if the caller scores too, on the thread that waits for them, in
// whatever order they finish, and handed to that thread one by one in trial order.
//
// A thread claims the next chunk of consecutive trials and scores each into the slot of its trial
// (trial t goes to slot t % Window()). The thread that merges asks for the next trial's result
// (Obtain), waiting for it or scoring trials no thread has claimed yet, and gives its slot back
// once it has used it (Release); no thread claims a trial a window or more ahead of the merge, so
// a slot is never written while its result is still wanted. With one thread that is the caller,
// there are no workers and Obtain scores the trial itself.
//
// Stop raises the flag that a trial looks at once per increment (TrialSetup::stop): trials under
// way are abandoned, those not yet claimed are dropped, and every worker has returned when it
// does. Destroying the pipeline stops it.

#include "gridsearch/TrialScoring.h"
#include "gridsearch/WorkerPool.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace ostrel {

class TrialPipeline {
public:
    // Scores trial into result on the thread that calls it; throws TrialAbandoned once the stop is
    // raised (any other exception is the trial's result, rethrown by Obtain).
    using ScoreTrial = std::function<void(Integer trial, TrialResult& result)>;
    // Makes a slot's result ready for its first trial (memory it keeps from trial to trial).
    using PrepareResult = std::function<void(TrialResult& result)>;

    // Trials [first, end), on threads threads, the caller among them if callerScores. trialWork:
    // the point moves a trial makes about, which sets how many trials a thread claims at once.
    // Nothing is scored before Start.
    TrialPipeline(Integer first, Integer end, unsigned threads, bool callerScores, double trialWork);
    ~TrialPipeline();
    TrialPipeline(const TrialPipeline&) = delete;
    TrialPipeline& operator=(const TrialPipeline&) = delete;

    // The stop a trial looks at; point the trials' setup at it before Start.
    const std::atomic<bool>& StopFlag() const { return stop_; }

    // Prepares every slot and starts the workers.
    void Start(ScoreTrial score, const PrepareResult& prepare = {});

    // The result of trial, the next one after the last released, waiting for it until deadline:
    // nullptr when it is not ready by then. Rethrows what scoring it threw. The result stays valid
    // until Release(trial).
    const TrialResult* Obtain(Integer trial, std::chrono::steady_clock::time_point deadline);
    void Release(Integer trial);

    // Abandons the trials under way, drops the rest and waits for the workers.
    void Stop();

    // How far ahead of the merge a thread may score.
    Integer Window() const { return inline_ ? 1 : static_cast<Integer>(slots_.size()); }

private:
    struct Slot {
        TrialResult result;
        std::exception_ptr error;
        std::atomic<Integer> trial{-1}; // set once result holds that trial
    };

    void WorkerLoop();
    // Takes the next chunk of trials [first, last) for a thread to score, waiting while the window
    // is full if wait is set; false when there is none to take.
    bool Claim(Integer& first, Integer& last, bool wait);
    void ScoreChunk(Integer first, Integer last);
    Slot& SlotOf(Integer trial) { return slots_[static_cast<size_t>(trial % Window())]; }

    const Integer first_;
    const Integer end_;
    const unsigned threads_;
    const bool callerScores_;
    ScoreTrial score_;

    // One thread, the caller: Obtain scores the trial into inlineResult_.
    bool inline_ = false;
    TrialResult inlineResult_;

    std::vector<Slot> slots_;
    std::unique_ptr<WorkerPool::Crew> crew_;
    std::mutex mutex_;
    std::condition_variable resultReady_;
    std::condition_variable windowOpen_;
    Integer claimed_ = 0;            // next trial a thread takes
    Integer chunk_ = 1;              // trials a thread takes at once
    std::atomic<Integer> merged_{0}; // trials before this one have been released
    std::atomic<int> workersWaiting_{0};
    std::atomic<Integer> mergeWaitingFor_{-1}; // the trial the merge sleeps for
    bool stopWorkers_ = false;                 // under mutex_
    std::atomic<bool> stop_{false};            // the trials under way are abandoned
    // Point moves that make a chunk of about a millisecond.
    static constexpr double kChunkWork = 2.0e5;
};

} // namespace ostrel
