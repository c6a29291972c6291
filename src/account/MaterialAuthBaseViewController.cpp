/*
 * Gives the document screens their shared frame and handles their photos. viewDidLoad builds the
 * bar, the scroll area and, when materialauth::showsCommitButton allows it, the bottom submit
 * button. A subclass fills the scroll area and turns the button on through setCommitEnabled.
 * Photos arrive through sendImage and are kept by tag in five members, while saveImage and
 * changeImagePath handle files in the caches folder. After a submission, replaceWithStatePage
 * swaps this screen for the state page.
 */
#include "account/MaterialAuthBaseViewController.h"

#include <filesystem>
#include <system_error>
#include <vector>

#include "account/MaterialAuthRules.h"
#include "controls/Style.h"
#include "misc/HelpViewController.h"
#include "platform/Services.h"
#include "platform/base/Files.h"
#include "platform/base/WeakBind.h"
#include "platform/image/ImageCodec.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScrollView.h"

namespace mulan {

namespace fs = std::filesystem;

void MaterialAuthBaseViewController::viewDidLoad() {
    AbsViewController::viewDidLoad();
    view()->setBackgroundColor(style::paper());
    mCustomBar()->addNavigationBarTitle("认证资料");
    // The back item pops this screen; the help item opens the help centre on the tab chosen by
    // materialType.
    mCustomBar()->addLeftTitle(std::nullopt, this,
                               bindWeak(*this, &MaterialAuthBaseViewController::onLeftButtonAction), "common_return",
                               std::nullopt);
    mCustomBar()->addRightTitle(std::nullopt, this, bindWeak(*this, &MaterialAuthBaseViewController::rightAction),
                                "leftSlider_help", std::nullopt);
    // The scroll area is added before the submit button, so the button, added last, lies over the
    // scroll area's bottom 44 points.
    addScrollView();
    // userModel and materialType must be set before the view loads. With no user, or with
    // materialType 2, there is no button and commitButton stays null.
    if (materialauth::showsCommitButton(materialType, userModel)) addCommitBtn();
}

void MaterialAuthBaseViewController::onLeftButtonAction() {
    // Without a navigation controller the back item does nothing.
    if (auto* navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

void MaterialAuthBaseViewController::rightAction() {
    auto help = std::make_shared<HelpViewController>();
    // Any materialType other than 0 opens the owner's tab.
    help->paramStr = materialauth::helpTab(materialType);
    push(help);
}

void MaterialAuthBaseViewController::addScrollView() {
    const ui::Rect screen = view()->bounds();
    // The area starts 64 points down, under the bar, and runs to the bottom of the view. Its
    // content is a fixed 500 points tall and exactly as wide as the screen, so it scrolls only
    // vertically, and only when the view is shorter than 564 points.
    scrollView = std::make_shared<ui::ScrollView>(ui::Rect{0, 64, screen.width(), screen.height() - 64});
    scrollView->setBackgroundColor(ui::Color::clear());
    scrollView->setShowsVerticalScrollIndicator(false);
    scrollView->setShowsHorizontalScrollIndicator(false);
    scrollView->setContentSize({screen.width(), 500});
    view()->addSubview(scrollView);
}

void MaterialAuthBaseViewController::addCommitBtn() {
    const ui::Rect screen = view()->bounds();
    // The button is 44 points tall and flush with the bottom edge: for a view 667 points tall it
    // sits at y 623.
    commitButton = std::make_shared<ui::Button>(ui::Rect{0, screen.height() - 44, screen.width(), 44});
    commitButton->setBackgroundImage(ui::imageNamed("home_bottom_bg"));
    commitButton->setTitle("提交");
    commitButton->setTitleColor(style::white());
    commitButton->addTarget(this, "commitBtnClicked:", ui::ControlEvent::TouchUpInside,
                            bindWeak(*this, &MaterialAuthBaseViewController::commitBtnClicked));
    view()->addSubview(commitButton);
}

void MaterialAuthBaseViewController::setCommitEnabled(bool enabled) {
    // A screen without the button ignores the call.
    if (!commitButton) return;
    // Brought to the front so that views added to the root view after it cannot cover it; a
    // disabled button is shown at half opacity.
    view()->bringSubviewToFront(*commitButton);
    commitButton->setAlpha(enabled ? 1 : 0.5);
    commitButton->setEnabled(enabled);
}

void MaterialAuthBaseViewController::replaceWithStatePage(const std::shared_ptr<ui::ViewController>& page) {
    auto* navigation = navigationController();
    if (!navigation) return;
    // The owning pointer is taken first because it is what std::erase matches in the stack, and it
    // keeps this screen alive until the call ends, after the stack no longer holds it. The screen
    // must be owned by a shared_ptr for shared_from_this to work.
    auto keep = shared_from_this();
    // The page is pushed with animation, then the stack is rewritten without it: Home, Docs
    // becomes Home, Docs, State and then Home, State.
    navigation->pushViewController(page, true);
    auto stack = navigation->viewControllers();
    std::erase(stack, keep);
    navigation->setViewControllers(std::move(stack), false);
}

std::shared_ptr<ui::Label> MaterialAuthBaseViewController::labelWithTitle(const std::string& title,
                                                                          const ui::Rect& frame) {
    // Static, so it builds a centred heading label for any frame without touching a screen.
    auto label = std::make_shared<ui::Label>(frame);
    label->setText(title);
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setBackgroundColor(ui::Color::clear());
    label->setFont(style::headingFont());
    label->setTextColor(style::rowTitle());
    return label;
}

void MaterialAuthBaseViewController::sendImage(const platform::Image& image, std::int64_t type) {
    // Tags are DocumentTag values. kIdCardBack goes to _idCardImg2, and kDriverLicenceBack, like
    // any other tag, is dropped.
    switch (type) {
        case kIdCardFront: _idCardImg1 = image; break;
        case kIdCardBack: _idCardImg2 = image; break;
        case kInsurancePolicy: _insuranceCardImg = image; break;
        case kVehicleLicence: _travelCardImg = image; break;
        case kDriverLicence: _driverCardImg = image; break;
        default: break;
    }
}

std::optional<std::string> MaterialAuthBaseViewController::changeImagePath(const std::optional<std::string>& path,
                                                                           const std::string& newName) {
    // Checking newName keeps the target in the folder of path: with "/c/a.jpg" and "b.jpg" the
    // result is "/c/b.jpg", while "../b.jpg" returns nothing.
    if (!path || path->empty() || !materialauth::isPlainFileName(newName)) return std::nullopt;
    const fs::path moved = fs::path(*path).parent_path() / newName;
    std::error_code ignored;  // a failed move is not reported
    fs::rename(*path, moved, ignored);
    return moved.string();
}

std::optional<std::string> MaterialAuthBaseViewController::saveImage(const platform::Image& image,
                                                                     const std::string& imageName) {
    if (!materialauth::isPlainFileName(imageName)) return std::nullopt;
    // For imageName "id" the file is id.jpg in the caches folder.
    const fs::path file = platform::Services::current().home().caches() / (imageName + ".jpg");
    std::optional<std::string> bytes;
    // PNG is tried first; JPEG at quality 0.6 is used only when PNG encoding yields nothing. An
    // empty image gets no bytes, so nothing is written.
    if (image) bytes = platform::encodePng(*image);
    if (image && !bytes) bytes = platform::encodeJpeg(*image, 0.6);
    if (bytes) platform::files::writeAtomically(file, *bytes);  // a failed write is not reported
    return file.string();
}

}  // namespace mulan
