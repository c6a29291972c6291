#pragma once

#include <functional>
#include <memory>

#include <nlohmann/json_fwd.hpp>

namespace mulan {

namespace ui {
class Window;
}

// What screens use of the application's delegate: the window, the flag of a social login under way and the
// callback told the chat-and-pay platform's payment result. The screen floor declares it and reaches the delegate
// only through it; the application's delegate (src/app) implements it and installs how it is made, so the first
// screen made in a run gets the same object the application later launches with.
class AppDelegateInterface {
public:
    virtual ~AppDelegateInterface() = default;

    // The client's own URL scheme, through which payment apps return.
    static constexpr const char* kURLScheme = "Tessaro";

    std::shared_ptr<ui::Window> window;
    bool isWechatLogin = false;                   // a social login of the chat-and-pay platform is under way
    std::function<void(int errorCode)> payBlock;  // told the chat-and-pay platform's payment result

    // Hands a payment to the chat-and-pay platform, from the server's answer with the prepared fields; nothing here.
    virtual void payWithWxPay(const nlohmann::json& answer) { (void)answer; }

    // The delegate of the installed platform services, made on first use by the installed maker (a plain
    // AppDelegateInterface where the application is not linked in, as in tests of single screens).
    static AppDelegateInterface& current();

    using Maker = std::function<std::shared_ptr<AppDelegateInterface>()>;
    // Process-wide; the application's delegate installs its maker before main() runs.
    static bool installMaker(Maker maker);
};

}  // namespace mulan
