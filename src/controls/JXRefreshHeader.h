#pragma once

#include <memory>

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Refresh.h"

namespace mulan {

// The pull-to-refresh header of the lists: a small car drives in from the left as the list is pulled down; once it
// is pulled far enough, and while the list reloads, an animated picture plays instead; the slogan and a state line
// sit beside it. Made with ui::makeRefresh<JXRefreshHeader>(reload) and attached to the list with attachTo.
class JXRefreshHeader : public ui::RefreshHeader {
public:
    static constexpr double kHeaderHeight = 60;

    std::string className() const override { return "JXRefreshHeader"; }

    int carMoveDistance = 0;         // how far the car travels over a full pull: half the screen width
    bool hasLoading = false;         // a reload has started and the header has not closed since
    double prePullingPercent = 0;    // the pull fraction of the previous call

    // The header's views, owned by its view tree.
    std::weak_ptr<ui::Label> label;           // the slogan
    std::weak_ptr<ui::Label> labelOfRefresh;  // the state line
    std::weak_ptr<ui::ImageView> gifImageView;
    std::weak_ptr<ui::ImageView> carImageView;

    void prepare() override;
    void placeSubviews() override;
    void setState(ui::RefreshState state) override;
    void setPullingPercent(double percent) override;
};

}  // namespace mulan
