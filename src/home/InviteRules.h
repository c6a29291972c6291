#pragma once

#include <optional>
#include <string>

namespace mulan::invite {

// The state text of an invited friend: "0" 已注册, "1" 已认证租客, "2" 已认证车主, "3" 已认证租客和车主; a state that
// is missing, not a whole number or outside 0 to 3 reads as 已注册.
std::string stateText(const std::optional<std::string>& state);

// The text of a text-message or Weibo share: the share text, a space, "注册链接：" and the link.
std::string linkedText(const std::string& content, const std::string& link);

// What is shared before the server's invitation has come.
inline constexpr const char* kInitialContent =
    "沐岚租车是国内最受欢迎的私家车共享平台，成为沐岚租车租客，一大波靓车任您租，价格低于市场价30%以上。"
    "更可成为沐岚租车车主，出租闲置车辆每月赚取3000元以上额外收入。";
inline constexpr const char* kInitialTitle = "沐岚租车极速注册，玩赚车生活！";
// The first registration link: the download page on the service's site.
std::string initialLink(const std::string& siteAddress);

}  // namespace mulan::invite
