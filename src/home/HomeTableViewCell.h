#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Services/Models/SearchModels.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"

namespace mulan {

// Told which tile of a home row was tapped, with the tile's scene.
class HomeTableViewDelegate {
public:
    virtual ~HomeTableViewDelegate() = default;
    virtual void leftButtonAAction(const HomeScenesModel& scene) = 0;
    virtual void rightUpButtonAAction(const HomeScenesModel& scene) = 0;
    virtual void rightDownButtonAAction(const HomeScenesModel& scene) = 0;
    virtual void leftButtonBAction(const HomeScenesModel& scene) = 0;
    virtual void centerButtonBAction(const HomeScenesModel& scene) = 0;
    virtual void rightButtonBAction(const HomeScenesModel& scene) = 0;
    virtual void imageViewButtonCAction(const HomeScenesModel& scene) = 0;
};

// One row of the home list: a template's scenes as picture tiles with captions, in layout "A" (a large tile and
// two stacked ones), "B" (three side by side) or "C" (one across the width). The row always spans the screen.
class HomeTableViewCell : public ui::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "HomeModelCell";

    explicit HomeTableViewCell(const std::string& reuseIdentifier = kReuseIdentifier);
    std::string className() const override { return "HomeTableViewCell"; }
    void setFrame(const ui::Rect& frame) override;

    std::optional<HomeTemplateModel> templateModel;
    std::weak_ptr<HomeTableViewDelegate> delegate;

    std::shared_ptr<ui::View> firstView, secondView, thridView;
    std::shared_ptr<ui::Button> leftButtonA, rightUpButtonA, rightDownButtonA;
    std::shared_ptr<ui::Label> leftLabelA, rightUpLabelA, rightDownLabelA;
    std::shared_ptr<ui::Button> leftButtonB, centerButtonB, rightButtonB;
    std::shared_ptr<ui::Label> leftLabelB, centerLabelB, rightLabelB;
    std::shared_ptr<ui::Button> imageViewButtonC;
    std::shared_ptr<ui::Label> templateNameLabelC;

    // Keeps the template, lays out and fills its layout, shows its block and hides the others.
    void showContent(const HomeTemplateModel& model);

private:
    void addChildViewA();
    void addChildViewB();
    void addChildViewC();
    // The scene at a tile position of the template shown, if it has one.
    std::optional<HomeScenesModel> sceneAt(std::size_t index) const;
    // The tile's tap: the scene of its position to the delegate operation.
    void tapped(std::size_t index, void (HomeTableViewDelegate::*operation)(const HomeScenesModel&));
};

}  // namespace mulan
