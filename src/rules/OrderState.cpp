/*
 * Maps an order's server state and facts to what the order screens show for a renter or an owner:
 * list labels and buttons, detail bar buttons, cancel titles and confirmation texts with their
 * event names, phone rules, countdowns and time windows. Most functions first read the state text
 * with stateCode and give nothing, an empty result or a fallback code when it is unreadable. Times
 * arrive as Beijing wall-clock text, become epoch seconds in beijingSeconds and are compared with
 * a now the caller passes. No state is kept between calls.
 */
#include "rules/OrderState.h"
#include "Utils/Money.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

namespace mulan::orderstate {

namespace {

constexpr double kOneDay = 86400;
constexpr double kTwentyDays = 20 * kOneDay;
constexpr double kOneHour = 3600;
// Beijing time is eight hours ahead of UTC, so this is subtracted to get epoch seconds.
constexpr long long kBeijingOffset = 8 * 3600;

constexpr const char* kCancelWholeOrder = "取消之后将无法恢复，您确定取消当前订单吗？";
constexpr const char* kInsuranceOnly = "保险费用在订单生效后即自动购买，因此无法退还。确定取消订单吗？";

// The leading whole number of a text as the phone reads one ("125", " 7s"); 0 when it starts with none.
long long leadingWhole(std::string_view text) {
    // Skips spaces and tabs, reads one sign, then reads digits until the first non-digit: " 7s"
    // gives 7, "-3" gives -3, and "abc" gives 0.
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    bool negative = false;
    // A lone sign with no digits gives 0.
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        // Once the value passes 10^12, further digits are ignored, which keeps it far from the
        // long long limit.
        if (value > 1'000'000'000'000LL) break;
        value = value * 10 + (text[i] - '0');
    }
    return negative ? -value : value;
}

// Seconds from now to a time; an unreadable time is already reached (0).
double secondsUntil(std::string_view time, double now) {
    auto at = beijingSeconds(time);
    // With 0, the windows tested with <= count as open, and the renewal gate, which needs more
    // than an hour, stays shut.
    return at ? *at - now : 0;
}

}  // namespace

std::string title(Action action) {
    switch (action) {
    case Action::AgainRentCar: return "再次租用";
    case Action::AgainChooseCar: return "重新选车";
    case Action::PayRent: return "支付租金";
    case Action::PayDeposit: return "支付押金";
    case Action::ConfirmTakeCar: return "确认取车";
    case Action::ConfirmBackCar: return "确认还车";
    case Action::ReletCar: return "续租";
    case Action::Comment: return "去评价";
    case Action::SearchHitch: return "查询违章记录";
    case Action::PayRelet: return "支付续租租金";
    case Action::Accept: return "接受";
    case Action::Refuse: return "拒绝";
    case Action::AcceptRelet: return "接受";
    case Action::RefuseRelet: return "拒绝";
    case Action::ContactService: return "客服推荐";
    }
    // Reached only for a value that is none of the enumerators; gives an empty title.
    return {};
}

std::optional<int> stateCode(std::string_view orderState) {
    // Accepts only an optional minus followed by digits, at most four characters in all: "", "-",
    // "+1" and " 1" are refused.
    std::size_t i = orderState.starts_with('-') ? 1 : 0;
    if (i == orderState.size() || orderState.size() > 4) return std::nullopt;
    for (std::size_t j = i; j < orderState.size(); ++j) {
        if (orderState[j] < '0' || orderState[j] > '9') return std::nullopt;
    }
    const int code = static_cast<int>(leadingWhole(orderState));
    // The range check relies on the codes being ordered from kRenewalAsked up to kCompleted.
    if (code < kRenewalAsked || code > kCompleted) return std::nullopt;
    return code;
}

// Any nonzero leading number counts as commented, "-1" included; "0", "" and non-numeric text do
// not.
bool hasCommented(std::string_view commentType) { return leadingWhole(commentType) != 0; }

