/*
 * Shows a popup menu over a view. VnMenu holds at most one VnMenuView and, while one is open,
 * observes the orientation notice. The static operations use a shared VnMenu and class state kept
 * in the current platform services. Showing builds the rows (mkContentView), places the menu
 * beside fromRect with an arrow toward it (setupFrameInView), wraps it in a full-size
 * VnMenuOverlay and grows it from the arrow tip. A row button or an overlay tap shrinks it back to
 * the tip and removes it. The navigation button's icon turns to kIconTurnAngle on show and back
 * when an item is chosen or the overlay is tapped.
 */
#include "controls/VnMenu.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <mutex>

#include "controls/Style.h"
#include "platform/base/WeakBind.h"
#include "platform/Services.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Application.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/TextMetrics.h"
#include "platform/ui/Transform.h"

namespace mulan {

namespace {

// The class-level state of the menu, one per installed platform (one per process in the client).
struct MenuClassState {
    // This is made on the first sharedMenu() call and reused after that.
    std::shared_ptr<VnMenu> shared;
    // It is set by each class-level showMenuInView; when it is null, turnIcon does nothing.
    std::shared_ptr<ui::Button> button;
    // When absent, drawBackground sets no fill colour.
    std::optional<ui::Color> tint;
    // When absent, titleFont falls back to style::boldTitleFont().
    std::optional<ui::Font> font;
};

// Looks the state up in the current services, passing a factory that makes an empty state; the
// lookup runs under a function-local mutex.
MenuClassState& classState() {
    static std::mutex mutex;
    std::lock_guard lock(mutex);
    return platform::Services::current().get<MenuClassState>([] { return std::make_shared<MenuClassState>(); });
}

// A 1×1 rect at the point: the size the menu grows from when shown and shrinks to when dismissed.
ui::Rect pointRect(ui::Point point) { return {point.x, point.y, 1, 1}; }

}  // namespace

// --- VnMenuItem ---

std::shared_ptr<VnMenuItem> VnMenuItem::menuItem(std::string title, platform::Image image, std::weak_ptr<void> target,
                                                 Action action) {
    return std::make_shared<VnMenuItem>(std::move(title), std::move(image), std::move(target), std::move(action));
}

VnMenuItem::VnMenuItem(std::string title, platform::Image image, std::weak_ptr<void> target, Action action)
    : image(std::move(image)), title(std::move(title)), target(std::move(target)), action(std::move(action)) {}

void VnMenuItem::performAction() {
    // The icon is turned back before the action, whether or not the target is still alive.
    VnMenu::turnIcon(VnMenu::kIconTurnAngle, 0);
    // The target is locked for the call so it stays alive during the action; a dead target or an
    // empty action runs nothing.
    auto alive = target.lock();
    if (alive && action) action(*this);
}

std::string VnMenuItem::description() const {
    std::array<char, 32> address{};
    // Formats the object's address with %p into a 32-byte buffer; snprintf truncates rather than
    // writing past it.
    std::snprintf(address.data(), address.size(), "%p", static_cast<const void*>(this));
    return "<VnMenuItem " + std::string(address.data()) + " " + title + ">";
}

// --- VnMenuView ---

VnMenuView::VnMenuView() {
    // The view starts fully transparent; showMenuInView animates alpha to 1.
    setBackgroundColor(ui::Color::clear());
    setAlpha(0);
}

platform::Image VnMenuView::gradientImageWithSize(ui::Size size, const double* locations, const double* components,
                                                  std::size_t count) {
    // Renders at the screen scale with at least one pixel each way. Each column is one colour,
    // copied down every row. count must be at least 1.
    const double scale = ui::Application::shared().screen().scale;
    const int width = std::max(1, static_cast<int>(std::lround(size.width * scale)));
    const int height = std::max(1, static_cast<int>(std::lround(size.height * scale)));
    auto bitmap = std::make_shared<platform::Bitmap>(width, height, scale);
    for (int x = 0; x < width; ++x) {
        // t runs from 0 to 1 across the columns; an image one pixel wide gives t = 0.
        const double t = width > 1 ? static_cast<double>(x) / (width - 1) : 0;
        // The colour between the two stops around t (the first or last stop outside them).
        std::size_t upper = 0;
        while (upper < count && locations[upper] < t) ++upper;
        // For example, with locations {0, 0.2, 0.5, 0.8, 1} and t = 0.3: upper stops at 2, lower
        // is 1, and f = 0.1/0.3 ≈ 0.33. A t past the last location leaves upper = count, which is
        // clamped so that both stops are the last one.
        const std::size_t lower = upper == 0 ? 0 : upper - 1;
        upper = std::min(upper, count - 1);
        const double span = locations[upper] - locations[lower];
        // A zero span (equal stops, or both ends the same stop) takes the lower stop's colour.
        const double f = span > 0 ? std::clamp((t - locations[lower]) / span, 0.0, 1.0) : 0;
        std::uint8_t rgba[4];
        for (int c = 0; c < 4; ++c) {
            const double value = components[lower * 4 + c] * (1 - f) + components[upper * 4 + c] * f;
            // Each channel is clamped to 0…1 and scaled to 0…255, so 112/255 comes back as 112.
            rgba[c] = static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0, 1.0) * 255));
        }
        for (int y = 0; y < height; ++y) std::copy(rgba, rgba + 4, bitmap->pixel(x, y));
    }
    return bitmap;
}

