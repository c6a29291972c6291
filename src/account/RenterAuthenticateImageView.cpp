/*
 * Builds one identity-photo slot: a picture view covered by a MaterialButton whose text, icon,
 * layout and enabled state follow the review state given by materialauth::slotLook. Tapping the
 * button opens a JXActiveView sheet. Its header shows example photos and tips for the slot's tag
 * type, and its two buttons open the camera or the photo library from the screen's navigation
 * stack. A picked photo is scaled to the document size and passed, with the tag type, to the
 * delegate. A stored photo is fetched with a signed request that carries the user's token.
 */
#include "account/RenterAuthenticateImageView.h"

#include <algorithm>

#include "Services/Network/OperationNetworkService.h"
#include "Services/Singleton/JXSingleton.h"
#include "Utils/ScaleImage.h"
#include "account/CameraAccess.h"
#include "account/MaterialAuthRules.h"
#include "controls/JImagePickerController.h"
#include "controls/Style.h"
#include "platform/base/WeakBind.h"
#include "platform/image/ImageCodec.h"
#include "platform/image/ImageDownloader.h"
#include "platform/net/HttpEngine.h"
#include "platform/ui/Application.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include "screen/AbsViewController.h"
#include "Utils/RemoteImage.h"

namespace mulan {

namespace {

// Icon sizes are worked out from this width, scaled from a 320-point screen.
double screenWidth() { return ui::Application::shared().screenBounds().width(); }

// Identity photos go only to their owner's signed request: the API's signed headers and the user's token. They are
// kept in no cache.
void loadIdentityPhoto(const std::string& path, const std::shared_ptr<ui::ImageView>& imageView) {
    // A path that yields no URL sends no request.
    const auto url = remoteImage::imageURLWithPath(path);
    if (!url) return;
    platform::HttpRequest request;
    request.url = *url;
    request.headers = OperationNetworkService::signedHeaders();
    // The token header is added only when the user has a token.
    if (const auto& token = JXSingleton::shareInstance().global.userModel.token) {
        request.headers.emplace_back("token", *token);
    }
    request.timeout = platform::ImageDownloader::kTimeout;
    JXSingleton::shareInstance().networkEngine().send(
        std::move(request), bindWeak(imageView, [](ui::ImageView& view, const platform::HttpResponse& response) {
            // Anything other than a completed 200 response leaves the current picture in place,
            // and so does a body that cannot be decoded.
            if (!response.completed() || response.status != 200) return;
            if (auto picture = platform::decodeImage(response.body)) view.setImage(std::move(picture));
        }));
}

}  // namespace

void MaterialButton::layoutSubviews() {
    ui::Button::layoutSubviews();
    // The fixed rectangles override the base layout only while the image view and title label are
    // still attached to this button.
    if (imageView()->superview() == this) imageView()->setFrame(rectOfImage);
    if (titleLabel()->superview() == this) titleLabel()->setFrame(rectOfLabel);
}

void MaterialButton::hiddenAllSubView() {
    // The subviews are copied into a vector first, because removeFromSuperview changes the list
    // being looped over.
    for (const auto& sub : std::vector<std::shared_ptr<ui::View>>(subviews().begin(), subviews().end())) {
        sub->removeFromSuperview();
    }
    setBackgroundColor(ui::Color::clear());
}

std::shared_ptr<RenterAuthenticateImageView> RenterAuthenticateImageView::make(const ui::Rect& frame,
                                                                               std::int64_t tagType) {
    // build runs only after the slot is owned by a shared_ptr, because addMaterialBtn binds the
    // slot weakly.
    std::shared_ptr<RenterAuthenticateImageView> slot(new RenterAuthenticateImageView(frame, tagType));
    slot->build();
    return slot;
}

AuthenticateImageView::AuthenticateImageView(const ui::Rect& frame, std::int64_t tagType)
    : ui::View(frame), _tagType(tagType) {}

void AuthenticateImageView::build() {
    addMatarialImageview();
    addMaterialBtn();
}

std::shared_ptr<MaterialButton> AuthenticateImageView::makeMaterialButton(const ui::Rect& frame) const {
    return std::make_shared<MaterialButton>(frame);
}

void AuthenticateImageView::setNavigationVC(ui::ViewController* navigation) {
    // The screen is held weakly; passing null clears it.
    navigationVC = navigation ? navigation->weak_from_this() : std::weak_ptr<ui::ViewController>();
}

// The screen's navigation stack when it has one by now (the screen may have been given before it was pushed).
std::shared_ptr<ui::ViewController> AuthenticateImageView::presenter() const {
    // This returns null once the screen is gone, and returns the screen itself while it has no
    // navigation controller.
    auto screen = navigationVC.lock();
    if (!screen) return nullptr;
    if (auto* navigation = screen->navigationController()) return navigation->shared_from_this();
    return screen;
}

std::shared_ptr<AuthenticateImageView> AuthenticateImageView::self() {
    return std::static_pointer_cast<AuthenticateImageView>(shared());
}

void AuthenticateImageView::addMatarialImageview() {
    materialImageView = std::make_shared<ui::ImageView>(bounds());
    materialImageView->setContentMode(ui::ContentMode::AspectFit);
    addSubview(materialImageView);
}

void AuthenticateImageView::addMaterialBtn() {
    const double w = bounds().width(), h = bounds().height();
    // The icon is 30 points on a 320-point screen and about 35.2 on a 375-point screen.
    const double a = screenWidth() * 30 / 320;
    materialButtonn = makeMaterialButton(bounds());
    // The icon is centred across and its bottom sits at the middle; the label starts 5 points
    // below. For a 150 × 100 slot, this puts the icon at (60, 20, 30, 30) and the label at y 55.
    materialButtonn->rectOfImage = {(w - a) / 2, h / 2 - a, a, a};
    materialButtonn->rectOfLabel = {0, h / 2 + 5, w, h / 2};
    materialButtonn->setImage(ui::imageNamed("meterial_auth_311_upload"));
    materialButtonn->setImage(ui::imageNamed("meterial_auth_311_upload_press"), ui::ControlState::Highlighted);
    materialButtonn->imageView()->setContentMode(ui::ContentMode::AspectFit);
    materialButtonn->setTitle("资料仅供审核使用");
    materialButtonn->setTitleColor(style::white());
    materialButtonn->titleLabel()->setFont(style::captionFont());
    materialButtonn->titleLabel()->setTextAlignment(ui::TextAlignment::Center);
    materialButtonn->titleLabel()->setNumberOfLines(0);
    materialButtonn->setBackgroundColor(style::photoVeil());
    materialButtonn->addTarget(this, "onMaterialButtonClick:", ui::ControlEvent::TouchUpInside,
                               bindWeak(*this, &AuthenticateImageView::onMaterialButtonClick));
    addSubview(materialButtonn);
}

void AuthenticateImageView::setAuthenticateState(const mapping::Text& state, const std::string& desc,
                                                       const std::string& path) {
    // An empty path fetches nothing. The fetch starts before the state is checked, so the photo
    // still loads for a state that slotLook does not know.
    if (!path.empty()) loadIdentityPhoto(path, materialImageView);
    const auto look = materialauth::slotLook(state);
    // When slotLook knows the state, the button's title, icon, icon frame and enabled state are
    // set. When it does not, they stay as they were.
    if (!look) return;
    materialButtonn->setTitle(look->showsText ? desc : std::string());
    materialButtonn->setImage(ui::imageNamed(look->image));
    if (look->centredIcon) {
        // The centred icon is 40 points on a 320-point screen and sits in the middle of the slot,
        // replacing the upper-half position.
        const double s = screenWidth() * 40 / 320;
        materialButtonn->rectOfImage = {(bounds().width() - s) / 2, (bounds().height() - s) / 2, s, s};
    }
    materialButtonn->setEnabled(look->enabled);
    // The new rectOfImage takes effect only on the next layoutSubviews.
    materialButtonn->setNeedsLayout();
}

void AuthenticateImageView::onMaterialButtonClick() { addAciveView(); }

void AuthenticateImageView::addAciveView() {
    // The sheet is kept in a field until a button or the close button releases it, and it calls
    // this slot through a weak reference.
    activeView = std::make_shared<JXActiveView>(std::weak_ptr<JXActiveViewDelegate>(self()), "立即拍照", "相册照片");
    activeView->show();
}

std::shared_ptr<ui::View> AuthenticateImageView::headerViewForActiveView(JXActiveView&) {
    auto* window = ui::Application::shared().keyWindow().get();
    // P is 80% of the key window's width plus 10, and e is a third of what remains after 60 points
    // of margin. A 320-point window gives P = 266 and e ≈ 68.7.
    const double P = (window ? window->bounds().width() : screenWidth()) * 0.8 + 10;
    const double e = (P - 60) / 3;
    const auto panel = materialauth::examplePanel(_tagType);
    auto header = std::make_shared<ui::View>(ui::Rect{0, 0, P, 0});
    header->setBackgroundColor(style::white());

    auto addExample = [&](int k, const ui::Rect& frame) {
        auto example = std::make_shared<ui::ImageView>(frame);
        example->setContentMode(ui::ContentMode::AspectFit);
        example->setImage(ui::imageNamed(panel.imageName(k)));
        header->addSubview(example);
        // Index 0 is the good example; indexes 1 to 3 are the faults.
        static const char* captions[] = {"正确示例", "照片模糊", "照片反光", "信息遮挡"};
        // Each caption is a 40-point button under its picture, used only to show an icon beside
        // its title, so touches are turned off.
        auto caption = std::make_shared<ui::Button>(ui::Rect{frame.x(), frame.maxY(), frame.width(), 40});
        caption->setUserInteractionEnabled(false);
        caption->setTitle(captions[k]);
        caption->setTitleColor(style::ink());
        caption->titleLabel()->setFont(k == 0 ? style::detailFont() : style::smallFont());
        caption->setImage(ui::imageNamed(k == 0 ? "meterial_auth_311_true" : "meterial_auth_311_error"));
        header->addSubview(caption);
        // Returns the caption's bottom edge so the next row or the tips can be placed below it.
        return caption->frame().maxY();
    };
    double rowBottom = 0;
    if (panel.examples == 1) {
        // One good photo, lower, under the close button's corner.
        rowBottom = addExample(0, {30, 60, P - 60, (P - 60) * 2 / 3});
    } else {
        // The good example is centred, 1.5e wide and e tall. The three fault images below it, each
        // e wide with 15-point gaps, end 15 points before P, because 3e = P − 60.
        const double rowTop = addExample(0, {(P - 1.5 * e) / 2, 20, 1.5 * e, e}) + 20;
        rowBottom = rowTop;
        for (int k = 1; k <= 3; ++k) {
            rowBottom = addExample(k, {15 + (k - 1) * (e + 15), rowTop, e, 2 * e / 3});
        }
    }
    // The tips' height is measured at their own width, P − 30, at 12 points, with 10 points added.
    const double textHeight = AbsViewController::calculateTextHeight(panel.tips, P - 30, 12) + 10;
    auto tips = std::make_shared<ui::Label>(ui::Rect{15, rowBottom + 20, P - 30, textHeight});
    tips->setText(panel.tips);
    tips->setFont(style::smallFont());
    tips->setTextColor(style::ink());
    tips->setNumberOfLines(0);
    header->addSubview(tips);
    // The header's height is known only once the tips are placed; the header ends 20 points below
    // them.
    header->setFrame({0, 0, P, tips->frame().maxY() + 20});

    // The close button is a 40-point square in the header's top-right corner.
    auto close = std::make_shared<ui::Button>(ui::Rect{P - 40, 0, 40, 40});
    close->setImage(ui::imageNamed("meterial_auth_311_delete"));
    close->addTarget(this, "deleteJXActiveView:", ui::ControlEvent::TouchUpInside,
                     bindWeak(*this, &AuthenticateImageView::deleteJXActiveView));
    header->addSubview(close);
    return header;
}

void AuthenticateImageView::activeViewDidClickCancelButton(JXActiveView&) {
    // The cancel-button callback opens the camera and then releases the sheet.
    doCamera();
    activeView.reset();
}

void AuthenticateImageView::activeViewDidClickDestructiveButton(JXActiveView&) {
    // The destructive-button callback opens the photo library and then releases the sheet.
    selectLocalPhoto();
    activeView.reset();
}

void AuthenticateImageView::deleteJXActiveView() {
    // The close button belongs to the header, so the sheet is hidden here before it is released.
    if (activeView) activeView->hide();
    activeView.reset();
}

void AuthenticateImageView::handOn(const platform::Image& picked) {
    // Photos from both the camera and the library are scaled to the document size here. A photo is
    // dropped when the delegate is gone.
    auto scaled = ScaleImage::scaleImage(picked, materialauth::kDocumentPhotoWidth, materialauth::kDocumentPhotoHeight);
    if (auto target = delegate.lock()) target->authenticateImageView(*this, scaled, _tagType);
}

void AuthenticateImageView::doCamera() {
    // Without a camera that can take photos, or without a screen to present from, the tap does
    // nothing.
    if (!cameraAccess::isCameraAvailable() || !cameraAccess::doesCameraSupportTakingPhotos()) return;
    auto navigation = presenter();
    if (!navigation) return;
    auto camera = std::make_shared<JImagePickerController>();
    if (auto guide = materialauth::cameraGuide(_tagType)) camera->guideTipsStr = *guide;
    // The picked photo comes back through handOn, bound weakly to this slot.
    camera->finishChoose = bindWeak(*this, &AuthenticateImageView::handOn);
    // cameraAccess::checkCameraPermission is passed along with the presentation.
    navigation->presentViewController(camera, true, &cameraAccess::checkCameraPermission);
}

void AuthenticateImageView::selectLocalPhoto() {
    if (!cameraAccess::isPhotoLibraryAvailable()) return;
    auto navigation = presenter();
    if (!navigation) return;
    auto picker = std::make_shared<platform::ImagePickerController>();
    picker->sourceType = platform::ImagePickerController::SourceType::PhotoLibrary;
    // The library picker reports back to this slot through a weak delegate.
    picker->delegate = std::weak_ptr<platform::ImagePickerControllerDelegate>(self());
    navigation->presentViewController(picker, true, &cameraAccess::checkAlbumPermission);
}

void AuthenticateImageView::imagePickerControllerDidFinishPickingMediaWithInfo(
    platform::ImagePickerController& picker, const platform::PickedMedia& info) {
    // The picker is dismissed before the original image is scaled and handed on.
    picker.dismissViewControllerAnimated(true);
    handOn(info.originalImage);
}

}  // namespace mulan
