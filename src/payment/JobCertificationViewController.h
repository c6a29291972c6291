#pragma once

#include <optional>
#include <string>

#include "Services/Singleton/JXSingleton.h"
#include "payment/CreditRules.h"
#include "screen/CommonWebViewController.h"

namespace mulan {

// The employment certification page of the service's web site for the current user. The certification happens
// on the page; the client learns its state from the server elsewhere.
class JobCertificationViewController : public CommonWebViewController {
public:
    JobCertificationViewController() { setTitle("在职认证"); }
    std::string className() const override { return "JobCertificationViewController"; }

protected:
    WebPageSupport::Options pageOptions() const override { return {true, false, false}; }
    std::optional<std::string> initialTitle() const override { return std::string("在职认证"); }
    std::optional<std::string> firstPageAddress() const override {
        return credit::jobPageAddress(JXSingleton::shareInstance().global.userModel.id.value_or(""));
    }
};

}  // namespace mulan
