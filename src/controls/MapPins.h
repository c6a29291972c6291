#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Services/Models/CarModels.h"
#include "platform/outside/Maps.h"
#include "platform/ui/Button.h"
#include "platform/ui/Drawing.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/MapView.h"

namespace mulan {

struct GlobalModel;

// The reuse identifier every map screen takes its pins under.
inline constexpr const char* kMapPinReuseIdentifier = "customReuseIndetifier";

// The dark, slightly see-through bubble of a pin's callout, with its arrow pointing down from the middle of the
// bottom edge and a soft dark halo.
class CustomCalloutView : public ui::DrawingView {
public:
    static constexpr double kArrowHeight = 10;
    static constexpr double kCornerRadius = 6;

    explicit CustomCalloutView(const ui::Rect& frame = {});
    std::string className() const override { return "CustomCalloutView"; }

    // The bubble's outline over the bounds.
    void getDrawPath(ui::GraphicsContext& context) const;
    void drawInContext(ui::GraphicsContext& context) const;

    double shadowOpacity = 1;
    ui::Color shadowColor = ui::Color::black();

protected:
    void drawRect(ui::GraphicsContext& context, const ui::Rect& rect) override;
};

// The place pin: a pin image and, while selected, a callout with a photo, two lines of text and a use button.
class CusAnnotationView : public ui::AnnotationView {
public:
    static constexpr double kPinSize = 40;

    CusAnnotationView(std::shared_ptr<ui::Annotation> annotation, std::string reuseIdentifier);
    std::string className() const override { return "CusAnnotationView"; }

    ui::Image portrait() const { return portraitImageView->image(); }
    void setPortrait(ui::Image image) { portraitImageView->setImage(std::move(image)); }

    using ui::AnnotationView::setSelected;
    // The callout comes and goes with the selection; asking for the state it has does nothing at all.
    void setSelected(bool selected, bool animated) override;
    // The callout counts as part of the pin while it shows, so that its button takes taps.
    bool pointInside(ui::Point point) const override;
    void btnAction();

    std::shared_ptr<ui::ImageView> portraitImageView;
    std::shared_ptr<CustomCalloutView> calloutView;
    std::shared_ptr<ui::ImageView> carHeader;
    std::shared_ptr<ui::Label> addrLabel;
    std::shared_ptr<ui::Label> detailAddrLabel;
    std::shared_ptr<ui::Button> useItBtn;
    std::function<void(CusAnnotationView&)> callOutCompletion;
    std::function<void()> useItCompletion;

private:
    void initCallOutView();
};

// The car pin: a pin image by the car's gearbox and, while selected, a callout with the car's photo (loaded at each
// selection), name, gearbox and day price over a button that the screen wires to the car detail.
class CarDetailAnnotationView : public ui::AnnotationView {
public:
    static constexpr double kPinSize = 40;

    CarDetailAnnotationView(std::shared_ptr<ui::Annotation> annotation, std::string reuseIdentifier);
    std::string className() const override { return "CarDetailAnnotationView"; }

    ui::Image portrait() const { return portraitImageView->image(); }
    void setPortrait(ui::Image image) { portraitImageView->setImage(std::move(image)); }
    // The pin image 5 points in, at half the given size (a downloaded pin image is drawn at twice the scale).
    void setAnnotationFrame(ui::Size size);

    using ui::AnnotationView::setSelected;
    void setSelected(bool selected, bool animated) override;
    bool pointInside(ui::Point point) const override;

    std::shared_ptr<ui::ImageView> portraitImageView;
    std::string imgUrl;
    std::shared_ptr<CustomCalloutView> calloutView;
    std::shared_ptr<ui::ImageView> carHeader;
    std::shared_ptr<ui::Label> carName;
    std::shared_ptr<ui::ImageView> transmissionIcon;
    std::shared_ptr<ui::Label> transmissionLabel;
    std::shared_ptr<ui::Label> rentPrice;
    std::shared_ptr<ui::ImageView> arrowImageView;
    std::shared_ptr<ui::Button> detailBtn;

private:
    void initCallOutView();
};

// Fills a car pin from car `index` of a screen's list (the car pin rule): the pin image and gearbox by the car's
// `transmission` ("1" or "3" manual, "2" automatic, anything else leaves what the view had), the photo address, the
// name and the day price, and the button's tag with `openCar` as its action.
void fillCarPin(CarDetailAnnotationView& view, const CarModel& car, int index, const GlobalModel& global,
                std::function<void(int index)> openCar);

// A place of the place search service shown on a map.
class POIAnnotation : public ui::Annotation {
public:
    explicit POIAnnotation(platform::SearchPlace place) : poi(std::move(place)) {}
    platform::Coordinate coordinate() const override { return poi.location.value_or(platform::Coordinate{}); }
    std::string title() const override { return poi.name.value_or(""); }
    std::string subtitle() const override { return poi.address.value_or(""); }

    platform::SearchPlace poi;
};

}  // namespace mulan
