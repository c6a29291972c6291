#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

namespace mulan {

class ApiAnswer;

// A place for one request at a time where only the latest answer counts: a quote for the dates shown now, the cars
// of the region the map shows now, the car the detail screen shows now. Sending through the slot drops the answer
// of every request sent through it before.
//
//     quotes_.send(request, [&](NWAddOrder& quote) { quote.getMoneyRequestWithCarId(…); });
//
// Requests that belong with the latest one (the comments of the car just loaded, a further page of the list just
// refreshed) go out with sendAlongside: they are dropped only by a later send. Lists whose rules class sorts the
// answers use the tickets directly: next() for a new latest request, current() for one that goes with it,
// isCurrent() when its answer comes.
//
// Main loop only. A copy starts with the original's ticket but has its own state: answers of requests sent through
// the original are not dropped by the copy.
class RequestSlot {
public:
    using Ticket = std::uint64_t;

    RequestSlot() = default;
    RequestSlot(const RequestSlot& other) : latest_(std::make_shared<Ticket>(*other.latest_)) {}
    RequestSlot& operator=(const RequestSlot& other) {
        *latest_ = *other.latest_;
        return *this;
    }

    // Wraps the request's completion so that its answer is dropped once a later request is sent (or drop() is
    // called), then sends it by calling `operation(request, args…)` — the request class's operation that fills and
    // starts it.
    template <class Request, class Operation, class... Args>
    void send(const std::shared_ptr<Request>& request, Operation&& operation, Args&&... args) {
        request->completion = onlyWhileCurrent(next(), std::move(request->completion));
        std::invoke(std::forward<Operation>(operation), *request, std::forward<Args>(args)...);
    }
    // Like send, for a request that belongs with the latest one: it drops nothing, and its answer is dropped by the
    // same later send that drops the latest one's.
    template <class Request, class Operation, class... Args>
    void sendAlongside(const std::shared_ptr<Request>& request, Operation&& operation, Args&&... args) {
        request->completion = onlyWhileCurrent(current(), std::move(request->completion));
        std::invoke(std::forward<Operation>(operation), *request, std::forward<Args>(args)...);
    }
    // Drops the answers of every request sent so far.
    void drop() { next(); }

    // A new latest ticket: every earlier one stops being current.
    Ticket next() { return ++*latest_; }
    // The latest ticket (0 before the first).
    Ticket current() const { return *latest_; }
    bool isCurrent(Ticket ticket) const { return ticket == *latest_; }

private:
    using Completion = std::function<void(const ApiAnswer&)>;  // a request's completion (BaseNetwork.h)

    Completion onlyWhileCurrent(Ticket ticket, Completion completion) const {
        return [latest = std::weak_ptr<const Ticket>(latest_), ticket,
                completion = std::move(completion)](const ApiAnswer& answer) {
            const auto now = latest.lock();  // a slot that is gone has no current request
            if (now && *now == ticket && completion) completion(answer);
        };
    }

    std::shared_ptr<Ticket> latest_ = std::make_shared<Ticket>(0);
};

}  // namespace mulan