platform::Image VnMenuView::selectedImage(ui::Size size) {
    const double grey = 51 / 255.0;
    const double locations[] = {0, 1};
    // The two stops are equal, so the highlight is a flat, opaque grey.
    const double components[] = {grey, grey, grey, 1, grey, grey, grey, 1};
    return gradientImageWithSize(size, locations, components, 2);
}

platform::Image VnMenuView::gradientLine(ui::Size size) {
    const double grey = 112 / 255.0;
    const double locations[] = {0, 0.2, 0.5, 0.8, 1};
    double components[20];
    // All five stops have the same grey and alpha 0.7, so the separator is uniform across its
    // width.
    for (int i = 0; i < 5; ++i) {
        components[i * 4] = components[i * 4 + 1] = components[i * 4 + 2] = grey;
        components[i * 4 + 3] = 0.7;
    }
    return gradientImageWithSize(size, locations, components, 5);
}

std::shared_ptr<ui::View> VnMenuView::mkContentView() {
    // Iterates over a copy of the subview list, because removing views changes subviews() during
    // the walk.
    for (const auto& sub : std::vector<std::shared_ptr<ui::View>>(subviews())) sub->removeFromSuperview();
    // With no items there is no content; showMenuInView then adds nothing, and setupFrameInView
    // works with a zero size.
    if (menuItems.empty()) return nullptr;

    const ui::Font font = VnMenu::titleFont();
    double imageWidth = 0;
    bool anyImage = false;
    for (const auto& item : menuItems) {
        if (item->image) {
            anyImage = true;
            imageWidth = std::max(imageWidth, item->image->width());
        }
    }
    // A 5-point gap follows the widest icon, only when some item has an image.
    if (anyImage) imageWidth += 5;

    double maxWidth = 0;
    double maxHeight = 0;
    for (const auto& item : menuItems) {
        const double titleWidth = ui::text::width(item->title, font);
        const double titleHeight = ui::text::lineHeight(font);
        const double imageHeight = item->image ? item->image->height() : 0;
        // A row is the taller of the text line and the icon, plus 21. Its width is the title plus
        // 30, plus the icon column for an enabled or imaged item; for example, 60 + 30 + 25 = 115.
        const double height = std::max(titleHeight, imageHeight) + 21;
        double width = titleWidth + 30;
        if (item->enabled() || item->image) width += imageWidth;
        maxWidth = std::max(maxWidth, width);
        maxHeight = std::max(maxHeight, height);
    }
    // Every row gets the largest width and height, each at least 32, so all rows are W×H.
    const double W = std::max(maxWidth, 32.0);
    const double H = std::max(maxHeight, 32.0);

    const auto highlight = selectedImage({W, H + 2});
    const auto separator = gradientLine({W, 1});
    auto content = std::make_shared<ui::View>(ui::Rect{0, 0, W, H});
    content->setBackgroundColor(ui::Color::clear());
    // The icon sits at x = 10 within the icon column, which includes its 5-point gap. Titles start
    // 10 points after the column and keep a 10-point right inset.
    const double titleX = imageWidth + 20;
    const double titleWidth = W - titleX - 10;

    // y starts at 1 and grows by H per row, plus 2 after each row that has a separator. For
    // example, three rows of 40 give 1 + 42 + 42 + 40 = 125 and a content height of 126.
    double y = 1;
    for (std::size_t k = 0; k < menuItems.size(); ++k) {
        const auto& item = menuItems[k];
        auto row = std::make_shared<ui::View>(ui::Rect{0, y, W, H});
        row->setBackgroundColor(ui::Color::clear());
        if (item->enabled()) {
            auto button = std::make_shared<ui::Button>(ui::Rect{0, 0, W, H});
            // The tag is the item's index; performAction uses it to find the item.
            button->setTag(static_cast<int>(k));
            button->setEnabled(true);
            button->setBackgroundColor(ui::Color::clear());
            button->setBackgroundImage(highlight, ui::ControlState::Highlighted);
            // The handler holds the menu weakly through bindWeak, so the button does not keep the
            // menu alive.
            button->addTarget(this, "performAction:", ui::ControlEvent::TouchUpInside,
                              bindWeak(*this, [](VnMenuView& menu, ui::Control& sender) {
                                  menu.performAction(static_cast<ui::Button&>(sender));
                              }));
            row->addSubview(button);
        }
        if (!item->title.empty()) {
            // A disabled item with no image is a plain label across the whole row, with 10-point
            // insets.
            const bool plain = !item->enabled() && !item->image;
            auto label = std::make_shared<ui::Label>(plain ? ui::Rect{10, 0.5, W - 20, H - 1}
                                                           : ui::Rect{titleX, 0.5, titleWidth, H - 1});
            label->setText(item->title);
            label->setFont(font);
            label->setTextAlignment(item->alignment);
            label->setTextColor(item->foreColor.value_or(ui::Color::whiteColor()));
            label->setBackgroundColor(ui::Color::clear());
            row->addSubview(label);
        }
        if (item->image) {
            auto icon = std::make_shared<ui::ImageView>(ui::Rect{10, 0.5, imageWidth, H - 1});
            icon->setImage(item->image);
            icon->setContentMode(ui::ContentMode::Center);
            icon->setClipsToBounds(true);
            row->addSubview(icon);
        }
        if (k + 1 < menuItems.size()) {
            // The separator sits at H + 1, below the row's own height; the 2 added to y leaves
            // room for it.
            auto line = std::make_shared<ui::ImageView>(ui::Rect{0, H + 1, separator->width(), separator->height()});
            line->setImage(separator);
            line->setContentMode(ui::ContentMode::Left);
            row->addSubview(line);
            y += 2;
        }
        content->addSubview(row);
        y += H;
    }
    // The content's final height replaces the H it was created with.
    content->setFrame({0, 0, W, y + 1});
    contentView = content;
    return content;
}

