#pragma once

#include <optional>
#include <string>

#include "account/CarPageListViewController.h"

namespace mulan {

// The cars of an activity subject, ten a page.
class ActivityViewController : public CarPageListViewController {
public:
    ActivityViewController();
    std::string className() const override { return "ActivityViewController"; }

    std::optional<std::string> titleStr;  // the bar title; when none, the answer's subject name
    std::optional<std::string> subjectId;

    // Sends the request of the page asked for (the city is not sent).
    void getCarListWithCity(const std::string& city, const CarPageList::Request& request);

protected:
    void sendPage(const CarPageList::Request& request) override;
    std::string barTitle() const override { return titleStr.value_or(""); }
    void didTakeCars(const ApiAnswer& answer) override;
};

}  // namespace mulan