std::optional<int> listTab(Role role, int state) {
    if (state < kRenewalAsked || state > kCompleted) return std::nullopt;
    if (state == kExpired || state == kCancelled) return 2;
    // A returned order sits in tab 1 for the renter but in tab 0 for the owner, whose in-progress
    // run ends at kReturned.
    const int lastInProgress = role == Role::Renter ? kInUse : kReturned;
    return state <= lastInProgress ? 0 : 1;
}

std::optional<ListEntry> listEntry(Role role, const OrderFacts& order, double now) {
    auto code = stateCode(order.orderState);
    if (!code) return std::nullopt;
    using enum Action;
    if (role == Role::Renter) {
        // The renter's list reads the renter's comment flag; the owner's branch reads
        // carCommentType.
        const bool commented = hasCommented(order.rentCommentType);
        switch (*code) {
        case kRenewalAsked: return ListEntry{" 续·待车主响应", {}};
        case kRenewalToPay: return ListEntry{"续·待支付租金", {PayRelet}};
        case kAwaitingOwner: return ListEntry{"待车主响应", {}};
        case kRentToPay: return ListEntry{"待支付租金", {PayRent}};
        case kDepositToPay: return ListEntry{"待支付押金", {PayDeposit}};
        case kAwaitingPickUp: return ListEntry{"待取车", {ConfirmTakeCar}};
        case kInUse:
            // ReletCar shows only while the renewal gate is open.
            if (renewalGateOpen(order.backCarTime, order.orderType, now)) return ListEntry{"用车中", {ConfirmBackCar, ReletCar}};
            return ListEntry{"用车中", {ConfirmBackCar}};
        case kReturned: return commented ? ListEntry{"已评价", {}} : ListEntry{"待评价", {Comment}};
        case kFinished: return commented ? ListEntry{"已评价", {AgainRentCar}} : ListEntry{"待评价", {Comment}};
        case kExpired: return ListEntry{"已过期", {AgainRentCar, AgainChooseCar}};
        case kCancelled: return ListEntry{"已取消", {AgainRentCar, AgainChooseCar}};
        // kCompleted and any other in-range code land here.
        default: return ListEntry{"已完成", {commented ? AgainRentCar : Comment, SearchHitch}};
        }
    }
    const bool commented = hasCommented(order.carCommentType);
    switch (*code) {
    case kRenewalAsked: return ListEntry{"续·待响应", {AcceptRelet, RefuseRelet}};
    case kRenewalToPay: return ListEntry{"续·待支付租金", {}};
    case kAwaitingOwner: return ListEntry{"待响应", {Accept, Refuse}};
    case kRentToPay: return ListEntry{"待支付租金", {}};
    case kDepositToPay: return ListEntry{"待支付押金", {}};
    case kAwaitingPickUp: return ListEntry{"待租客取车", {}};
    case kInUse: return ListEntry{"租客用车中", {}};
    case kReturned: return ListEntry{"待还车", {ConfirmBackCar}};
    case kFinished: return commented ? ListEntry{"已评价", {}} : ListEntry{"待评价", {Comment}};
    case kExpired: return ListEntry{"已过期", {}};
    case kCancelled: return ListEntry{"已取消", {}};
    // As for the renter, kCompleted and any unlisted in-range code land here, and SearchHitch is
    // always offered.
    default:
        if (commented) return ListEntry{"已完成", {SearchHitch}};
        return ListEntry{"已完成", {Comment, SearchHitch}};
    }
}

