#pragma once

#include <memory>
#include <string>

#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"

namespace mulan {

// A city of the home screen's city panel: one button with the city's name, white on the pressed picture when it
// is the selected city.
class CityCollectionViewCell : public ui::CollectionViewCell {
public:
    static constexpr const char* kReuseIdentifier = "CityCollectionViewIdentifier";

    explicit CityCollectionViewCell(const std::string& reuseIdentifier = kReuseIdentifier);
    std::string className() const override { return "CityCollectionViewCell"; }

    std::shared_ptr<ui::Button> cityButton;
};

}  // namespace mulan
