#pragma once

#include <memory>
#include <string>

#include "controls/CheckedWebView.h"
#include "screen/AbsViewController.h"

namespace mulan {

// The page that explains the invitation rewards: a missing or forbidden page shows "暂无结果" instead.
class InviteDescriptionController : public AbsViewController {
public:
    InviteDescriptionController() { setTitle("邀请说明"); }
    std::string className() const override { return "InviteDescriptionController"; }

    void viewDidLoad() override;

    std::shared_ptr<CheckedWebView> webView;
};

}  // namespace mulan
