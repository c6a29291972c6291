#pragma once

#include <optional>
#include <string>

#include "account/CarPageListViewController.h"

namespace mulan {

// The cars of a home scene (`viewType` "1") or of a topic ("2"), ten a page.
class CarListViewController : public CarPageListViewController {
public:
    CarListViewController();
    std::string className() const override { return "CarListViewController"; }

    std::optional<std::string> titleStr;  // the bar title; when none, the answer's subject name
    std::optional<std::string> sceneId;
    std::optional<std::string> viewType;

    // Sends the request of the page asked for, with the city named.
    void getCarListWithCity(const std::string& city, const CarPageList::Request& request);

protected:
    void sendPage(const CarPageList::Request& request) override;
    std::string barTitle() const override { return titleStr.value_or(""); }
    void didTakeCars(const ApiAnswer& answer) override;
};

}  // namespace mulan
