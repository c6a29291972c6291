#pragma once

#include <optional>
#include <string>

namespace mulan {

// What the owner's documents screen decides without a screen.
namespace ownerdocuments {

// The bar title: "证件资料" when the opener set a material type, else "车主认证".
std::string title(int materialType);
// The document set the panel shows, chosen from the logged-in user: 2 (the car's two documents) for an
// authenticated owner ("4"), else 1 (with the identity card).
int panelKind(const std::optional<std::string>& carownerType);
// The car the submission names: the screen's own when it has one, else the car of the latest upload.
std::optional<std::string> submittedCarId(const std::optional<std::string>& screenCarId,
                                          const std::optional<std::string>& globalCarId);
// The owner's state page after a submission, its values escaped as query values.
std::string statePageAddress(const std::string& webSite, const std::optional<std::string>& userId,
                             const std::optional<std::string>& carownerType,
                             const std::optional<std::string>& carState);

}  // namespace ownerdocuments
}  // namespace mulan
