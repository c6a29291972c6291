#pragma once

#include <string>

#include "screen/AbsViewController.h"

namespace mulan {

// The QR scanner.
class QrCodeViewController : public AbsViewController {
public:
    QrCodeViewController() { setTitle("扫一扫"); }
    std::string className() const override { return "QrCodeViewController"; }

    // 0: opened from the home screen.
    int qrCodeEnteType = 0;
};

}  // namespace mulan
