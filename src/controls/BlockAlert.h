#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/AlertView.h"

namespace mulan {

// Alerts that answer through a block: the block receives the pressed button's index (the cancel button is 0
// when there is one, the other buttons follow in the order of their titles). The block and the alert's earlier
// delegate are kept with the alert and released with it.
namespace AlertView {

using CompletionBlock = std::function<void(long buttonIndex)>;

// An alert without a delegate: its taps go to the block it is shown with, or nowhere. No cancel title: no cancel
// button.
std::shared_ptr<ui::AlertView> make(std::string title, std::string message,
                                    std::optional<std::string> cancelButtonTitle,
                                    const std::vector<std::string>& otherButtonTitles = {});

// With a block: remembers the alert's delegate (unless one is remembered already), answers the alert's taps
// itself and keeps the block, replacing an earlier one. With or without a block, shows the alert.
void showWithCompletionHandler(const std::shared_ptr<ui::AlertView>& alert, CompletionBlock completion);
// clickedButtonAtIndex: the answer to a tap: calls the kept block once with the index and gives the alert back
// its remembered delegate. Without a block nothing happens.
void alertView(ui::AlertView& alert, long clickedButtonAtIndex);

}  // namespace AlertView
}  // namespace mulan
