#include "platform/base/SerialQueue.h"

#include <algorithm>
#include <atomic>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/Services.h"

namespace mulan::platform {

namespace {

// The worker threads of one run of the platform services; joined when the services drop their facilities.
class Workers {
public:
    Workers() = default;
    ~Workers() {
        stopping_->store(true);
        std::vector<std::thread> threads;
        {
            std::lock_guard lock(mutex_);
            threads.swap(threads_);
        }
        for (auto& thread : threads) thread.join();
    }
    Workers(const Workers&) = delete;
    Workers& operator=(const Workers&) = delete;

    static Workers& shared() {
        return Services::current().get<Workers>([] { return std::make_shared<Workers>(); });
    }

    const std::shared_ptr<std::atomic<bool>>& stopping() const { return stopping_; }

    void start(std::function<void()> body) {
        std::lock_guard lock(mutex_);
        // Threads that have finished their work are joined here, so the list does not grow with every queue.
        for (auto it = finished_.begin(); it != finished_.end();) {
            auto thread = std::find_if(threads_.begin(), threads_.end(),
                                       [&](const std::thread& t) { return t.get_id() == *it; });
            if (thread != threads_.end()) {
                thread->join();
                threads_.erase(thread);
                it = finished_.erase(it);
            } else {
                ++it;
            }
        }
        threads_.emplace_back([this, body = std::move(body)] {
            body();
            std::lock_guard done(mutex_);
            finished_.push_back(std::this_thread::get_id());
        });
    }

private:
    std::mutex mutex_;
    std::vector<std::thread> threads_;
    std::vector<std::thread::id> finished_;
    std::shared_ptr<std::atomic<bool>> stopping_ = std::make_shared<std::atomic<bool>>(false);
};

}  // namespace

struct SerialQueue::State {
    std::string label;
    std::mutex mutex;
    std::deque<Task> tasks;
    bool draining = false;  // a worker is running this queue's tasks
};

std::shared_ptr<SerialQueue> SerialQueue::create(std::string label) {
    auto state = std::make_shared<State>();
    state->label = std::move(label);
    return std::shared_ptr<SerialQueue>(new SerialQueue(std::move(state)));
}

SerialQueue::~SerialQueue() = default;

const std::string& SerialQueue::label() const { return state_->label; }

void SerialQueue::async(Task task) {
    if (!task) return;
    {
        std::lock_guard lock(state_->mutex);
        state_->tasks.push_back(std::move(task));
        if (state_->draining) return;
        state_->draining = true;
    }
    Workers& workers = Workers::shared();
    // The worker keeps the queue's state alive until its tasks are done, so the queue itself may go at once.
    workers.start([state = state_, stopping = workers.stopping()] {
        for (;;) {
            Task next;
            {
                std::lock_guard lock(state->mutex);
                if (state->tasks.empty() || stopping->load()) {
                    state->tasks.clear();
                    state->draining = false;
                    break;
                }
                next = std::move(state->tasks.front());
                state->tasks.pop_front();
            }
            next();
        }
    });
}

}  // namespace mulan::platform
