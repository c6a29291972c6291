#pragma once

#include <memory>
#include <string>

#include "home/HomeOrderRemindModel.h"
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

// The reminder card of the order that needs an action now, for one reminder. It keeps its record and delegate;
// the card's drawing and buttons are not built yet, so show() adds nothing to the screen.
class HomeOrderRemindView : public ui::View {
public:
    explicit HomeOrderRemindView(HomeOrderRemindModel model);
    std::string className() const override { return "HomeOrderRemindView"; }

    HomeOrderRemindModel model;
    std::weak_ptr<HomeOrderRemindViewDelegate> delegate;

    void show();
    void hidden();
};

}  // namespace mulan
