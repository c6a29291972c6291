#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/base/RunLoop.h"

namespace mulan::platform {

// A serial background queue: its tasks run one after another, in the order given, on a worker thread, never on the
// main loop. A queue may be dropped as soon as work is given to it: the work still runs. Work hands its result back
// with async(work, done), whose `done` runs later on the main loop.
//
// The worker threads belong to the installed platform services: when those go away, the task running then is
// finished, tasks not yet started are dropped, and every thread is joined. Create queues and give them work on the
// main thread.
class SerialQueue {
public:
    static std::shared_ptr<SerialQueue> create(std::string label);
    ~SerialQueue();
    SerialQueue(const SerialQueue&) = delete;
    SerialQueue& operator=(const SerialQueue&) = delete;

    const std::string& label() const;

    void async(Task task);
    // Runs `work` on the queue, then `done` with its result on the main run loop.
    template <class Result>
    void async(std::function<Result()> work, std::function<void(Result)> done) {
        RunLoop* loop = &RunLoop::main();
        async([loop, work = std::move(work), done = std::move(done)]() mutable {
            auto result = std::make_shared<Result>(work());
            loop->post([done = std::move(done), result] { done(std::move(*result)); });
        });
    }

    struct State;

private:
    explicit SerialQueue(std::shared_ptr<State> state) : state_(std::move(state)) {}
    std::shared_ptr<State> state_;
};

}  // namespace mulan::platform
