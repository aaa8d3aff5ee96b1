#pragma once
// Threads that score grid-search trials, started once and kept for the life of the program, so
// that a search does not pay for starting threads, and the memory each thread keeps for its trials
// (thread_local) stays warm from one search to the next.

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace ostrel {

class WorkerPool {
public:
    // The program's pool.
    static WorkerPool& Instance();

    // One task handed to several threads: Start runs task(0), ..., task(count - 1), each on its
    // own pool thread, and returns at once; Wait returns once every one of them has returned.
    class Crew {
    public:
        ~Crew() { Wait(); }
        void Wait();

    private:
        friend class WorkerPool;
        std::mutex mutex_;
        std::condition_variable done_;
        unsigned running_ = 0;
    };
    std::unique_ptr<Crew> Start(unsigned count, std::function<void(unsigned)> task);

    // Starts threads until the pool has count of them, so that the first search finds them ready
    // (starting a thread costs a few hundred microseconds on some machines). Each new thread runs
    // prepare once, then waits for work.
    void Prestart(unsigned count, std::function<void()> prepare = {});

    ~WorkerPool();

private:
    struct Thread;
    WorkerPool() = default;
    void Loop(Thread& t);
    // A new thread that runs prepare, then waits for work; mutex_ must be held.
    Thread& AddThread(std::function<void()> prepare);

    std::mutex mutex_;
    std::vector<std::unique_ptr<Thread>> threads_;
    bool closing_ = false;
};

} // namespace ostrel
