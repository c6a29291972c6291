/*
 * Keeps a flat list of observer entries, each pairing an owner pointer and a notification name
 * with a shared handler. Entries made through add() also hold a weak reference to the owner's
 * lifetime, while those from the raw-pointer addObserver stay until removeObserver is called.
 * post() first prunes entries whose owner has died, then delivers synchronously to a snapshot of
 * the matching handlers.
 */
#include "platform/base/NotificationCenter.h"

#include <algorithm>

#include "platform/Services.h"

namespace mulan::platform {

NotificationCenter& NotificationCenter::defaultCenter() { return Services::current().notifications(); }

void NotificationCenter::add(std::weak_ptr<const void> life, const void* owner, std::string name, Handler handler) {
    entries_.push_back({std::move(life), true, owner, std::move(name), std::make_shared<Handler>(std::move(handler))});
}

void NotificationCenter::addObserver(const void* owner, std::string name, Handler handler) {
    entries_.push_back({{}, false, owner, std::move(name), std::make_shared<Handler>(std::move(handler))});
}

void NotificationCenter::removeObserver(const void* owner) {
    // Removes the owner's entries under every name; adding the same owner and name twice gives two
    // entries, both delivered and both removed here.
    std::erase_if(entries_, [owner](const Entry& e) { return e.owner == owner; });
}

void NotificationCenter::removeObserver(const void* owner, const std::string& name) {
    std::erase_if(entries_, [&](const Entry& e) { return e.owner == owner && e.name == name; });
}

void NotificationCenter::post(const std::string& name, std::any object, nlohmann::json userInfo) {
    std::erase_if(entries_, [](const Entry& e) { return e.tracked && e.life.expired(); });
    // Handlers may add or remove observers while the notification is delivered: deliver to a snapshot, and skip
    // entries removed in the meantime.
    std::vector<std::pair<std::weak_ptr<Handler>, std::weak_ptr<const void>>> targets;
    std::vector<bool> tracked;
    for (const auto& entry : entries_) {
        if (entry.name != name) continue;
        targets.emplace_back(entry.handler, entry.life);
        tracked.push_back(entry.tracked);
    }
    const Notification note{name, std::move(object), std::move(userInfo)};
    for (std::size_t i = 0; i < targets.size(); ++i) {
        // A handler whose entry an earlier handler erased during this post no longer locks and is
        // skipped; entries added during delivery are not in the snapshot and wait for the next
        // post.
        auto handler = targets[i].first.lock();
        if (!handler) continue;
        // Holds a tracked owner alive for the length of the call, so it cannot be destroyed
        // mid-handler; an owner already gone is skipped.
        std::shared_ptr<const void> keepAlive;
        if (tracked[i]) {
            keepAlive = targets[i].second.lock();
            if (!keepAlive) continue;
        }
        (*handler)(note);
    }
}

std::size_t NotificationCenter::observerCount(const std::string& name) const {
    return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(), [&](const Entry& e) {
        // Being const, this cannot prune, so it counts untracked entries plus tracked ones whose
        // owner still lives.
        return e.name == name && (!e.tracked || !e.life.expired());
    }));
}

}  // namespace mulan::platform
