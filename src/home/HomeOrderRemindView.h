#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "controls/BlockButton.h"
#include "home/HomeOrderRemindContent.h"
#include "home/HomeOrderRemindModel.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

namespace mulan {

class HomeOrderRemindView;

// Told which button of the reminder card was pressed; every operation is optional.
class HomeOrderRemindViewDelegate {
public:
    virtual ~HomeOrderRemindViewDelegate() = default;
    virtual void HomeOrderRemindViewByBackNoticeBtnDidClick(HomeOrderRemindView&, const HomeOrderRemindModel&) {}
    virtual void HomeOrderRemindViewbyCarAddressBtnDidClick(HomeOrderRemindView&, const HomeOrderRemindModel&) {}
    virtual void HomeOrderRemindViewarJXbotMapBtnDidClick(HomeOrderRemindView&, const HomeOrderRemindModel&) {}
    virtual void HomeOrderRemindViewcontactOwnerBtnDidClick(HomeOrderRemindView&, const HomeOrderRemindModel&) {}
    virtual void HomeOrderRemindViewcontactCompanyBtnDidClick(HomeOrderRemindView&, const HomeOrderRemindModel&) {}
    virtual void HomeOrderRemindViewconfirmToTakeCarBtnDidClick(HomeOrderRemindView&, const HomeOrderRemindModel&) {}
    virtual void HomeOrderRemindViewreletCarBtnDidClick(HomeOrderRemindView&, const HomeOrderRemindModel&) {}
    virtual void HomeOrderRemindViewconfirmToBackCarBtnDidClick(HomeOrderRemindView&, const HomeOrderRemindModel&) {}
    virtual void HomeOrderRemindViewcarCheckBtnDidClick(HomeOrderRemindView&, const HomeOrderRemindModel&) {}
    virtual void HomeOrderRemindViewcontactRentBtnDidClick(HomeOrderRemindView&, const HomeOrderRemindModel&) {}
    virtual void HomeOrderRemindViewconfirmBackCarBtnDidClick(HomeOrderRemindView&, const HomeOrderRemindModel&) {}
};

// The modal card of the order that needs an action now, over the whole window: a title area (state, car,
// remaining time) and a bottom area with icon buttons, one wide button or the hand-over notes, chosen from the
// reminder (home::remindContent). Every button goes to the delegate; the card acts on nothing itself. Made for one
// reminder with create(), then show().
class HomeOrderRemindView : public ui::View {
public:
    static constexpr double kIconSize = 83;
    static constexpr double kWideWidth = 139.5, kWideHeight = 45.5;

    static std::shared_ptr<HomeOrderRemindView> create(HomeOrderRemindModel model);
    std::string className() const override { return "HomeOrderRemindView"; }

    HomeOrderRemindModel model;
    std::weak_ptr<HomeOrderRemindViewDelegate> delegate;
    home::RemindContent content;

    std::shared_ptr<ui::View> remindView;  // the white card
    std::shared_ptr<ui::ImageView> topImageView;
    std::shared_ptr<ui::ImageView> topBackgroundImg;  // the rectangle, when the card has one
    std::shared_ptr<ui::View> bottomView;
    std::shared_ptr<ui::Label> bottomTextLabel;
    std::shared_ptr<BlockButton> closeBtn;
    std::vector<std::pair<home::RemindButton, std::shared_ptr<BlockButton>>> buttons;  // in the rows' order
    std::vector<std::shared_ptr<ui::Label>> titleLabels;

    // The button of that kind, when the card shows it.
    std::shared_ptr<BlockButton> button(home::RemindButton kind) const;
    // Adds the card over the application's first window; nothing without a role (loginType).
    void show();
    void hidden();

private:
    explicit HomeOrderRemindView(HomeOrderRemindModel remind);
    void build();
    void setUpTopViewWithTitle(const std::vector<std::string>& titles);
    void setUpBottomViewWithTopButtons(const std::vector<home::RemindButton>& icons,
                                       const std::vector<home::RemindButton>& wide,
                                       const std::optional<std::string>& bottomText);
    std::shared_ptr<BlockButton> makeButton(home::RemindButton kind);
    void pressed(home::RemindButton kind);
};

}  // namespace mulan
