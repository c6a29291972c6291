#pragma once

#include <string>
#include <vector>

namespace mulan::platform {

// One quick action of the client's home-screen icon.
struct ShortcutItem {
    std::string type;
    std::string localizedTitle;
    std::string localizedSubtitle;
    std::string iconName;
};

// The home-screen quick actions the client offers. When the user picks one, the platform hands it to the
// application delegate.
class ShortcutService {
public:
    virtual ~ShortcutService() = default;
    static ShortcutService& shared();

    virtual void setShortcutItems(std::vector<ShortcutItem> items) = 0;
    virtual const std::vector<ShortcutItem>& shortcutItems() const = 0;
};

class SimulatedShortcutService : public ShortcutService {
public:
    static SimulatedShortcutService& installed();

    void setShortcutItems(std::vector<ShortcutItem> list) override {
        items = std::move(list);
        ++installations;
    }
    const std::vector<ShortcutItem>& shortcutItems() const override { return items; }

    std::vector<ShortcutItem> items;
    int installations = 0;
};

}  // namespace mulan::platform
