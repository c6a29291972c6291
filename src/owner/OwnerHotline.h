#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/ui/Label.h"

namespace mulan::ownerhotline {

// The customer-service hotline of the configuration.
std::string number();
// "客服热线：" and the number in blue, 14 points, centred, as a label that calls `onTap` when tapped.
std::shared_ptr<ui::Label> makeLabel(const ui::Rect& frame, std::function<void()> onTap);
// Asks "拨打客服电话：…" with "取消" and "呼叫"; "呼叫" dials the hotline.
void askToCall();

}  // namespace mulan::ownerhotline
