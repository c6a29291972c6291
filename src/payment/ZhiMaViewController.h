#pragma once

#include <memory>
#include <string>

#include "payment/CreditView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "screen/AbsViewController.h"

namespace mulan {

// The result of the credit-score authorisation: the score dial, the verdict's tip, the rules page, and either the
// score's explanation or the way on to the employment certification. Opened with nothing set; reads the global
// authorisation once, when its view is built.
class ZhiMaViewController : public AbsViewController {
public:
    ZhiMaViewController() { setTitle("芝麻信用分数"); }
    std::string className() const override { return "ZhiMaViewController"; }

    // The dial's random source; none: one seeded from the system. Set before the view loads.
    CreditView::RandomSource randomSource;

    int grade = 0;
    std::shared_ptr<CreditView> cView;
    std::shared_ptr<ui::Label> tipLabel;
    std::shared_ptr<ui::Label> aboutTitleLabel;
    std::shared_ptr<ui::Label> aboutLabel;
    std::shared_ptr<ui::Button> rulesButton;
    std::shared_ptr<ui::Button> positionButton;
    std::shared_ptr<ui::ScrollView> currentScrollView;

    void viewDidLoad() override;
};

}  // namespace mulan
