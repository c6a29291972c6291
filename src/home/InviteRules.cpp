/*
 * Text rules of the invite screen. stateText turns a state string into its label with a strict
 * whole-number parse. linkedText joins the share text and the link, and initialLink appends the
 * download-page path to a site address.
 */
#include "home/InviteRules.h"

#include <array>
#include <charconv>

namespace mulan::invite {

std::string stateText(const std::optional<std::string>& state) {
    static constexpr std::array<const char*, 4> kStates{"已注册", "已认证租客", "已认证车主", "已认证租客和车主"};
    if (!state || state->empty()) return kStates[0];
    unsigned number = 0;
    const char* end = state->data() + state->size();
    // from_chars must take the whole string, so inputs like "1 ", "+1" or "-1" fall back to index
    // 0, just as "7" does.
    const auto [stop, error] = std::from_chars(state->data(), end, number);
    if (error != std::errc() || stop != end || number >= kStates.size()) return kStates[0];
    return kStates[number];
}

std::string linkedText(const std::string& content, const std::string& link) { return content + " 注册链接：" + link; }

std::string initialLink(const std::string& siteAddress) { return siteAddress + "/app/d.html?"; }

}  // namespace mulan::invite
