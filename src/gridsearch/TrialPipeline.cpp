#include "gridsearch/TrialPipeline.h"

#include <algorithm>
#include <utility>

namespace ostrel {

TrialPipeline::TrialPipeline(Integer first, Integer end, unsigned threads, bool callerScores,
                             double trialWork)
    : first_(first), end_(end), threads_(std::max(1u, threads)), callerScores_(callerScores) {
    const Integer trials = std::max<Integer>(0, end_ - first_);
    claimed_ = first_;
    merged_.store(first_);
    if (threads_ == 1 && callerScores_) {
        inline_ = true;
        return;
    }
    // A thread takes consecutive trials in chunks of about a millisecond's work, and keeps at most
    // a few chunks per thread ahead of the merge.
    chunk_ = static_cast<Integer>(std::clamp(kChunkWork / trialWork, 1.0, 64.0));
    chunk_ = std::max<Integer>(1, std::min(chunk_, trials / (4 * static_cast<Integer>(threads_))));
    // The window also lets the other threads go on while one scores a long trial.
    // It need not be longer than the search.
    slots_ = std::vector<Slot>(static_cast<size_t>(
        std::max<Integer>(1, std::min<Integer>(threads_ * std::max<Integer>(4 * chunk_, 32), trials))));
}

TrialPipeline::~TrialPipeline() {
    Stop();
}

void TrialPipeline::Start(ScoreTrial score, const PrepareResult& prepare) {
    score_ = std::move(score);
    if (prepare) {
        if (inline_)
            prepare(inlineResult_);
        for (Slot& slot : slots_)
            prepare(slot.result);
    }
    if (inline_)
        return;
    // A caller that scores trials too while it waits for one is one of the threads.
    const unsigned workers = callerScores_ ? threads_ - 1 : threads_;
    crew_ = WorkerPool::Instance().Start(workers, [this](unsigned) { WorkerLoop(); });
}

void TrialPipeline::Stop() {
    stop_.store(true);
    {
        std::lock_guard lock(mutex_);
        stopWorkers_ = true;
    }
    windowOpen_.notify_all();
    if (crew_)
        crew_->Wait();
    crew_.reset();
}

bool TrialPipeline::Claim(Integer& first, Integer& last, bool wait) {
    const Integer window = Window();
    std::unique_lock lock(mutex_);
    const auto open = [&] {
        return stopWorkers_ || claimed_ >= end_ || claimed_ + chunk_ <= merged_.load() + window;
    };
    if (!open()) {
        if (!wait)
            return false;
        ++workersWaiting_;
        windowOpen_.wait(lock, open);
        --workersWaiting_;
    }
    if (stopWorkers_ || claimed_ >= end_)
        return false;
    first = claimed_;
    last = std::min(claimed_ + chunk_, end_);
    claimed_ = last;
    return true;
}

void TrialPipeline::ScoreChunk(Integer first, Integer last) {
    for (Integer trial = first; trial < last; ++trial) {
        // Once the search has stopped, nothing waits for the rest of the chunk.
        if (stop_.load(std::memory_order_relaxed))
            return;
        Slot& slot = SlotOf(trial);
        try {
            score_(trial, slot.result);
            slot.error = nullptr;
        } catch (const TrialAbandoned&) {
            return;
        } catch (...) {
            slot.error = std::current_exception();
        }
        slot.trial.store(trial);
        if (mergeWaitingFor_.load() == trial) {
            std::lock_guard lock(mutex_);
            resultReady_.notify_all();
        }
    }
}

void TrialPipeline::WorkerLoop() {
    Integer first = 0;
    Integer last = 0;
    while (Claim(first, last, true))
        ScoreChunk(first, last);
}

const TrialResult* TrialPipeline::Obtain(Integer trial, std::chrono::steady_clock::time_point deadline) {
    if (inline_) {
        score_(trial, inlineResult_);
        return &inlineResult_;
    }
    Slot& slot = SlotOf(trial);
    // While the trial is not ready, a caller that scores takes trials that no thread has taken yet.
    Integer first = 0;
    Integer last = 0;
    while (callerScores_ && slot.trial.load() != trial && Claim(first, last, false))
        ScoreChunk(first, last);
    if (slot.trial.load() != trial) {
        // Sleep until the thread has finished the whole chunk that holds the trial, so that the
        // merge wakes once per chunk, not once per trial.
        const Integer chunkLast = std::min(first_ + ((trial - first_) / chunk_ + 1) * chunk_, end_) - 1;
        Slot& lastSlot = SlotOf(chunkLast);
        std::unique_lock lock(mutex_);
        mergeWaitingFor_.store(chunkLast);
        const bool ready = resultReady_.wait_until(
            lock, deadline, [&] { return slot.trial.load() == trial && lastSlot.trial.load() == chunkLast; });
        mergeWaitingFor_.store(-1);
        if (!ready && slot.trial.load() != trial)
            return nullptr;
    }
    if (slot.error)
        std::rethrow_exception(slot.error);
    return &slot.result;
}

void TrialPipeline::Release(Integer trial) {
    if (inline_)
        return;
    merged_.store(trial + 1);
    if (workersWaiting_.load() > 0) {
        std::lock_guard lock(mutex_);
        windowOpen_.notify_all();
    }
}

} // namespace ostrel
