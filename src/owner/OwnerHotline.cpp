/*
 * Shows the configured customer-service hotline as a tappable label and asks before dialling it.
 * Each call to number re-reads the configuration.
 */
#include "owner/OwnerHotline.h"

#include "Services/AppHooks.h"
#include "controls/Style.h"
#include "platform/Services.h"
#include "platform/ui/GestureRecognizer.h"
#include "screen/AbsViewController.h"

namespace mulan::ownerhotline {

std::string number() { return platform::Services::current().config().string("hotline"); }

std::shared_ptr<ui::Label> makeLabel(const ui::Rect& frame, std::function<void()> onTap) {
    auto label = std::make_shared<ui::Label>(frame);
    label->setAttributedText({{"客服热线：", style::detailFont(), style::ink()},
                              {number(), style::detailFont(), style::brand()}});
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setUserInteractionEnabled(true);
    auto tap = std::make_shared<ui::TapGestureRecognizer>();
    // The callback is moved into the action; an empty std::function is tolerated, and the tap then
    // does nothing.
    tap->addAction([onTap = std::move(onTap)](ui::GestureRecognizer&) {
        if (onTap) onTap();
    });
    label->addGestureRecognizer(tap);
    return label;
}

void askToCall() {
    AppHooks::alert({"", "拨打客服电话：" + number(), "取消", {"呼叫"}}, [](int index) {
        // Only index 1 dials; any other answer, including the cancel button, does nothing.
        if (index == 1) AbsViewController::makingACall();
    });
}

}  // namespace mulan::ownerhotline
