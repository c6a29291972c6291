/*
 * Lets an alert answer its taps through a block. showWithCompletionHandler hangs a BlockHolder on
 * the alert as an associated object, makes it the alert's delegate and keeps the earlier delegate
 * weakly. The holder passes each tap to alertView, which runs the block and gives the alert back
 * its earlier delegate. The holder, and so the block, lives as long as the alert keeps it.
 */
#include "controls/BlockAlert.h"

namespace mulan::AlertView {

namespace {

// Kept with the alert: the block, the delegate the alert had before, and the delegate role itself.
struct BlockHolder : ui::AlertViewDelegate {
    CompletionBlock block;
    std::weak_ptr<ui::AlertViewDelegate> previous;
    void alertView(ui::AlertView& alert, long index) override { mulan::AlertView::alertView(alert, index); }
};

// Only this variable's address is used, as the key of the holder. Being file-local, no other code
// can store anything under it.
const char kHolderKey = 0;

std::shared_ptr<BlockHolder> holderOf(const ui::AlertView& alert) {
    return std::static_pointer_cast<BlockHolder>(alert.associatedObject(&kHolderKey));
}

}  // namespace

std::shared_ptr<ui::AlertView> make(std::string title, std::string message,
                                    std::optional<std::string> cancelButtonTitle,
                                    const std::vector<std::string>& otherButtonTitles) {
    return std::make_shared<ui::AlertView>(std::move(title), std::move(message), std::weak_ptr<ui::AlertViewDelegate>{},
                                           std::move(cancelButtonTitle), otherButtonTitles);
}

void showWithCompletionHandler(const std::shared_ptr<ui::AlertView>& alert, CompletionBlock completion) {
    if (!alert) return;
    if (completion) {
        auto holder = holderOf(*alert);
        if (!holder) {
            holder = std::make_shared<BlockHolder>();
            alert->setAssociatedObject(&kHolderKey, holder);
        }
        auto current = alert->delegate();
        // The holder itself is never remembered as the earlier delegate, so restoring cannot leave
        // the holder in charge. A remembered delegate that is still alive is kept across repeated
        // shows.
        if (holder->previous.expired() && current != holder) holder->previous = current;
        holder->block = std::move(completion);
        alert->setDelegate(holder);
    }
    alert->show();
}

void alertView(ui::AlertView& alert, long clickedButtonAtIndex) {
    auto holder = holderOf(alert);
    if (!holder || !holder->block) return;
    // Copied first, so the running block stays alive even if it replaces the kept one by showing
    // the alert again.
    auto block = holder->block;
    block(clickedButtonAtIndex);
    alert.setDelegate(holder->previous);
}

}  // namespace mulan::AlertView
