/*
 * Runs submitted tasks on a fixed set of worker threads that share one mutex-guarded queue. push()
 * adds a task and wakes one worker. Each worker waits for a non-empty queue, takes the front task,
 * and runs it outside the lock. The pool is created on the first spawn_task call and lives until
 * the process exits.
 */
#include "core/task_pool.hpp"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/platform.hpp"

namespace orvane_manager::core {

namespace {

class TaskPool {
public:
    explicit TaskPool(unsigned workers) {
        // Workers capture `this`; the pool is never destroyed, so the pointer stays valid for
        // their whole life.
        for (unsigned i = 0; i < workers; ++i) threads_.emplace_back([this] { work(); });
    }

    void push(std::function<void()> task) {
        {
            std::lock_guard lock(mutex_);
            queue_.push_back(std::move(task));
        }
        // Notifies after the lock is released, so the woken worker does not block on it at once.
        ready_.notify_one();
    }

private:
    void work() {
        while (true) {
            std::function<void()> task;
            {
                std::unique_lock lock(mutex_);
                // The predicate guards against spurious wake-ups, and tasks are taken in push
                // order.
                ready_.wait(lock, [this] { return !queue_.empty(); });
                task = std::move(queue_.front());
                queue_.pop_front();
            }
            // Runs outside the lock so other workers can take tasks meanwhile. An exception
            // escaping a task leaves the thread function, which calls std::terminate and so
            // reaches the panic hook.
            task();
        }
    }

    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<std::function<void()>> queue_;
    std::vector<std::thread> threads_;
};

}  // namespace

void spawn_task(std::function<void()> task) {
    // Never destroyed: workers may still be busy when the process exits.
    static TaskPool* pool = new TaskPool(std::max(4u, platform::processor_count()));
    pool->push(std::move(task));
}

}  // namespace orvane_manager::core