void VnMenuView::setupFrameInView(const ui::View& view, const ui::Rect& fromRect) {
    const ui::Size content = contentView ? contentView->frame().size : ui::Size{};
    const double W = content.width;
    const double H = content.height;
    const double OW = view.bounds().width();
    const double OH = view.bounds().height();
    const double RX = fromRect.x(), RY = fromRect.y(), RW = fromRect.width(), RH = fromRect.height();
    auto placeContent = [&](double x, double y) {
        if (contentView) contentView->setFrame({x, y, W, H});
    };

    // Above or below fromRect is preferred, with below winning. Failing that, right or left of it,
    // with right winning. Otherwise the menu is centred with no arrow. Each side needs H (or W)
    // plus kArrowSize of strict room.
    if (H + kArrowSize < OH - (RY + RH) || H + kArrowSize < RY) {
        // Centres on the rect, at least kMargin from the left, pulled back to keep kMargin on the
        // right. For example, OW 320, W 150 and a rect centre at 300 give x = 225; then 225 + 155
        // > 320 makes x = 165 and arrowPosition = 135.
        double x = std::max(RX + RW / 2 - W / 2, kMargin);
        if (x + W + kMargin > OW) x = OW - W - kMargin;
        arrowPosition = RX + RW / 2 - x;
        if (H + kArrowSize < OH - (RY + RH)) {
            arrowDirection = Up;
            // The menu hangs below the rect with the arrow on top, so the content moves down by
            // kArrowSize and the frame is that much taller.
            placeContent(0, kArrowSize);
            setFrame({x, RY + RH, W, H + kArrowSize});
        } else {
            arrowDirection = Down;
            placeContent(0, 0);
            setFrame({x, RY - H - kArrowSize, W, H + kArrowSize});
        }
    } else if (W + kArrowSize < OW - (RX + RW) || W + kArrowSize < RX) {
        double y = std::max(RY + RH / 2 - H / 2, kMargin);
        if (y + H + kMargin > OH) y = OH - H - kMargin;
        // arrowPosition is measured from the menu's top edge here, for the side arrows.
        arrowPosition = RY + RH / 2 - y;
        if (W + kArrowSize < OW - (RX + RW)) {
            arrowDirection = Left;
            placeContent(kArrowSize, 0);
            setFrame({RX + RW, y, W + kArrowSize, H});
        } else {
            arrowDirection = Right;
            placeContent(0, 0);
            setFrame({RX - W - kArrowSize, y, W + kArrowSize, H});
        }
    } else {
        // With no arrow, the menu is centred in the view at the content's size.
        arrowDirection = None;
        placeContent(0, 0);
        setFrame({(OW - W) / 2, (OH - H) / 2, W, H});
    }
    // Redraws the background for the new arrow.
    setNeedsDisplay();
}

