#pragma once

#include <memory>
#include <string>

#include "Services/Models/SearchModels.h"
#include "platform/ui/View.h"

namespace mulan {

// The share panel, made with what to share and a channel set (0: every channel).
class JXSocialShareView : public ui::View {
public:
    JXSocialShareView(ShareInfoModel shareInfoModel, unsigned options)
        : shareInfoModel(std::move(shareInfoModel)), options(options) {}
    std::string className() const override { return "JXSocialShareView"; }

    ShareInfoModel shareInfoModel;
    unsigned options = 0;

    // Puts the panel up over the application's first window.
    void show() { lastShown() = shareInfoModel; }
    // What the last panel put up was to share.
    static std::optional<ShareInfoModel>& lastShown() {
        static std::optional<ShareInfoModel> shown;
        return shown;
    }
};

}  // namespace mulan
