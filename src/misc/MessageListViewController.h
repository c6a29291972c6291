#pragma once

#include <string>

#include "screen/AbsViewController.h"

namespace mulan {

// The message list.
class MessageListViewController : public AbsViewController {
public:
    MessageListViewController() { setTitle("消息"); }
    std::string className() const override { return "MessageListViewController"; }
};

}  // namespace mulan
