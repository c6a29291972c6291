/*
 * Builds the renter's document page inside a scroll view: the notice label first, then a request
 * for the renter's pictures whose answer lays out one framed slot per entry of _authTipTitles,
 * each showing its server state, then the agreement line. The view is delegate of every slot: a
 * photo handed up is uploaded at once, and on success its path goes into rentAuthCustomModel and
 * the commit readiness goes to authDelegeta. _arrRenterPicState feeds the layout, the readiness
 * check and the re-upload flag, and it is filled only by the pictures' answer, so slots exist only
 * after that answer.
 */
#include "account/RenterMaterialAuthScrollView.h"

#include "Services/Models/AnswerParts.h"
#include "Services/Network/ApiAnswer.h"
#include "Services/Requests/NWPersonCenter.h"
#include "Services/Singleton/JXSingleton.h"
#include "account/MaterialAuthRules.h"
#include "controls/BlockButton.h"
#include "controls/CommonNoDataView.h"
#include "controls/Style.h"
#include "platform/Services.h"
#include "platform/base/WeakBind.h"
#include "screen/AbsViewController.h"

namespace mulan {

namespace {
constexpr double kSlotGap = 20;
}  // namespace

// build runs only once the shared pointer owns the view, because its request completion is bound
// weakly to the view.
std::shared_ptr<RenterMaterialAuthScrollView> RenterMaterialAuthScrollView::make(const ui::Rect& frame) {
    std::shared_ptr<RenterMaterialAuthScrollView> view(new RenterMaterialAuthScrollView(frame));
    view->build();
    return view;
}

RenterMaterialAuthScrollView::RenterMaterialAuthScrollView(const ui::Rect& frame) : ui::ScrollView(frame) {}

// The notice depends on the stored user's tenantType and the configured hotline; the pictures are
// asked for right away, so the notice shows before any state is known.
void RenterMaterialAuthScrollView::build() {
    const auto& user = JXSingleton::shareInstance().global.userModel;
    const std::string hotline = platform::Services::current().config().string("hotline");
    tipsLabel = addAttributeLabel(materialauth::renterNotice(user.tenantType, hotline), {15, 9},
                                  ui::TextAlignment::Left);
    addSubview(tipsLabel);
    getRenterPicState();
}

void RenterMaterialAuthScrollView::setNavigationVC(ui::ViewController* navigation) {
    // A null screen clears the weak reference. Slots copy this value when they are laid out, so it
    // must be set before the pictures' answer arrives; setting it later does not reach existing
    // slots.
    navigationVC = navigation ? navigation->weak_from_this() : std::weak_ptr<ui::ViewController>();
}

std::shared_ptr<ui::Label> RenterMaterialAuthScrollView::addAttributeLabel(const std::string& text, ui::Point,
                                                                          ui::TextAlignment alignment) {
    // The label spans the width less 15 points on each side; its height is the text measured at
    // size 16 plus 5 spare points, so a measured 60 gives a 65-point label at y 19.
    const double width = bounds().width() - 30;
    const double height = AbsViewController::calculateTextHeight(text, width, 16);
    auto label = labelWithTitle(text, {15, 19, width, height + 5}, 16, style::rowTitle(), alignment);
    label->setNumberOfLines(0);
    return label;
}

std::shared_ptr<ui::Label> RenterMaterialAuthScrollView::labelWithTitle(const std::string& title, const ui::Rect& rect,
                                                                        double fontSize, const ui::Color& fontColor,
                                                                        ui::TextAlignment alignment) {
    auto label = std::make_shared<ui::Label>(rect);
    label->setText(title);
    label->setFont(ui::Font::system(fontSize));
    label->setTextColor(fontColor);
    label->setTextAlignment(alignment);
    label->setBackgroundColor(ui::Color::clear());
    return label;
}

// The completion is bound weakly, so an answer arriving after the page is gone is dropped. On
// failure the retry action calls this method again.
void RenterMaterialAuthScrollView::getRenterPicState() {
    auto request = std::make_shared<NWPersonCenter>();
    request->setCompletion(bindWeak(*this, [](RenterMaterialAuthScrollView& view, const ApiAnswer& answer) {
        if (!answer.ok()) {
            // The notice stays; the slots, whose states are not known, give way to the failure and a new ask.
            return CommonNoDataView::showFailureIn(view, answer.failureTip(),
                                                  bindWeak(view, &RenterMaterialAuthScrollView::getRenterPicState),
                                                  view.tipsLabel->frame().maxY() + 10);
        }
        // Clears any failure view left by an earlier try.
        CommonNoDataView::showIn(view, false, "");
        // A missing or unreadable images list counts as an empty list.
        view._arrRenterPicState = answer.records<UserPicturesModel>("images").value_or(std::vector<UserPicturesModel>{});
        // The record is built before the slots and the delegate is told last, so readiness
        // reflects the fresh list.
        view.createRentAuthCustomModel();
        view.addAuthDefaultView();
        view.tellDelegate();
    }));
    request->showAlert = false;  // told on the page
    request->userGetTenantPicturesInfo();
}

void RenterMaterialAuthScrollView::createRentAuthCustomModel() {
    rentAuthCustomModel =
        std::make_shared<UserRentAuthCustomModel>(UserRentAuthCustomModel::renterPictures(_arrRenterPicState));
}

void RenterMaterialAuthScrollView::addAuthDefaultView() {
    const double W = bounds().width();
    // Block height keeps the photo area at a 290:90 ratio plus 40 points for the caption: a
    // 320-point width gives 290 × 90 / 290 + 40 = 130, and the second block starts 150 points
    // below the first.
    const double h = (W - 30) * 90 / 290 + 40;
    const double top = tipsLabel->frame().maxY() + 10;
    for (std::size_t i = 0; i < _authTipTitles.size(); ++i) {
        const auto& tip = _authTipTitles[i];
        auto block = addAuthDefaultViewWithRect({15, top + static_cast<double>(i) * (h + kSlotGap), W - 30, h},
                                                tip.title);
        auto picture = getCurrentRenterPicturesModel(tip.tagType);
        if (!picture) {
            picture.emplace();
            // With no server picture the slot gets state "-1", which setAuthenticateState treats
            // as outside 0 to 6, so the slot keeps its default look.
            picture->state = "-1";
        }
        // The slot is 44 points shorter than its block, so the 43-point caption bar stays
        // uncovered.
        auto slot = RenterAuthenticateImageView::make({0, 0, block->bounds().width(), h - 44}, tip.tagType);
        // shared() requires this view to be owned by a shared pointer, which make guarantees.
        slot->delegate = std::weak_ptr<AuthenticateImageViewDelegate>(
            std::static_pointer_cast<RenterMaterialAuthScrollView>(shared()));
        slot->navigationVC = navigationVC;
        slot->setAuthenticateState(picture->state, picture->desc.value_or(""), picture->pic.value_or(""));
        block->addSubview(slot);
        slots.push_back(slot);
        // Content height is set after the last block: its bottom plus 40.
        if (i + 1 == _authTipTitles.size()) setContentSize({W, block->frame().maxY() + 40});
    }
    // With the three titles, this puts the strip 10 points below the last block: with h 130 and a
    // notice ending at 100, the last block ends at 100 + 390 + 50 = 540 and the strip starts at
    // 550, ending at 580, the content height.
    agreementX = tipsLabel->frame().y() + tipsLabel->frame().height() + 3 * h + 3 * kSlotGap;
    configureAgreementView();
}

std::shared_ptr<ui::View> RenterMaterialAuthScrollView::addAuthDefaultViewWithRect(const ui::Rect& rect,
                                                                                  const std::string& title) {
    auto block = slotFrameView(rect, title);
    addSubview(block);
    return block;
}

std::shared_ptr<ui::View> RenterMaterialAuthScrollView::slotFrameView(const ui::Rect& rect, const std::string& title) {
    auto block = std::make_shared<ui::View>(rect);
    // The photo area is 40 points short of the block while the 43-point caption bar starts 43
    // points from the bottom, so the bar overlaps the photo area by 3 points.
    auto photoArea = std::make_shared<ui::View>(ui::Rect{0, 0, rect.width(), rect.height() - 40});
    photoArea->setBackgroundColor(style::photoBack());
    block->addSubview(photoArea);
    auto titleBar = labelWithTitle(title, {0, rect.height() - 43, rect.width(), 43}, 15, style::rowTitle(),
                                   ui::TextAlignment::Center);
    titleBar->setBackgroundColor(style::white());
    titleBar->setBorderWidth(0.5);
    titleBar->setBorderColor(style::grey());
    block->addSubview(titleBar);
    return block;
}

void RenterMaterialAuthScrollView::configureAgreementView() {
    const double width = bounds().width() - 30;
    // The strip is 30 points tall; the clear 44-point button laid over its label makes the whole
    // line tappable.
    auto strip = std::make_shared<ui::View>(ui::Rect{15, agreementX, width, 30});
    strip->setBackgroundColor(ui::Color::clear());
    auto label = labelWithTitle("", {0, 0, width, 30}, 14, style::link(), ui::TextAlignment::Left);
    label->setAttributedText({{"我已同意", style::detailFont(), style::hint()},
                              {"《沐岚租车租客认证协议》", style::detailFont(), style::link()}});
    strip->addSubview(label);
    auto link = std::make_shared<BlockButton>(ui::Rect{0, 0, width, 44});
    link->setBackgroundColor(ui::Color::clear());
    link->setClickActionBlock(bindWeak(*this, [](RenterMaterialAuthScrollView& view) {
        // The tap reaches the delegate only while it still exists; otherwise nothing happens.
        if (auto target = view.authDelegeta.lock()) target->jumpToAgreementViewController();
    }));
    strip->addSubview(link);
    addSubview(strip);
}

std::optional<UserPicturesModel> RenterMaterialAuthScrollView::getCurrentRenterPicturesModel(std::int64_t tag) const {
    return materialauth::currentPicture(_arrRenterPicState, tag);
}

// False until the first pictures' answer has built the record.
bool RenterMaterialAuthScrollView::isCanCommit() const {
    return rentAuthCustomModel && materialauth::isCanCommit(*rentAuthCustomModel, _arrRenterPicState);
}

void RenterMaterialAuthScrollView::reloadRentAuthCustomModel(const std::string& path, std::int64_t tag) {
    // An upload that completes before any record exists first creates an empty one, so its path is
    // not lost.
    if (!rentAuthCustomModel) rentAuthCustomModel = std::make_shared<UserRentAuthCustomModel>();
    materialauth::recordUpload(*rentAuthCustomModel, _arrRenterPicState, path, tag);
}

void RenterMaterialAuthScrollView::tellDelegate() {
    // The delegate gets the shared record itself, so uploads recorded later change what it holds.
    if (auto target = authDelegeta.lock()) target->renterMaterialAuthScrollView(*this, rentAuthCustomModel, isCanCommit());
}

void RenterMaterialAuthScrollView::authenticateImageView(AuthenticateImageView& slot,
                                                         const platform::Image& image, std::int64_t type) {
    // The button stays disabled for the whole upload so the slot cannot send a second photo
    // meanwhile.
    slot.materialButtonn->setEnabled(false);
    const auto kind = materialauth::renterPictureType(type);
    auto request = std::make_shared<NWPersonCenter>();
    // The slot is held weakly: a slot removed during the upload is not kept alive, and the record
    // and delegate are still updated.
    std::weak_ptr<AuthenticateImageView> weakSlot = std::static_pointer_cast<AuthenticateImageView>(slot.shared());
    request->setCompletion(bindWeak(*this, [weakSlot, image, type](RenterMaterialAuthScrollView& view,
                                                                   const ApiAnswer& answer) {
        auto uploaded = weakSlot.lock();
        // A failed upload leaves the record, the states and the slot's look as they were.
        const auto path = answer.record<UploadedPicture>().value_or(UploadedPicture{}).path;
        if (answer.ok() && path) {
            if (uploaded) {
                uploaded->materialImageView->setImage(image);
                // The button's image, title and veil are removed so the new photo shows through,
                // while the button still takes taps.
                uploaded->materialButtonn->hiddenAllSubView();
            }
            view.reloadRentAuthCustomModel(*path, type);
            view.tellDelegate();
        }
        // Re-enabled after success and failure alike, as long as the slot still exists.
        if (uploaded) uploaded->materialButtonn->setEnabled(true);
    }));
    // An unknown document tag sends an empty kind; the re-upload flag is taken from the state list
    // as it stands at sending time.
    request->userAuthenUploadPictureWithImages({UploadFile(image)}, kind.value_or(""), "",
                                               materialauth::reUploadFlag(type, _arrRenterPicState));
}

}  // namespace mulan
