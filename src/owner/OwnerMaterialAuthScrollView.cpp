/*
 * Shows one upload slot per document of the chosen kind under a tips label, filled from the car's
 * picture records. Creation goes through make, which loads the records; success builds the model,
 * then the slots, then reports to the screen. A slot's new photo is uploaded right away, and on
 * success the path and states are recorded before the screen hears about completeness again.
 * Records, model and slots live in public fields that the screen and these callbacks share.
 */
#include "owner/OwnerMaterialAuthScrollView.h"

#include "Services/Models/AnswerParts.h"
#include "Services/Network/ApiAnswer.h"
#include "Services/Notifications.h"
#include "Services/Requests/NWPersonCenter.h"
#include "Services/Singleton/JXSingleton.h"
#include "account/RenterMaterialAuthScrollView.h"
#include "controls/CommonNoDataView.h"
#include "controls/Style.h"
#include "owner/OwnerMaterialAuthViewController.h"
#include "platform/base/WeakBind.h"
#include "screen/AbsViewController.h"

namespace mulan {

namespace {
constexpr double kOwnerSlotGap = 20;
}  // namespace

// The constructor is private so that every page is owned by a shared_ptr before the load starts;
// the load's completion and the slot delegates hold weak references to it.
std::shared_ptr<OwnerMaterialAuthScrollView> OwnerMaterialAuthScrollView::make(const ui::Rect& frame, int kind,
                                                                               std::optional<std::string> car) {
    std::shared_ptr<OwnerMaterialAuthScrollView> page(new OwnerMaterialAuthScrollView(frame, kind, std::move(car)));
    page->getOnwerOrCarPicState();
    return page;
}

OwnerMaterialAuthScrollView::OwnerMaterialAuthScrollView(const ui::Rect& frame, int kind,
                                                         std::optional<std::string> car)
    : ui::ScrollView(frame), materialAuthType(kind), carId(std::move(car)),
      authTipTitles(ownerdocuments::slots(kind)) {
    const std::string text = ownerdocuments::tips(kind);
    const double width = frame.width() - 30;
    // The label is sized to its text: the measured height at 16 points plus 5, with a 15-point
    // margin on each side.
    tipsLabel = RenterMaterialAuthScrollView::labelWithTitle(
        text, {15, 19, width, AbsViewController::calculateTextHeight(text, width, 16) + 5}, 16, style::rowTitle(),
        ui::TextAlignment::Left);
    tipsLabel->setNumberOfLines(0);
    addSubview(tipsLabel);
}

void OwnerMaterialAuthScrollView::getOnwerOrCarPicState() {
    auto request = std::make_shared<NWPersonCenter>();
    // Bound weakly, so an answer arriving after the page is gone touches nothing.
    request->setCompletion(bindWeak(*this, [](OwnerMaterialAuthScrollView& page, const ApiAnswer& answer) {
        if (!answer.ok()) {
            // The notice stays; the slots, whose states are not known, give way to the failure and a new ask.
            return CommonNoDataView::showFailureIn(page, answer.failureTip(),
                                                  bindWeak(page, &OwnerMaterialAuthScrollView::getOnwerOrCarPicState),
                                                  page.tipsLabel->frame().maxY() + 10);
        }
        // Clears any earlier failure view before the slots are built, for example after a
        // successful retry.
        CommonNoDataView::showIn(page, false, "");
        page.arrRenterPicState =
            answer.records<UserPicturesModel>("images").value_or(std::vector<UserPicturesModel>{});
        // The model is built before the slots and before tellScreen, so the screen's completeness
        // check sees the loaded paths.
        page.createRentAuthCustomModel();
        page.addAuthDefaultView();
        page.tellScreen();
    }));
    request->showAlert = false;  // told on the page
    request->carAuthPictures(carId.value_or(""));
}

void OwnerMaterialAuthScrollView::createRentAuthCustomModel() {
    rentAuthCustomModel = UserRentAuthCustomModel::ownerPictures(arrRenterPicState);
}

void OwnerMaterialAuthScrollView::addAuthDefaultView() {
    // Example with width 375: H = 345 × 90 / 290 + 40 ≈ 147.1, and slot i starts at top + i ×
    // 167.1.
    const double W = bounds().width();
    const double H = ownerdocuments::slotFrameHeight(W);
    const double top = tipsLabel->frame().maxY() + 10;
    const auto page = std::static_pointer_cast<OwnerMaterialAuthScrollView>(shared());
    for (std::size_t i = 0; i < authTipTitles.size(); ++i) {
        const auto& tip = authTipTitles[i];
        auto frame = RenterMaterialAuthScrollView::slotFrameView(
            {15, top + static_cast<double>(i) * (H + kOwnerSlotGap), W - 30, H}, tip.title);
        addSubview(frame);
        const auto picture = getCurrentRenterPicturesModel(tip.tag);
        // The image fills the frame except its bottom 44 points, which leaves room for the caption
        // bar.
        auto slot = OwnerAuthenticateImageView::make({0, 0, frame->bounds().width(), H - 44}, tip.tag);
        slot->delegate = std::weak_ptr<AuthenticateImageViewDelegate>(page);
        slot->navigationVC = navigationVC;
        slot->setAuthenticateState(picture.state, picture.desc.value_or(""), picture.pic.value_or(""));
        frame->addSubview(slot);
        slots.push_back(slot);
        // The content size follows the last slot's bottom plus 40. Both kinds have at least two
        // slots, so it is always set.
        if (i + 1 == authTipTitles.size()) setContentSize({W, frame->frame().maxY() + 40});
    }
}

UserPicturesModel OwnerMaterialAuthScrollView::getCurrentRenterPicturesModel(std::int64_t tag) const {
    return ownerdocuments::slotPicture(arrRenterPicState, tag);
}

bool OwnerMaterialAuthScrollView::isCanCommit() const {
    return ownerdocuments::isCanCommit(materialAuthType, rentAuthCustomModel, arrRenterPicState);
}

void OwnerMaterialAuthScrollView::reloadRentAuthCustomModel(const std::string& path, std::int64_t tag) {
    ownerdocuments::recordUpload(rentAuthCustomModel, arrRenterPicState, path, tag);
}

void OwnerMaterialAuthScrollView::tellScreen() {
    if (auto screen = authDelegeta.lock()) screen->ownerMaterialAuthScrollView(*this, rentAuthCustomModel, isCanCommit());
}

void OwnerMaterialAuthScrollView::authenticateImageView(AuthenticateImageView& slot, const platform::Image& image,
                                                        std::int64_t type) {
    // The button stays disabled until the answer arrives, so the same slot cannot start a second
    // upload meanwhile.
    slot.materialButtonn->setEnabled(false);
    std::weak_ptr<AuthenticateImageView> weakSlot = std::static_pointer_cast<AuthenticateImageView>(slot.shared());
    // The page is held until the answer: an upload the server took still updates the car, the records and the
    // side menu after the screen has closed (telling no screen then).
    auto page = std::static_pointer_cast<OwnerMaterialAuthScrollView>(shared());
    auto request = std::make_shared<NWPersonCenter>();
    // The slot is held weakly, while the image and tag are captured by value for use after the
    // upload.
    request->setCompletion([page, weakSlot, image, type](const ApiAnswer& answer) {
        auto uploaded = weakSlot.lock();
        const auto upload = answer.record<UploadedPicture>().value_or(UploadedPicture{});
        // Success needs both an OK answer and a returned path; without a path nothing is recorded.
        if (answer.ok() && upload.path) {
            // The server's car id becomes the global one, which submittedCarId falls back to when
            // the screen has none.
            JXSingleton::shareInstance().global.carId = upload.carId;
            if (uploaded) {
                uploaded->materialImageView->setImage(image);
                uploaded->materialButtonn->hiddenAllSubView();
            }
            notify::post(notify::RefreshValidate);
            auto screen = page->parentVC.lock();
            if (screen && screen->finishCommit) screen->finishCommit();
            // The upload is recorded before tellScreen, so isCanCommit counts the new path and
            // resets that type's states to "0".
            page->reloadRentAuthCustomModel(*upload.path, type);
            page->tellScreen();
        }
        // A failed upload leaves the records and the slot's look as they were.
        if (uploaded) uploaded->materialButtonn->setEnabled(true);
    });
    // The re-upload flag is computed from the records as they stand before this upload.
    request->userAuthenUploadPictureWithImages({UploadFile(image)}, ownerdocuments::pictureType(type).value_or(""),
                                               carId.value_or(""), ownerdocuments::reUploadFlag(type, arrRenterPicState));
}

}  // namespace mulan
