#include "owner/OwnerMaterialAuthRules.h"

#include "platform/net/HttpEngine.h"

namespace mulan::ownerdocuments {

std::string title(int materialType) { return materialType != 0 ? "证件资料" : "车主认证"; }

int panelKind(const std::optional<std::string>& carownerType) { return carownerType == "4" ? 2 : 1; }

std::optional<std::string> submittedCarId(const std::optional<std::string>& screenCarId,
                                          const std::optional<std::string>& globalCarId) {
    return screenCarId && !screenCarId->empty() ? screenCarId : globalCarId;
}

std::string statePageAddress(const std::string& webSite, const std::optional<std::string>& userId,
                             const std::optional<std::string>& carownerType,
                             const std::optional<std::string>& carState) {
    auto escaped = [](const std::optional<std::string>& value) {
        return platform::HttpEngine::percentEscape(value.value_or(""));
    };
    return webSite + "/activities/ownerState/index.html?userId=" + escaped(userId) +
           "&carownerType=" + escaped(carownerType) + "&carState=" + escaped(carState);
}

}  // namespace mulan::ownerdocuments
