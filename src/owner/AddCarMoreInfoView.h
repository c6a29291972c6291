#pragma once

#include <memory>
#include <string>

#include "Services/Models/CarModels.h"
#include "platform/ui/Label.h"

namespace mulan {

class AbsViewController;

class AddCarMoreInfoDelegate {
public:
    virtual ~AddCarMoreInfoDelegate() = default;
    // The car was submitted for review: show the review step.
    virtual void commitReviewAction() = 0;
};

// The wizard's more-information step (owner, fuel, price, hand-over place, documents, photos and device). It
// keeps what the wizard gives it; its form comes with its own work.
class AddCarMoreInfoView : public ui::View {
public:
    explicit AddCarMoreInfoView(const ui::Rect& frame) : ui::View(frame) {
        setBackgroundColor(ui::Color::white(246 / 255.0));
        auto title = std::make_shared<ui::Label>(ui::Rect(0, 20, frame.width(), 20));
        title->setText("完善信息");
        title->setTextAlignment(ui::TextAlignment::Center);
        title->setTextColor(ui::Color::white(0.6));
        addSubview(title);
    }
    std::string className() const override { return "AddCarMoreInfoView"; }

    CarDetailModel* carDetailModel = nullptr;  // the wizard's record
    std::weak_ptr<AddCarMoreInfoDelegate> delegate;
    std::weak_ptr<AbsViewController> parentVC;

    void setCarDetailModel(CarDetailModel& model) { carDetailModel = &model; }
    void setDelegate(const std::shared_ptr<AddCarMoreInfoDelegate>& wizard) { delegate = wizard; }
    void setParentVC(const std::shared_ptr<AbsViewController>& parent) { parentVC = parent; }
};

}  // namespace mulan
