#pragma once

#include <string>

#include "screen/CommonWebViewController.h"

namespace mulan {

// An in-app web page of the service: the caller sets urlStr and titleStr (the title until the page has one).
class WebViewController : public CommonWebViewController {
public:
    WebViewController() = default;
    std::string className() const override { return "WebViewController"; }
};

}  // namespace mulan
