/*
 * Holds the toolbox operations that are not inline: both dealString overloads forward to
 * text::dealString, the table helper builds its footer view here, and the verification-state name
 * is read from the shared singleton's user model.
 */
#include "screen/AbsViewControllerToolbox.h"

#include <nlohmann/json.hpp>

#include "Services/Singleton/JXSingleton.h"
#include "Utils/DealString.h"
#include "platform/ui/TableView.h"

namespace mulan {

std::string AbsViewControllerToolbox::dealString(const std::optional<std::string>& value) {
    return text::dealString(value);
}

nlohmann::json AbsViewControllerToolbox::dealString(const nlohmann::json& value) { return text::dealString(value); }

void AbsViewControllerToolbox::setExtraCellLineHidden(ui::TableView& tableView) {
    auto footer = std::make_shared<ui::View>();
    footer->setBackgroundColor(ui::Color::clear());
    tableView.setTableFooterView(std::move(footer));
}

std::string AbsViewControllerToolbox::getUserAuthenID() {
    const UserModel& user = JXSingleton::shareInstance().global.userModel;
    // Both states are read afresh on each call, so the name follows the current user model; when
    // both are authenticated, the combined name wins over either one alone.
    const bool renter = user.tenantState() == AuthState::Authenticated;
    const bool owner = user.carownerState() == AuthState::Authenticated;
    if (renter && owner) return "认证租客及车主";
    if (owner) return "认证车主";
    if (renter) return "认证租客";
    return "注册未认证用户";
}

}  // namespace mulan
