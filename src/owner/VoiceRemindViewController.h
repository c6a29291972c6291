#pragma once

#include <functional>
#include <memory>
#include <string>

#include "screen/AbsViewController.h"

namespace mulan {

class RentSettingView;

// The voice reminder of new orders; the opener sets itself as `rentSettingVC` (whose car record the screen reads
// and writes) and a block told "1" or "0" after a save.
class VoiceRemindViewController : public AbsViewController {
public:
    VoiceRemindViewController() { setTitle("接单语音提醒"); }
    std::string className() const override { return "VoiceRemindViewController"; }

    std::function<void(const std::string& isVoiceToOrder)> voiceRemindBlock;
    std::weak_ptr<RentSettingView> rentSettingVC;
};

}  // namespace mulan