// Unlike listEntry, the detail bar gives the renter no buttons while waiting on the owner, and it
// offers ContactService for expired and cancelled orders.
std::vector<Action> detailBar(Role role, const OrderFacts& order, double now) {
    auto code = stateCode(order.orderState);
    if (!code) return {};
    using enum Action;
    if (role == Role::Renter) {
        switch (*code) {
        case kRenewalToPay: return {PayRelet};
        case kRentToPay: return {PayRent};
        case kDepositToPay: return {PayDeposit};
        case kAwaitingPickUp: return {ConfirmTakeCar};
        case kInUse:
            if (renewalGateOpen(order.backCarTime, order.orderType, now)) return {ConfirmBackCar, ReletCar};
            return {ConfirmBackCar};
        case kReturned:
            // Here an empty flag counts as not commented and offers Comment, unlike the finished
            // states below.
            if (hasCommented(order.rentCommentType)) return {};
            return {Comment};
        case kFinished:
        case kCompleted:
            // Once the owner confirmed the return, the renter's detail asks for a comment only on the flag "0" the
            // server writes while none was given: a missing flag offers nothing.
            if (order.rentCommentType != "0") return {};
            return {Comment};
        case kExpired:
        case kCancelled: return {ContactService};
        default: return {};
        }
    }
    switch (*code) {
    // The owner acts only where a response or a return confirmation is due, and comments once the
    // order is finished.
    case kRenewalAsked: return {AcceptRelet, RefuseRelet};
    case kAwaitingOwner: return {Accept, Refuse};
    case kReturned: return {ConfirmBackCar};
    case kFinished:
    case kCompleted:
        if (hasCommented(order.carCommentType)) return {};
        return {Comment};
    default: return {};
    }
}

std::optional<std::string> cancelTitle(Role role, std::string_view orderState) {
    auto code = stateCode(orderState);
    if (!code) return std::nullopt;
    // The owner may cancel a renewal only once it awaits payment; the renter may also cancel it
    // while it awaits the owner.
    if (*code == kRenewalToPay || (*code == kRenewalAsked && role == Role::Renter)) return "取消续租";
    // This range relies on code order: every code from kRentToPay to kAwaitingPickUp is
    // cancellable by either role.
    if ((*code >= kRentToPay && *code <= kAwaitingPickUp) || (*code == kAwaitingOwner && role == Role::Renter)) {
        return "取消订单";
    }
    return std::nullopt;
}

// Compares the raw text, so only exactly "-2" or "-1" match; "-02" does not.
bool cancelsRenewal(std::string_view orderState) { return orderState == "-2" || orderState == "-1"; }

std::optional<CancelConfirmation> cancelConfirmation(Role role, const OrderFacts& order, double now) {
    auto code = stateCode(order.orderState);
    // Gives no confirmation where cancelTitle allows no cancel, so the switches below see only
    // cancellable codes.
    if (!code || !cancelTitle(role, order.orderState)) return std::nullopt;
    // Measured to the pick-up time; an unreadable time counts as inside the window.
    const bool penalty = insidePenaltyWindow(order.byCarTime, now);
    if (role == Role::Renter) {
        switch (*code) {
        case kRenewalAsked:
        case kRenewalToPay: return CancelConfirmation{"", "确定取消续租吗？"};
        // The first text is an event name, empty for renewal cancels.
        case kAwaitingOwner: return CancelConfirmation{"CancelOrder_RentOrder_V3.1.0", kCancelWholeOrder};
        case kRentToPay: return CancelConfirmation{"CancelOrder_WaitPay_V3.1.0", kCancelWholeOrder};
        case kDepositToPay:
            return CancelConfirmation{"CancelOrder_hadPayBNpayent_V3.1.0",
                                      penalty ? "取消订单后，将扣取您首日租金的50%作为违约金，且保险费用无法退还。确定取消订单吗？"
                                              : kInsuranceOnly};
        // Any other cancellable renter code, such as kAwaitingPickUp, lands here.
        default:
            return CancelConfirmation{"CancleOrder_WaitGetCar_V3.1.0",
                                      penalty ? "取消订单将收取车辆当前日租金的50%作为违约金，且保险费用无法退还。确定取消订单吗？"
                                              : kInsuranceOnly};
        }
    }
    switch (*code) {
    case kRenewalToPay: return CancelConfirmation{"", "您确定取消租客的续租请求吗？"};
    case kRentToPay: return CancelConfirmation{"Owner_CancelOrder_WaitPay_V3.1.0", kCancelWholeOrder};
    // kDepositToPay, kAwaitingPickUp and any other cancellable owner code land here; both texts
    // tell the owner to repay the insurance, and inside the penalty window the text adds the rent
    // charge.
    default: {
        const std::string event =
            *code == kDepositToPay ? "Owner_CancelOrder_hadPayBNpayent_V3.1.0" : "Owner_CancleOrder_WaitGetCar_V3.1.0";
        // The insurance amount goes into the text as money::sentAmountText formats it.
        const std::string insurance = money::sentAmountText(order.insuranceMoney);
        if (penalty) {
            return CancelConfirmation{event, "取消订单将收取车辆当前日租金的50%作为违约金，且赔偿租客已支付的保险费用" +
                                                 insurance + "元。确定取消订单吗？"};
        }
        return CancelConfirmation{event, "取消订单后，您须赔偿租客已支付的保险费用" + insurance + "元。确定取消订单吗？"};
    }
    }
}

