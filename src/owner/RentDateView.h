#pragma once

#include <memory>
#include <string>

#include "Services/Models/CarModels.h"
#include "platform/ui/View.h"

namespace mulan {

class AbsViewController;

// Car management's tab "租期设置": the car's rent dates. The management screen gives it itself as `parentVC` and
// the shared car record.
class RentDateView : public ui::View {
public:
    static std::shared_ptr<RentDateView> initWithFrame(const ui::Rect& frame) {
        return std::make_shared<RentDateView>(frame);
    }
    explicit RentDateView(const ui::Rect& frame) : ui::View(frame) {}
    std::string className() const override { return "RentDateView"; }

    std::weak_ptr<AbsViewController> parentVC;
    std::shared_ptr<CarDetailModel> carDetailModel;
};

}  // namespace mulan
