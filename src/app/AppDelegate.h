#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace mulan {

namespace ui {
class Window;
}

// The application's delegate: one per run of the client (a facility of the installed platform services). Screens
// reach it through AbsViewController::appDelegate and read or set the values below.
class AppDelegate {
public:
    // The running client's delegate, made on first use.
    static AppDelegate& shared();

    std::shared_ptr<ui::Window> window;           // the application window
    std::optional<std::string> actionType;        // type of the last push message
    std::optional<std::string> paramId;           // its parameter (an order or car id…)
    bool isWechatLogin = false;                   // a social login of the chat-and-pay platform is under way
    std::function<void(int errorCode)> payBlock;  // told the chat-and-pay platform's payment result
};

}  // namespace mulan