PhoneRule phoneRule(Role role, std::string_view orderState) {
    const auto code = stateCode(orderState);
    // is() is false when the state is unreadable, so such an order allows the call for both roles.
    auto is = [&](std::initializer_list<int> codes) { return code && std::ranges::find(codes, *code) != codes.end(); };
    if (role == Role::Renter) {
        if (is({0, 1, 7, 8})) {
            return {false, "您好,您暂时不可以联系车主,请在成功支付租金后再作联系!",
                    "OrderDetail_Tenant_CannotContactOwnerShow_V3.1.0"};
        }
        return {true, "", "OrderDetail_Tenant_ContactOwnerShow_V3.1.0"};
    }
    if (is({0, 1})) return {false, "您暂时不能联系租客!", "OrderDetail_Owner_CannotContactTenantShow_V3.1.0"};
    if (is({7, 8})) return {false, "订单已取消，电话不可拨打!", "OrderDetail_Owner_CannotContactTenantShow_V3.1.0"};
    return {true, "", "OrderDetail_Owner_ContactTenantShow_V3.1.0"};
}

bool showsWholePlate(std::string_view orderState) { return orderState == "3" || orderState == "4"; }

std::string listShownEvent(Role role, std::string_view orderState) {
    const auto code = stateCode(orderState).value_or(100);
    if (role == Role::Renter) {
        switch (code) {
        case kAwaitingOwner: return "RentOrderList_OwnerResponseWaiting";
        case kRentToPay: return "RentOrderList_PayRenttWaiting";
        case kDepositToPay: return "RentOrderList_PayDepositWaiting";
        case kAwaitingPickUp: return "RentOrderList_PickupWaiting";
        case kReturned: return "RentOrderList_ReturnCar";
        default: return "";
        }
    }
    switch (code) {
    case kAwaitingOwner: return "RentalOrderList_ResponseWaiting";
    case kRentToPay: return "RentalOrderList_PayRenttWaiting";
    case kDepositToPay: return "RentalOrderList_PayDepositWaiting";
    case kAwaitingPickUp: return "RentalOrderList_PickupWaiting";
    case kReturned: return "RentalOrderList_ReturnWaiting";
    case kFinished: return "RentalOrderList_Completed";
    default: return "";
    }
}

std::vector<std::string> detailBarShownEvents(Role role, std::string_view orderState) {
    const auto code = stateCode(orderState).value_or(100);
    if (role == Role::Renter) {
        switch (code) {
        case kRenewalToPay: return {"OrderDetail_Tenant_PayRentButtonShow_V3.1.0"};
        case kDepositToPay:
        // Deposit payment and awaiting pick-up share one event name.
        case kAwaitingPickUp: return {"OrderDetail_Tenant_PayDepositButtonShow_V3.1.0"};
        case kInUse: return {"OrderDetail_Tenant_PickupConfirmButtonShow_V3.1.0"};
        default: return {};
        }
    }
    switch (code) {
    case kRenewalAsked:
    case kAwaitingOwner:
        return {"OrderDetail_Owner_AgreementButtonShow_V3.1.0", "OrderDetail_Owner_RefuseButtonShow_V3.1.0"};
    case kReturned: return {"OrderDetail_Owner_PickupConfirmButtonShow_V3.1.0"};
    default: return {};
    }
}

