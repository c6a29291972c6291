#pragma once

#include <optional>
#include <string>

#include "rules/WebPageRules.h"
#include "screen/CommonWebViewController.h"

namespace mulan {

// One of the service's agreement and help documents, chosen by its type (an AgreementType) before the view loads;
// a value outside the table shows no title and no page. No bridge, no commands: links open in place.
class AgreementViewController : public CommonWebViewController {
public:
    AgreementViewController() = default;
    std::string className() const override { return "AgreementViewController"; }

    int type = 0;

    void viewDidLoad() override;

protected:
    WebPageSupport::Options pageOptions() const override { return {true, false, false}; }
    bool scalesPagesToFit() const override { return false; }
    std::optional<std::string> firstPageAddress() const override;
};

}  // namespace mulan
