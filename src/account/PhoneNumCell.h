#pragma once

#include <functional>
#include <memory>

#include "account/AccountModel.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"

namespace mulan {

// A row of the saved-account drop-down of the login screen: the head picture, the phone and a delete button, with
// its own bottom line. The row is as wide as the list.
class PhoneNumCell : public ui::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "phoneList";
    static constexpr double kRowHeight = 40;
    static constexpr const char* kHeadPlaceholder = "login_head_portrait";

    explicit PhoneNumCell(const std::string& reuseIdentifier = kReuseIdentifier);
    std::string className() const override { return "PhoneNumCell"; }

    AccountModel accountModel;
    std::function<void(const AccountModel&)> phoneDeleteBlock;
    std::shared_ptr<ui::ImageView> headView;
    std::shared_ptr<ui::Label> phoneNum;
    std::shared_ptr<ui::Button> deleteBtn;

    // Shows the account: the client's own picture for a head picture beginning with "default_head", else the
    // picture at the web host, over the placeholder.
    void setAccountModel(const AccountModel& model);
    // The delete button's action.
    void phonedeleteClick();

    void layoutSubviews() override;

private:
    std::shared_ptr<ui::View> line_;
};

}  // namespace mulan
