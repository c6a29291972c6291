/*
 * Two fixed web screens built on CommonWebViewController. Each sets its title in the constructor
 * and answers the base's two hooks: the page options and a first address under webSiteAddress().
 */
#pragma once

#include <optional>
#include <string>

#include "screen/CommonWebViewController.h"

namespace mulan {

// The coupon use rules.
class RuleViewController : public CommonWebViewController {
public:
    RuleViewController() { setTitle("使用规则"); }
    std::string className() const override { return "RuleViewController"; }

protected:
    // The same {true, false, false} is used by the inspection form below, so the two screens
    // differ only in title and address.
    WebPageSupport::Options pageOptions() const override { return {true, false, false}; }
    std::optional<std::string> firstPageAddress() const override {
        return webSiteAddress() + "/wap/html5/couponrule.html";
    }
};

// The car inspection form.
class CheckGuidelinesViewController : public CommonWebViewController {
public:
    CheckGuidelinesViewController() { setTitle("我要验车"); }
    std::string className() const override { return "CheckGuidelinesViewController"; }

protected:
    WebPageSupport::Options pageOptions() const override { return {true, false, false}; }
    // The address is built on each call, so it follows whatever webSiteAddress() returns at that
    // moment.
    std::optional<std::string> firstPageAddress() const override {
        return webSiteAddress() + "/agreement/new/checkCarForm.html";
    }
};

}  // namespace mulan
