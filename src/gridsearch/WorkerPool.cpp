#include "gridsearch/WorkerPool.h"

#include <thread>

namespace ostrel {

struct WorkerPool::Thread {
    std::condition_variable wake;
    std::function<void()> prepare; // run once when the thread starts
    std::function<void(unsigned)> task; // shared by the crew; empty while the thread is idle
    unsigned index = 0;
    Crew* crew = nullptr;
    std::thread thread;
};

WorkerPool& WorkerPool::Instance() {
    static WorkerPool pool;
    return pool;
}

WorkerPool::~WorkerPool() {
    {
        std::lock_guard lock(mutex_);
        closing_ = true;
        for (auto& t : threads_)
            t->wake.notify_one();
    }
    for (auto& t : threads_)
        t->thread.join();
}

std::unique_ptr<WorkerPool::Crew> WorkerPool::Start(unsigned count, std::function<void(unsigned)> task) {
    auto crew = std::make_unique<Crew>();
    crew->running_ = count;
    std::lock_guard lock(mutex_);
    unsigned next = 0;
    const auto assign = [&](Thread& t) {
        t.task = task;
        t.index = next++;
        t.crew = crew.get();
        t.wake.notify_one();
    };
    // Idle threads first; a pool that has too few (another search still runs) grows.
    for (auto& t : threads_) {
        if (next == count)
            break;
        if (t->crew == nullptr)
            assign(*t);
    }
    while (next < count)
        assign(AddThread({}));
    return crew;
}

void WorkerPool::Prestart(unsigned count, std::function<void()> prepare) {
    std::lock_guard lock(mutex_);
    while (threads_.size() < count)
        AddThread(prepare);
}

WorkerPool::Thread& WorkerPool::AddThread(std::function<void()> prepare) {
    threads_.push_back(std::make_unique<Thread>());
    Thread& t = *threads_.back();
    t.prepare = std::move(prepare);
    // The thread reads its work only under mutex_, which the caller holds.
    t.thread = std::thread(&WorkerPool::Loop, this, std::ref(t));
    return t;
}

void WorkerPool::Loop(Thread& t) {
    if (t.prepare)
        t.prepare();
    std::unique_lock lock(mutex_);
    for (;;) {
        t.wake.wait(lock, [&] { return closing_ || t.crew != nullptr; });
        if (t.crew == nullptr)
            return;
        const std::function<void(unsigned)> task = std::move(t.task);
        const unsigned index = t.index;
        Crew* crew = t.crew;
        lock.unlock();
        task(index);
        // Idle again before the crew hears of it, so that the next search finds this thread free.
        lock.lock();
        t.crew = nullptr;
        std::lock_guard crewLock(crew->mutex_);
        if (--crew->running_ == 0)
            crew->done_.notify_all();
    }
}

void WorkerPool::Crew::Wait() {
    std::unique_lock lock(mutex_);
    done_.wait(lock, [&] { return running_ == 0; });
}

} // namespace ostrel