ui::Point VnMenuView::arrowPoint() const {
    const ui::Rect f = frame();
    switch (arrowDirection) {
        case Up: return {f.minX() + arrowPosition, f.minY()};
        case Down: return {f.minX() + arrowPosition, f.maxY()};
        case Left: return {f.minX(), f.minY() + arrowPosition};
        case Right: return {f.maxX(), f.minY() + arrowPosition};
        case None: break;
    }
    // When there is no arrow, the frame's centre is used as the point.
    return f.center();
}

void VnMenuView::showMenuInView(const std::shared_ptr<ui::View>& view, const ui::Rect& fromRect,
                                std::vector<std::shared_ptr<VnMenuItem>> items) {
    // A null view shows nothing and keeps the previous items.
    if (!view) return;
    menuItems = std::move(items);
    if (auto content = mkContentView()) addSubview(content);
    setupFrameInView(*view, fromRect);

    // The overlay covers the view's bounds and holds the menu, so taps outside the menu reach the
    // overlay.
    auto overlay = std::make_shared<VnMenuOverlay>(view->bounds());
    overlay->addSubview(shared_from_this());
    view->addSubview(overlay);

    // The rows stay hidden while the frame grows from a 1×1 rect at the final arrow tip and alpha
    // reaches 1; the completion shows them again.
    if (contentView) contentView->setHidden(true);
    const ui::Rect finalFrame = frame();
    setFrame(pointRect(arrowPoint()));
    ui::animate(
        kAnimationDuration,
        [&] {
            setAlpha(1);
            setFrame(finalFrame);
        },
        bindWeak(*this, [](VnMenuView& menu) {
            if (menu.contentView) menu.contentView->setHidden(false);
        }));
}