bool depositWindowOpen(std::string_view byCarTime, bool monthly, double now) {
    // A daily order with pick-up 30 hours away gives 108000 s, which exceeds 86400, so the window
    // is shut; for a monthly order the window opens at 20 days.
    return secondsUntil(byCarTime, now) <= (monthly ? kTwentyDays : kOneDay);
}

std::string depositWindowTip(bool monthly) {
    return monthly ? "请在取车前20天内支付押金" : "请在取车前24小时内支付押金";
}

bool renewalGateOpen(std::string_view backCarTime, std::string_view orderType, double now) {
    // orderType "2" never renews; otherwise more than an hour must remain: 3601 s opens the gate,
    // 3600 s does not.
    return orderType != "2" && secondsUntil(backCarTime, now) > kOneHour;
}

bool insidePenaltyWindow(std::string_view byCarTime, double now) {
    // floor lets 86400.7 s still count as inside; a pick-up time already past is inside too.
    return std::floor(secondsUntil(byCarTime, now)) <= kOneDay;
}

Countdown listCountdown(Role role) {
    // Renters count down in states 1 and -1, owners in states 0 and -2.
    if (role == Role::Renter) return {{1, -1}, "待支付："};
    return {{0, -2}, "待响应："};
}

long long countdownSeconds(const Countdown& countdown, const OrderFacts& order) {
    const auto code = stateCode(order.orderState);
    if (!code || std::ranges::find(countdown.states, *code) == countdown.states.end()) return 0;
    // expirationTime is already a remaining count of seconds, read from its leading number and
    // never taken below 0; now plays no part.
    return std::max(0LL, leadingWhole(order.expirationTime));
}

std::string formatTime(long long seconds) {
    seconds = std::max(0LL, seconds);
    char text[32];
    // Minutes are not capped: 3725 s gives "62:05".
    std::snprintf(text, sizeof text, "%02lld:%02lld", seconds / 60, seconds % 60);
    return text;
}

std::optional<double> beijingSeconds(std::string_view text) {
    // "yyyy-MM-dd HH:mm:ss", digits where digits belong.
    static constexpr std::string_view kShape = "0000-00-00 00:00:00";
    // Requires exactly 19 characters, so a missing seconds part or trailing text is refused.
    if (text.size() != kShape.size()) return std::nullopt;
    for (std::size_t i = 0; i < kShape.size(); ++i) {
        const bool digit = text[i] >= '0' && text[i] <= '9';
        // Where the shape has '0' a digit is needed; everywhere else the same separator is needed.
        if (kShape[i] == '0' ? !digit : text[i] != kShape[i]) return std::nullopt;
    }
    auto number = [&](std::size_t from, std::size_t length) {
        // The shape check guarantees all digits, so leadingWhole reads each field whole.
        return static_cast<int>(leadingWhole(text.substr(from, length)));
    };
    const std::chrono::year_month_day day{std::chrono::year{number(0, 4)},
                                          std::chrono::month{static_cast<unsigned>(number(5, 2))},
                                          std::chrono::day{static_cast<unsigned>(number(8, 2))}};
    const int hour = number(11, 2), minute = number(14, 2), second = number(17, 2);
    // year_month_day::ok refuses days beyond the month's length, such as day 31 in a 30-day month.
    if (!day.ok() || hour > 23 || minute > 59 || second > 59) return std::nullopt;
    const long long days = std::chrono::sys_days{day}.time_since_epoch().count();
    // Eight o'clock on the epoch's first day gives 0.
    return static_cast<double>(days * 86400 + hour * 3600 + minute * 60 + second - kBeijingOffset);
}

}  // namespace mulan::orderstate
