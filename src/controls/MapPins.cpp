/*
 * Draws the dark callout bubble and provides two map pins that use it: a place pin and a car pin.
 * Each pin builds its callout once in the constructor and centres it over itself. The pin adds the
 * callout as a subview when selected and removes it when deselected, and extends its hit test to
 * the callout while it is shown. fillCarPin fills a car pin from a CarModel and the global pin
 * pictures. It stores the car's index in the detail button's tag and wires that button to openCar.
 */
#include "controls/MapPins.h"

#include <numbers>

#include "Services/Singleton/GlobalModel.h"
#include "Utils/RemoteImage.h"
#include "controls/Style.h"
#include "Utils/Money.h"

namespace mulan {

namespace {

constexpr const char* kCarPlaceholder = "default-carImage";

// White system-font text on a clear background, for use over the dark bubble.
std::shared_ptr<ui::Label> calloutLabel(const ui::Rect& frame, double fontSize) {
    auto label = std::make_shared<ui::Label>(frame);
    label->setTextColor(ui::Color::whiteColor());
    label->setFont(ui::Font::system(fontSize));
    label->setBackgroundColor(ui::Color::clear());
    return label;
}

// Centres a callout over its pin once, when the pin is made: the pin's middle plus the callout offset across, the
// offset less half the callout's height down, so that the arrow's tip touches the pin's top edge.
void placeCallout(ui::AnnotationView& pin, ui::View& callout) {
    callout.setCenter({pin.frame().width() / 2 + pin.calloutOffset().x,
                       pin.calloutOffset().y - callout.frame().height() / 2});
}

// A point counts only while the pin is selected and the callout is its subview. The point is in
// the pin's coordinates, as is the callout's frame.
bool insideShownCallout(const ui::AnnotationView& pin, const ui::View& callout, ui::Point point) {
    return pin.isSelected() && callout.superview() == &pin && callout.frame().contains(point);
}

}  // namespace

// --- The callout bubble ---

CustomCalloutView::CustomCalloutView(const ui::Rect& frame) : ui::DrawingView(frame) {
    setBackgroundColor(ui::Color::clear());
}

// Traces the outline clockwise on screen. It starts with a 20-point-wide arrow hanging
// kArrowHeight below the body at the bottom centre, then runs along the bottom, up the left side,
// across the top and down the right side, with a kCornerRadius arc at each corner.
void CustomCalloutView::getDrawPath(ui::GraphicsContext& context) const {
    const ui::Rect r = bounds();
    // The bottom edge of the bubble's body; the arrow fills the space from here to the bottom of
    // the bounds.
    const double b = r.maxY() - kArrowHeight;
    const double radius = kCornerRadius;
    constexpr double pi = std::numbers::pi;
    context.moveToPoint({r.midX() + 10, b});
    context.addLineToPoint({r.midX(), r.maxY()});
    context.addLineToPoint({r.midX() - 10, b});
    context.addLineToPoint({r.minX() + radius, b});
    context.addArc({r.minX() + radius, b - radius}, radius, pi / 2, pi, false);
    context.addLineToPoint({r.minX(), r.minY() + radius});
    context.addArc({r.minX() + radius, r.minY() + radius}, radius, pi, 1.5 * pi, false);
    context.addLineToPoint({r.maxX() - radius, r.minY()});
    context.addArc({r.maxX() - radius, r.minY() + radius}, radius, 1.5 * pi, 2 * pi, false);
    context.addLineToPoint({r.maxX(), b - radius});
    context.addArc({r.maxX() - radius, b - radius}, radius, 0, pi / 2, false);
    context.closePath();
}

void CustomCalloutView::drawInContext(ui::GraphicsContext& context) const {
    // Translucent dark grey. The path has to be built before it is filled.
    context.setFillColor({0.3, 0.3, 0.3, 0.8, {}});
    getDrawPath(context);
    context.fillPath();
}

// The dirty rectangle is ignored and the whole bubble is redrawn.
void CustomCalloutView::drawRect(ui::GraphicsContext& context, const ui::Rect&) { drawInContext(context); }

// --- The place pin ---

CusAnnotationView::CusAnnotationView(std::shared_ptr<ui::Annotation> annotation, std::string reuseIdentifier)
    : ui::AnnotationView(std::move(annotation), std::move(reuseIdentifier)) {
    // A fixed square frame, with the portrait inset 5 points.
    setFrame({0, 0, kPinSize, kPinSize});
    setBackgroundColor(ui::Color::clear());
    portraitImageView = std::make_shared<ui::ImageView>(ui::Rect{5, 5, 30, 35});
    addSubview(portraitImageView);
    // Built here, after the frame is set, because placeCallout uses the pin's width.
    initCallOutView();
}

void CusAnnotationView::initCallOutView() {
    calloutView = std::make_shared<CustomCalloutView>(ui::Rect{0, 0, 230, 100});
    carHeader = std::make_shared<ui::ImageView>(ui::Rect{10, 10, 70, 70});
    carHeader->setBackgroundColor(style::pinGreen());
    carHeader->setContentMode(ui::ContentMode::AspectFill);
    carHeader->setClipsToBounds(true);
    addrLabel = calloutLabel({90, 10, 130, 20}, 15);
    detailAddrLabel = calloutLabel({90, 32, 130, 18}, 13);
    useItBtn = std::make_shared<ui::Button>(ui::Rect{90, 54, 70, 30});
    useItBtn->setTitle("立即租用");
    useItBtn->setTitleColor(ui::Color::whiteColor());
    useItBtn->titleLabel()->setFont(style::bodyFont());
    useItBtn->setBackgroundImage(ui::imageNamed("home_bottom_bg"));
    for (const auto& view : std::initializer_list<std::shared_ptr<ui::View>>{carHeader, addrLabel, detailAddrLabel,
                                                                             useItBtn}) {
        calloutView->addSubview(view);
    }
    placeCallout(*this, *calloutView);
}

void CusAnnotationView::setSelected(bool selected, bool animated) {
    // The same state returns early, so the callout is not added twice and the completion does not
    // run twice.
    if (selected == isSelected()) return;
    if (selected) {
        addSubview(calloutView);
    } else {
        calloutView->removeFromSuperview();
    }
    // Runs before the base update, so isSelected() still reports the old state inside the
    // completion.
    if (callOutCompletion) callOutCompletion(*this);
    ui::AnnotationView::setSelected(selected, animated);
}

bool CusAnnotationView::pointInside(ui::Point point) const {
    // Lets taps on the shown callout, which reaches above the pin's bounds, land on the pin and
    // its button.
    return ui::AnnotationView::pointInside(point) || insideShownCallout(*this, *calloutView, point);
}

void CusAnnotationView::btnAction() {
    // Does nothing when no completion is set.
    if (useItCompletion) useItCompletion();
}

// --- The car pin ---

CarDetailAnnotationView::CarDetailAnnotationView(std::shared_ptr<ui::Annotation> annotation,
                                                 std::string reuseIdentifier)
    : ui::AnnotationView(std::move(annotation), std::move(reuseIdentifier)) {
    setFrame({0, 0, kPinSize, kPinSize});
    setBackgroundColor(ui::Color::clear());
    portraitImageView = std::make_shared<ui::ImageView>(ui::Rect{5, 5, 30, 35});
    addSubview(portraitImageView);
    initCallOutView();
}

void CarDetailAnnotationView::initCallOutView() {
    calloutView = std::make_shared<CustomCalloutView>(ui::Rect{0, 0, 200, 90});
    carHeader = std::make_shared<ui::ImageView>(ui::Rect{10, 17.5, 60, 45});
    carHeader->setBackgroundColor(ui::Color::black());
    carName = calloutLabel({78, 12, 105, 16}, 12);
    transmissionIcon = std::make_shared<ui::ImageView>(ui::Rect{78, 33, 14, 14});
    transmissionLabel = calloutLabel({96, 32, 80, 16}, 12);
    rentPrice = calloutLabel({78, 52, 105, 16}, 12);
    arrowImageView = std::make_shared<ui::ImageView>(ui::Rect{186, 34.5, 7, 11});
    arrowImageView->setImage(ui::imageNamed("arrow_right_white"));
    // Added last, so it lies over the other views and catches taps on the whole 80-point body,
    // though not on the arrow.
    detailBtn = std::make_shared<ui::Button>(ui::Rect{0, 0, 200, 80});
    detailBtn->setBackgroundColor(ui::Color::clear());
    for (const auto& view : std::initializer_list<std::shared_ptr<ui::View>>{
             carHeader, carName, transmissionIcon, transmissionLabel, rentPrice, arrowImageView, detailBtn}) {
        calloutView->addSubview(view);
    }
    placeCallout(*this, *calloutView);
}

void CarDetailAnnotationView::setAnnotationFrame(ui::Size size) {
    // Half the picture's size at a 5-point inset: a 60 × 80 picture gives a 30 × 40 portrait.
    portraitImageView->setFrame({5, 5, size.width / 2, size.height / 2});
}

void CarDetailAnnotationView::setSelected(bool selected, bool animated) {
    if (selected == isSelected()) return;
    if (selected) {
        addSubview(calloutView);
        // Loads the car picture on each selection, showing the placeholder until it arrives.
        carHeader->setImageWithURL(imgUrl, ui::imageNamed(kCarPlaceholder));
    } else {
        calloutView->removeFromSuperview();
    }
    ui::AnnotationView::setSelected(selected, animated);
}

bool CarDetailAnnotationView::pointInside(ui::Point point) const {
    return ui::AnnotationView::pointInside(point) || insideShownCallout(*this, *calloutView, point);
}

void fillCarPin(CarDetailAnnotationView& view, const CarModel& car, int index, const GlobalModel& global,
                std::function<void(int index)> openCar) {
    // A missing transmission reads as "" and matches neither branch below, so the portrait, icon
    // and text keep whatever they showed before.
    const std::string gearbox = car.transmission.value_or("");
    auto pinImage = [&](const platform::Image& downloaded, const char* fallback) {
        // Uses the downloaded global picture and sizes the portrait from it when present,
        // otherwise the bundled fallback at the fixed frame.
        if (downloaded) {
            view.setPortrait(downloaded);
            view.setAnnotationFrame({downloaded->width(), downloaded->height()});
        } else {
            view.setPortrait(ui::imageNamed(fallback));
        }
    };
    // "1" and "3" both give the manual set and "2" the automatic one.
    if (gearbox == "1" || gearbox == "3") {
        pinImage(global.mtMapImage, "map_mt");
        view.transmissionIcon->setImage(ui::imageNamed("mt_icon"));
        view.transmissionLabel->setText("手动档");
    } else if (gearbox == "2") {
        pinImage(global.atMapImage, "map_at");
        view.transmissionIcon->setImage(ui::imageNamed("at_icon"));
        view.transmissionLabel->setText("自动档");
    }
    // An empty address when the car has no picture path.
    view.imgUrl = remoteImage::imageURLWithPath(car.imagePic).value_or("");
    view.carName->setText(car.carName.value_or(""));
    view.rentPrice->setText(money::sentAmountText(car.money, "", "元/天"));
    // The action reads the index back from the sender's tag.
    view.detailBtn->setTag(index);
    // The old target is removed first so a reused pin never calls an earlier closure. With no
    // openCar, no action remains.
    view.detailBtn->removeTarget(&view, "openCar");
    if (openCar) {
        view.detailBtn->addTarget(&view, "openCar", ui::ControlEvent::TouchUpInside,
                                  [openCar](ui::Control& sender) { openCar(sender.tag()); });
    }
}

}  // namespace mulan