void VnMenuView::dismissMenu(bool animated) {
    // A menu not on screen has nothing to remove, so a second dismiss does nothing.
    if (!superview()) return;
    // Strong: the menu takes itself and its overlay off screen even when its owner has let go of it.
    auto self = std::static_pointer_cast<VnMenuView>(shared_from_this());
    auto removeAll = [self] {
        // Removing the overlay removes the menu with it; the menu is then also removed from its
        // own superview.
        if (auto* overlay = dynamic_cast<VnMenuOverlay*>(self->superview())) overlay->removeFromSuperview();
        self->removeFromSuperview();
    };
    if (!animated) {
        removeAll();
        return;
    }
    if (contentView) contentView->setHidden(true);
    // The tip is read before the frame changes, so the menu shrinks toward the same point it grew
    // from.
    const ui::Rect toFrame = pointRect(arrowPoint());
    ui::animate(
        kAnimationDuration,
        [&] {
            setAlpha(0);
            setFrame(toFrame);
        },
        [removeAll](bool) { removeAll(); });
}

void VnMenuView::performAction(const ui::Button& sender) {
    // The menu is dismissed before the action runs. The tag is checked against the items, so a
    // negative or out-of-range tag runs nothing.
    dismissMenu(true);
    const auto index = static_cast<std::size_t>(sender.tag());
    if (sender.tag() >= 0 && index < menuItems.size()) menuItems[index]->performAction();
}

void VnMenuView::drawRect(ui::GraphicsContext& context, const ui::Rect& rect) { drawBackground(rect, context); }

void VnMenuView::drawBackground(const ui::Rect& frame, ui::GraphicsContext& context) {
    // Fills the arrow triangle, then a body with radius 2 in the rect, shrunk by kArrowSize on the
    // arrow's side. The triangle's base is 16 wide and it is 11 deep, so it reaches 3 points into
    // the body.
    double X0 = frame.minX(), X1 = frame.maxX(), Y0 = frame.minY(), Y1 = frame.maxY();
    const double a = arrowPosition;
    constexpr double kArrowDepth = 11;
    // Without a tint, the context's current fill colour is used.
    if (auto tint = VnMenu::tintColor()) context.setFillColor(*tint);

    std::vector<ui::Point> arrow;
    switch (arrowDirection) {
        case Up:
            arrow = {{a, Y0}, {a + kArrowSize, Y0 + kArrowDepth}, {a - kArrowSize, Y0 + kArrowDepth}};
            Y0 += kArrowSize;
            break;
        case Down:
            arrow = {{a, Y1}, {a + kArrowSize, Y1 - kArrowDepth}, {a - kArrowSize, Y1 - kArrowDepth}};
            Y1 -= kArrowSize;
            break;
        case Left:
            arrow = {{X0, a}, {X0 + kArrowDepth, a + kArrowSize}, {X0 + kArrowDepth, a - kArrowSize}};
            X0 += kArrowSize;
            break;
        case Right:
            arrow = {{X1, a}, {X1 - kArrowDepth, a + kArrowSize}, {X1 - kArrowDepth, a - kArrowSize}};
            X1 -= kArrowSize;
            break;
        case None: break;
    }
    if (!arrow.empty()) {
        context.addLines(arrow);
        context.closePath();
        context.fillPath();
    }
    context.addRoundedRect({X0, Y0, X1 - X0, Y1 - Y0}, 2);
    context.fillPath();
}

// --- VnMenuOverlay ---

