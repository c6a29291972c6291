#pragma once

#include <optional>
#include <string>

#include "screen/CommonWebViewController.h"

namespace mulan {

// The page that explains how fuel is paid for, from the service's web site. Opened with nothing set. A page the
// site answers with 404 or 403 shows "暂无结果" instead; a failed load shows the failure page, whose button loads
// the page again; a cancelled load shows nothing.
class FuelExplainViewController : public CommonWebViewController {
public:
    FuelExplainViewController() { setTitle("油费说明"); }
    std::string className() const override { return "FuelExplainViewController"; }

protected:
    WebPageSupport::Options pageOptions() const override { return {true, false, false}; }
    std::optional<std::string> initialTitle() const override { return std::string("油费说明"); }
    std::optional<std::string> firstPageAddress() const override {
        return webSiteAddress() + "/agreement/new/" + "OilDescription.html";
    }
};

}  // namespace mulan
