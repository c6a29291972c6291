#pragma once

#include <string>

#include "screen/AbsViewController.h"

namespace mulan {

// The feedback chat with the service desk.
class QFFeedbackViewController : public AbsViewController {
public:
    QFFeedbackViewController() { setTitle("意见反馈"); }
    std::string className() const override { return "QFFeedbackViewController"; }
};

}  // namespace mulan
