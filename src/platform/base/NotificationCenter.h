#pragma once

#include <any>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace mulan::platform {

struct Notification {
    std::string name;
    std::any object;              // optional sender-defined object (a city name, a record…)
    nlohmann::json userInfo;      // null or an object
};

// Named notifications delivered synchronously to every observer alive at the time of posting.
// An observer belongs to an owner: it is dropped when the owner is destroyed or removeObserver(owner) is called.
class NotificationCenter {
public:
    using Handler = std::function<void(const Notification&)>;

    static NotificationCenter& defaultCenter();

    template <class Owner>
    void addObserver(const std::shared_ptr<Owner>& owner, std::string name, Handler handler) {
        add(std::weak_ptr<const void>(std::static_pointer_cast<const void>(owner)), owner.get(), std::move(name),
            std::move(handler));
    }
    // For owners that remove themselves explicitly (no shared_ptr at hand): they must call removeObserver.
    void addObserver(const void* owner, std::string name, Handler handler);

    void removeObserver(const void* owner);
    void removeObserver(const void* owner, const std::string& name);

    void post(const std::string& name, std::any object = {}, nlohmann::json userInfo = nullptr);
    std::size_t observerCount(const std::string& name) const;

private:
    struct Entry {
        std::weak_ptr<const void> life;
        bool tracked = false;
        const void* owner = nullptr;
        std::string name;
        std::shared_ptr<Handler> handler;
    };
    void add(std::weak_ptr<const void> life, const void* owner, std::string name, Handler handler);
    std::vector<Entry> entries_;
};

}  // namespace mulan::platform
