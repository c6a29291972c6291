#pragma once

#include <functional>
#include <string>

#include "owner/TimeWindowViewController.h"

namespace mulan {

// The voice reminder of new orders ("接单语音提醒") and the daily period in which it sounds. The opener hands over
// the shared car record and a block told "1" or "0" after a save the server accepted.
class VoiceRemindViewController : public TimeWindowViewController {
public:
    VoiceRemindViewController();
    std::string className() const override { return "VoiceRemindViewController"; }

    std::function<void(const std::string& isVoiceToOrder)> voiceRemindBlock;

protected:
    std::function<void(const std::string& flag)> savedBlock() const override { return voiceRemindBlock; }
};

}  // namespace mulan
