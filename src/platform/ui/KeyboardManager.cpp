#include "platform/ui/KeyboardManager.h"

#include "platform/Services.h"

namespace mulan::ui {

KeyboardManager& KeyboardManager::shared() {
    return platform::Services::current().get<KeyboardManager>([] { return std::make_shared<KeyboardManager>(); });
}

}  // namespace mulan::ui