VnMenuOverlay::VnMenuOverlay(const ui::Rect& frame) : ui::View(frame) {
    setBackgroundColor(ui::Color::clear());
    // A tap anywhere on the overlay closes every menu it holds.
    auto tap = std::make_shared<ui::TapGestureRecognizer>([this](ui::GestureRecognizer&) { singleTap(); });
    addGestureRecognizer(tap);
}

void VnMenuOverlay::singleTap() {
    // keep holds the overlay through the loop, since dismissing removes it from its superview.
    auto keep = shared();
    VnMenu::turnIcon(VnMenu::kIconTurnAngle, 0);
    for (const auto& sub : std::vector<std::shared_ptr<ui::View>>(subviews())) {
        if (auto menu = std::dynamic_pointer_cast<VnMenuView>(sub)) menu->dismissMenu(true);
    }
}

// --- VnMenu ---

VnMenu::~VnMenu() {
    // It stops observing only while services are still installed.
    if (observing && platform::Services::isInstalled()) {
        platform::Services::current().notifications().removeObserver(this, kOrientationWillChange);
    }
}

std::shared_ptr<VnMenu> VnMenu::sharedMenu() {
    auto& state = classState();
    if (!state.shared) state.shared = std::make_shared<VnMenu>();
    return state.shared;
}

void VnMenu::showMenuInView(const std::shared_ptr<ui::View>& view, const ui::Rect& fromRect,
                                      std::vector<std::shared_ptr<VnMenuItem>> menuItems,
                                      const std::shared_ptr<ui::Button>& rightNavButton) {
    // The button is stored before turnIcon, which reads it from the class state; the icon turns
    // from 0 to kIconTurnAngle.
    classState().button = rightNavButton;
    turnIcon(0, kIconTurnAngle);
    sharedMenu()->showMenuInView(view, fromRect, std::move(menuItems));
}

// Goes through the shared instance, creating it if needed. The icon is not turned back here.
void VnMenu::dismissSharedMenu() { sharedMenu()->dismissMenu(); }

std::optional<ui::Color> VnMenu::tintColor() { return classState().tint; }
void VnMenu::setTintColor(std::optional<ui::Color> color) { classState().tint = std::move(color); }
ui::Font VnMenu::titleFont() { return classState().font.value_or(style::boldTitleFont()); }
void VnMenu::setTitleFont(std::optional<ui::Font> font) { classState().font = font; }
std::shared_ptr<ui::Button> VnMenu::rightNavButton() { return classState().button; }

void VnMenu::turnIcon(double from, double to) {
    auto button = classState().button;
    if (!button || !button->imageView()) return;
    // Rotates the icon from `from` to `to` over kIconTurnDuration; the true flag keeps the end
    // angle.
    ui::addLayerAnimation(*button->imageView(), {"transform.rotation.z", from, to, kIconTurnDuration, true});
}

void VnMenu::showMenuInView(const std::shared_ptr<ui::View>& view, const ui::Rect& fromRect,
                            std::vector<std::shared_ptr<VnMenuItem>> menuItems) {
    // A menu that is already open is removed at once, without animation, before the new one is
    // shown.
    if (menuView) {
        menuView->dismissMenu(false);
        menuView = nullptr;
    }
    // The observing flag guards against adding the observer twice while menus are replaced.
    if (!observing) {
        observing = true;
        platform::Services::current().notifications().addObserver(
            this, kOrientationWillChange, bindWeak(*this, &VnMenu::orientationWillChange));
    }
    menuView = std::make_shared<VnMenuView>();
    menuView->showMenuInView(view, fromRect, std::move(menuItems));
}

void VnMenu::dismissMenu() {
    if (menuView) {
        menuView->dismissMenu(false);
        menuView = nullptr;
    }
    // Observation ends with the menu, so a later orientation change does nothing here.
    if (observing) {
        observing = false;
        platform::Services::current().notifications().removeObserver(this, kOrientationWillChange);
    }
}

// An upcoming orientation change closes the menu without animation.
void VnMenu::orientationWillChange() { dismissMenu(); }

}  // namespace mulan
