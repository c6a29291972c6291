/*
 * Builds the update prompt card and its two interchangeable button strips. show() makes a card 0.8
 * of the key window's width, or of the screen's when there is no key window, centres it, attaches
 * it and records it weakly so lastShown() can read it back without keeping it alive.
 * setAppVersionModel needs the card's width already set, as show() does, because it measures the
 * notes at that width, then grows the height and re-centres. A button tap goes to its strip's weak
 * delegate, which is the card, set when the strip is first created, and the card passes it on to
 * its own weak delegate.
 */
#include "app/JXVersionUpdateMenu.h"

#include "controls/Style.h"
#include "platform/Services.h"
#include "platform/ui/Application.h"
#include "platform/ui/Window.h"
#include "screen/AbsViewControllerToolbox.h"

namespace mulan {

namespace {

// Every strip button is built here, so the cancel, optional-update and forced-update buttons share
// one font.
std::shared_ptr<ui::Button> stripButton(const std::string& title, const ui::Color& color) {
    auto button = std::make_shared<ui::Button>();
    button->setTitle(title);
    button->setTitleColor(color);
    button->titleLabel()->setFont(style::standardFont());
    return button;
}

// Because the slot is weak, lastShown() returns null once nothing else owns the card, for example
// after hideWithCompletionHandler has removed it from the window.
struct LastShownMenu {
    std::weak_ptr<JXVersionUpdateMenu> menu;
};
// The lambda supplies a fresh holder for the services to keep when they have none of this type
// yet.
LastShownMenu& lastShownMenu() {
    return platform::Services::current().get<LastShownMenu>([] { return std::make_shared<LastShownMenu>(); });
}

// Without a key window the view keeps its current centre.
void centreOnKeyWindow(ui::View& view) {
    if (auto window = ui::Application::shared().keyWindow()) view.setCenter(window->bounds().center());
}

}  // namespace

// --- Strips ---

JXVersionUpdateItem::JXVersionUpdateItem() {
    cancelButton = stripButton("以后再说", ui::Color::gray());
    updateButton = stripButton("立即更新", style::systemBlue());
    // The buttons belong to this strip, so their actions never outlive it.
    cancelButton->addTarget(this, "clickCancelBtn", ui::ControlEvent::TouchUpInside, [this](ui::Control&) { clickCancelBtn(); });
    updateButton->addTarget(this, "clickUpdateBtn", ui::ControlEvent::TouchUpInside, [this](ui::Control&) { clickUpdateBtn(); });
    setBorderColor(style::separator());
    addSubview(cancelButton);
    addSubview(updateButton);
}

std::shared_ptr<JXVersionUpdateItem> JXVersionUpdateItem::versionUpdateItem() {
    return std::make_shared<JXVersionUpdateItem>();
}

void JXVersionUpdateItem::clickCancelBtn() {
    // A weak delegate that has gone makes the tap do nothing.
    if (auto d = delegate.lock()) d->versionUpdateItemDidClickCancelButton(*this);
}

void JXVersionUpdateItem::clickUpdateBtn() {
    if (auto d = delegate.lock()) d->versionUpdateItemDidClickUpdateButton(*this);
}

// Splits the strip into equal halves: on a 300-wide strip, cancel spans x 0 to 150 and update
// spans x 150 to 300, both at full height.
void JXVersionUpdateItem::layoutSubviews() {
    const ui::Rect b = bounds();
    cancelButton->setFrame({0, 0, b.size.width / 2, b.size.height});
    updateButton->setFrame({b.size.width / 2, 0, b.size.width / 2, b.size.height});
}

JXVersionForcedUpdateItem::JXVersionForcedUpdateItem() {
    updateButton = stripButton("立即更新", style::systemBlue());
    updateButton->addTarget(this, "clickForcedUpdateBtn", ui::ControlEvent::TouchUpInside,
                            [this](ui::Control&) { clickForcedUpdateBtn(); });
    addSubview(updateButton);
}

std::shared_ptr<JXVersionForcedUpdateItem> JXVersionForcedUpdateItem::versionForcedUpdateItem() {
    return std::make_shared<JXVersionForcedUpdateItem>();
}

void JXVersionForcedUpdateItem::clickForcedUpdateBtn() {
    if (auto d = delegate.lock()) d->versionForcedUpdateItemDidClickForcedUpdateButton(*this);
}

// The single forced button takes the whole strip.
void JXVersionForcedUpdateItem::layoutSubviews() { updateButton->setFrame(bounds()); }

// --- The prompt ---

JXVersionUpdateMenu::JXVersionUpdateMenu() {
    setBackgroundColor(ui::Color::whiteColor());
    headerLabel = std::make_shared<ui::Label>();
    headerLabel->setText("发现新版本");
    headerLabel->setFont(style::boldHeadingFont());
    headerLabel->setTextAlignment(ui::TextAlignment::Center);
    versionLabel = std::make_shared<ui::Label>();
    versionLabel->setFont(style::bodyFont());
    versionLabel->setTextColor(ui::Color::gray());
    versionLabel->setTextAlignment(ui::TextAlignment::Center);
    versionExplainLabel = std::make_shared<ui::Label>();
    versionExplainLabel->setFont(style::bodyFont());
    // Zero lets the notes wrap onto any number of lines; the label's height comes from
    // notesHeight_ in layoutSubviews.
    versionExplainLabel->setNumberOfLines(0);
    bottomView = std::make_shared<ui::View>();
    for (const auto& view : std::initializer_list<std::shared_ptr<ui::View>>{headerLabel, versionLabel,
                                                                            versionExplainLabel, bottomView}) {
        addSubview(view);
    }
}

std::shared_ptr<JXVersionUpdateMenu> JXVersionUpdateMenu::versionUpdateMenu() {
    return std::make_shared<JXVersionUpdateMenu>();
}

std::shared_ptr<JXVersionUpdateMenu> JXVersionUpdateMenu::show() {
    auto menu = versionUpdateMenu();
    auto window = ui::Application::shared().keyWindow();
    // For a 375-wide key window the card is 300 wide.
    const double width = 0.8 * (window ? window->bounds().size.width : ui::Application::shared().screenBounds().size.width);
    // notesHeight_ is still 0 here, so the first height is 138.5 + 44 = 182.5.
    menu->setFrame({0, 0, width, kFixedHeight + kStripHeight});
    centreOnKeyWindow(*menu);
    menu->setCornerRadius(10);
    menu->setClipsToBounds(true);
    // Without a key window the card is added nowhere, but it is still recorded as last shown and
    // returned.
    if (window) window->addSubview(menu);
    lastShownMenu().menu = menu;
    return menu;
}

void JXVersionUpdateMenu::hideWithCompletionHandler(const std::function<void()>& completion) {
    auto window = ui::Application::shared().keyWindow();
    if (!window) return;
    for (const auto& menu : ui::subviewsOfType<JXVersionUpdateMenu>(*window)) {
        menu->removeFromSuperview();
        // The completion runs once for each prompt removed, and not at all when no prompt is found
        // or there is no key window.
        if (completion) completion();
    }
}

std::shared_ptr<JXVersionUpdateMenu> JXVersionUpdateMenu::lastShown() { return lastShownMenu().menu.lock(); }

void JXVersionUpdateMenu::setAppVersionModel(const AppVersionModel& model) {
    appVersionModel = model;
    versionLabel->setText(model.iosVersion.value_or(""));
    std::string notes = model.iosVersionExplain.value_or("");
    // Each "::" becomes one newline and the search resumes just past the inserted newline, so
    // "a::b::c" becomes the three lines "a", "b" and "c".
    for (auto at = notes.find("::"); at != std::string::npos; at = notes.find("::", at + 1)) notes.replace(at, 2, "\n");
    versionExplainLabel->setText(notes);
    const double width = frame().size.width;
    // Measured at the card width minus the 30 points of side insets the label gets in
    // layoutSubviews, so the measured height matches the label's real width.
    notesHeight_ = AbsViewControllerToolbox::calculateTextHeight(notes, width - 30, 15);
    ui::Rect f = frame();
    // Notes measuring 60 give a card of 60 + 138.5 + 44 = 242.5.
    f.size.height = notesHeight_ + kFixedHeight + kStripHeight;
    setFrame(f);
    centreOnKeyWindow(*this);

    // Creating a strip calls shared_from_this, so the card must already be owned by a shared_ptr,
    // as the factories here ensure. Both strips are created and kept; only visibility picks one.
    const auto& optional = versionUpdateItem();
    const auto& forced = versionForcedUpdateItem();
    // isForcedUpdate has to be set before this call; changing it afterwards does not swap the
    // strips until setAppVersionModel runs again.
    optional->setHidden(isForcedUpdate);
    forced->setHidden(!isForcedUpdate);
    layoutSubviews();  // the strip in use takes the bounds of the button area
}

const std::shared_ptr<JXVersionUpdateItem>& JXVersionUpdateMenu::versionUpdateItem() {
    if (!versionUpdateItem_) {
        versionUpdateItem_ = JXVersionUpdateItem::versionUpdateItem();
        // The card inherits the delegate interface, so the cast succeeds. The strip holds it only
        // weakly and so does not keep the card alive.
        versionUpdateItem_->delegate = std::dynamic_pointer_cast<JXVersionUpdateItemDelegate>(shared_from_this());
        bottomView->addSubview(versionUpdateItem_);
    }
    return versionUpdateItem_;
}

const std::shared_ptr<JXVersionForcedUpdateItem>& JXVersionUpdateMenu::versionForcedUpdateItem() {
    if (!versionForcedUpdateItem_) {
        versionForcedUpdateItem_ = JXVersionForcedUpdateItem::versionForcedUpdateItem();
        versionForcedUpdateItem_->delegate =
            std::dynamic_pointer_cast<JXVersionForcedUpdateItemDelegate>(shared_from_this());
        bottomView->addSubview(versionForcedUpdateItem_);
    }
    return versionForcedUpdateItem_;
}

void JXVersionUpdateMenu::layoutSubviews() {
    const double width = bounds().size.width;
    headerLabel->setFrame({15, 20, width - 30, 22});
    versionLabel->setFrame({15, 52, width - 30, 18});
    // The notes start at 84.5 and the strip fills the last 44 points, so 138.5 − 84.5 leaves a
    // 54-point gap between the notes and the strip.
    versionExplainLabel->setFrame({15, 84.5, width - 30, notesHeight_});
    bottomView->setFrame({0, bounds().size.height - kStripHeight, width, kStripHeight});
    // Each strip, hidden or not, gets the full strip area, so switching which one is visible needs
    // no new layout.
    for (const auto& strip : bottomView->subviews()) strip->setFrame(bottomView->bounds());
}

void JXVersionUpdateMenu::versionUpdateItemDidClickCancelButton(JXVersionUpdateItem&) {
    if (auto d = delegate.lock()) d->versionUpdateMenuDidClickCancelButton(*this);
}

void JXVersionUpdateMenu::versionUpdateItemDidClickUpdateButton(JXVersionUpdateItem&) {
    if (auto d = delegate.lock()) d->versionUpdateMenuDidClickUpdateButton(*this);
}

// The forced button reports the same update event as the optional one, so the card's delegate can
// only tell them apart through isForcedUpdate.
void JXVersionUpdateMenu::versionForcedUpdateItemDidClickForcedUpdateButton(JXVersionForcedUpdateItem&) {
    if (auto d = delegate.lock()) d->versionUpdateMenuDidClickUpdateButton(*this);
}

}  // namespace mulan
