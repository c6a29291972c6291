/*
 * Drives the personal-centre screen: a four-section table (head picture; phone, nickname, sex and
 * signature; emergency phone; deposit reduction). Its rows are first filled from texts stored on
 * the device and the session's user record, then from the profile that getSearchUserInfo fetches.
 * Each row's editor writes its result both into searchInfoModel and into the tapped cell, and
 * runChangeCheck compares that profile with the stored texts to add the save button. Saving sends
 * nickname, sex and signature, then writes the profile to the device and leaves. The head picture
 * goes its own way: picked, cropped round, scaled and uploaded at once.
 */
#include "account/PersonCenterController.h"

#include "Services/Cache/PUserDefaultsCache.h"
#include "Services/Models/AnswerParts.h"
#include "Services/Network/ApiAnswer.h"
#include "Services/Notifications.h"
#include "Services/Requests/NWUserInfo.h"
#include "Services/Singleton/JXSingleton.h"
#include "Utils/RemoteImage.h"
#include "Utils/ScaleImage.h"
#include "account/BottomButton.h"
#include "account/CameraAccess.h"
#include "account/EmergencyContactViewController.h"
#include "account/PersonHeadImageCell.h"
#include "account/PersonIdiographController.h"
#include "controls/CommonNoDataView.h"
#include "controls/CommonPickerViewActionSheet.h"
#include "controls/PersonInfoCell.h"
#include "controls/Style.h"
#include "payment/SesameViewController.h"
#include "platform/Services.h"
#include "platform/base/WeakBind.h"
#include "platform/camera/PhotoLibrary.h"
#include "platform/outside/Analytics.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ToastCenter.h"

namespace mulan {

namespace {

using Source = platform::ImagePickerController::SourceType;

// Side of the square the cropped head picture is scaled to before it is uploaded.
constexpr double kHeadSide = 256;

// Shared session model; its userModel supplies the phone that keys every stored text, and the
// nickname, sex, head picture and deposit reduction.
GlobalModel& global() { return JXSingleton::shareInstance().global; }
// Device key-value store holding the head picture name and the profile texts under profileKey
// keys.
platform::Defaults& defaults() { return platform::Services::current().defaults(); }

// The dark ink marks a value the user set or may change; the hint colour marks a placeholder or a
// value that cannot be changed here.
void setValue(PersonInfoCell& cell, const std::string& text, bool dark) {
    cell.rightLabel->setText(text);
    cell.rightLabel->setTextColor(dark ? style::ink() : style::hint());
}

// True only for a present, non-empty text, so an empty string falls back like a missing one.
bool hasText(const mapping::Text& value) { return value && !value->empty(); }

}  // namespace

// Used for delegates, which are held weakly, and for completions that must keep the screen alive;
// shared_from_this requires the screen to be already owned by a shared_ptr.
std::shared_ptr<PersonCenterController> PersonCenterController::self() {
    return std::static_pointer_cast<PersonCenterController>(shared_from_this());
}

// The reader queries defaults() on every call, so the change check always compares against what
// the device holds at that moment, including after a save.
personcenter::StoredText PersonCenterController::storedText() const {
    return [](const std::string& key) { return defaults().string(key); };
}

// The row texts are built before the table asks for cells, because cells read arrayPersonInfo. The
// profile request is sent before the table exists, and its completion returns early while
// tableViewPerson is still null.
void PersonCenterController::viewDidLoad() {
    AbsViewController::viewDidLoad();
    view()->setBackgroundColor(style::paper());
    mCustomBar()->addNavigationBarTitle("个人中心");
    createInfoDefaultValue();
    getSearchUserInfo();
    createPersonCenterTableView();
}

// Back from 押金减免: the deposit row follows what the credit authorisation gave.
void PersonCenterController::viewWillAppear(bool animated) {
    AbsViewController::viewWillAppear(animated);
    // Only section 3 is reloaded, so unsaved edits written straight into the other cells survive
    // the return.
    if (tableViewPerson) tableViewPerson->reloadRowsAtIndexPaths({ui::IndexPath{3, 0}});
}

void PersonCenterController::createInfoDefaultValue() {
    // Rows are keyed by the session phone: with phone P the nickname is read from key P followed
    // by "nickName", and a missing phone leaves the bare word as the key.
    arrayPersonInfo = personcenter::arrayPersonInfo(storedText(), global().userModel.phone);
}

void PersonCenterController::getSearchUserInfo() {
    auto request = std::make_shared<NWUserInfo>();
    request->setCompletion(bindWeak(*this, [](PersonCenterController& screen, const ApiAnswer& answer) {
        if (!screen.tableViewPerson) return;
        // A failed answer and an ok answer without a baseUser record both end as no profile, and
        // the retry footer is shown.
        auto profile = answer.ok() ? answer.record<UserSearchInfoModel>("baseUser") : std::nullopt;
        if (!profile) {
            // The rows keep what is known (stored texts, the session's record), which may be old: a line under
            // them says the refresh failed. A success without a profile is a damaged answer.
            const double width = screen.tableViewPerson->bounds().width();
            return screen.tableViewPerson->setTableFooterView(CommonNoDataView::compactFailure(
                {0, 10, width, 72}, answer.unusableTip(),
                bindWeak(screen, &PersonCenterController::getSearchUserInfo)));
        }
        AbsViewController::setExtraCellLineHidden(*screen.tableViewPerson);
        // From here the rows read the profile instead of the known-text fallbacks, the sex row
        // becomes tappable when certified, and the change check starts comparing.
        screen.searchInfoModel = std::move(profile);
        screen.userDefaults->savePersonInfoWithModel(*screen.searchInfoModel);
        screen.tableViewPerson->reloadData();
    }));
    request->showAlert = false;  // told under the rows
    request->searchUserInfo();
}

void PersonCenterController::createPersonCenterTableView() {
    // The table starts 64 down and takes the rest of the view's height.
    const ui::Rect screen = view()->bounds();
    tableViewPerson = std::make_shared<ui::TableView>(ui::Rect{0, 64, screen.width(), screen.height() - 64},
                                                      ui::TableViewStyle::Plain);
    tableViewPerson->setBackgroundColor(ui::Color::clear());
    tableViewPerson->setShowsVerticalScrollIndicator(false);
    AbsViewController::setExtraCellLineHidden(*tableViewPerson);
    tableViewPerson->setSeparatorInset({});
    // Two reuse identifiers: labelCell for the text rows and imgCell for the head picture; the
    // nickname row is built fresh each time instead.
    tableViewPerson->registerCellFactory("labelCell", [](const std::string& identifier) {
        return std::make_shared<PersonInfoCell>(ui::TableViewCellStyle::Default, identifier);
    });
    tableViewPerson->registerCellFactory("imgCell", [](const std::string& identifier) {
        return std::make_shared<PersonHeadImageCell>(ui::TableViewCellStyle::Default, identifier);
    });
    // Data source and delegate are given as weak references, so the table does not keep the screen
    // alive.
    tableViewPerson->setDataSource(weakOf(*this));
    tableViewPerson->setTableDelegate(weakOf(*this));
    view()->addSubview(tableViewPerson);
    tableViewPerson->reloadData();
}

std::shared_ptr<ui::View> PersonCenterController::tableViewViewForHeaderInSection(ui::TableView& table, long) {
    // Every section gets the same clear 15-high gap that tableViewHeightForHeaderInSection
    // reports.
    auto gap = std::make_shared<ui::View>(ui::Rect{0, 0, table.bounds().width(), 15});
    gap->setBackgroundColor(ui::Color::clear());
    return gap;
}

std::shared_ptr<ui::TableViewCell> PersonCenterController::tableViewCellForRowAtIndexPath(
    ui::TableView& table, const ui::IndexPath& indexPath) {
    std::shared_ptr<ui::TableViewCell> cell;
    // Section 0 is the head picture and row 1 of section 1 is the nickname field; every other row
    // is a label cell filled by addInfoCell.
    if (indexPath.section == 0) {
        cell = addHeadImageCell(table, indexPath);
    } else if (indexPath.section == 1 && indexPath.row == 1) {
        cell = addNickCell(table, indexPath);
    } else {
        cell = addInfoCell(table, indexPath);
    }
    cell->setSeparatorInset({});
    return cell;
}

std::shared_ptr<ui::TableViewCell> PersonCenterController::addHeadImageCell(ui::TableView& table,
                                                                           const ui::IndexPath& indexPath) {
    auto cell = table.dequeueReusableCellWithIdentifierForIndexPath("imgCell", indexPath);
    cell->textLabel()->setText("头像");
    // A name starting with default_head is a bundled image; anything else goes to the remote
    // loader as a URL, with person_head_portrait_03 as its placeholder image.
    const auto headpic = defaults().string("headpic");
    auto& picture = *cell->imageView();
    if (headpic && headpic->starts_with("default_head")) {
        picture.setImage(ui::imageNamed(*headpic));
    } else {
        remoteImage::setImageWithURL(headpic, picture, "person_head_portrait_03");
    }
    cell->setNeedsLayout();
    return cell;
}

std::shared_ptr<ui::TableViewCell> PersonCenterController::addNickCell(ui::TableView&, const ui::IndexPath&) {
    // Built new on each call rather than dequeued, so each reload of this row brings a fresh text
    // field; textFieldDidEndEditing relies on that reload to put back the field it removes.
    auto cell = std::make_shared<PersonNickNameCell>(ui::TableViewCellStyle::Default, "NICKCELL");
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    cell->textLabel()->setText("昵称");
    auto& field = *cell->nickTextFiled;
    // Without a profile, no placeholder: "请填写" would read as the user's having no nickname.
    field.setPlaceholder(searchInfoModel ? arrayPersonInfo[1].detail
                                         : personcenter::knownText(arrayPersonInfo[1].detail,
                                                                   personcenter::kNicknamePlaceholder,
                                                                   global().userModel.nickname));
    // A non-empty server nickname wins over the stored text and becomes both the text and the
    // placeholder, so clearing the field still shows the old name greyed.
    if (searchInfoModel && hasText(searchInfoModel->nickname)) {
        field.setText(*searchInfoModel->nickname);
        field.setPlaceholder(*searchInfoModel->nickname);
    }
    // Editing ends in textFieldDidEndEditing on this screen.
    field.setDelegate(std::weak_ptr<ui::TextFieldDelegate>(self()));
    return cell;
}

// Example: with no profile and a detail equal to the placeholder, knownText gets no session value
// and returns "", so the row shows nothing rather than the placeholder.
std::string PersonCenterController::rowText(std::size_t index, const char* placeholder) const {
    const std::string& detail = arrayPersonInfo[index].detail;
    return searchInfoModel ? detail : personcenter::knownText(detail, placeholder, std::nullopt);
}

std::shared_ptr<ui::TableViewCell> PersonCenterController::addInfoCell(ui::TableView& table,
                                                                      const ui::IndexPath& indexPath) {
    // The static cast relies on the labelCell factory building only PersonInfoCell.
    auto cell = std::static_pointer_cast<PersonInfoCell>(table.dequeueReusableCellWithIdentifierForIndexPath("labelCell", indexPath));
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::Default);
    // A reused cell may have been the deposit row: its icon goes and the caption returns to the edge.
    cell->dePositImageView->setHidden(true);
    ui::Rect caption = cell->leftLabel->frame();
    caption.origin.x = 10;
    cell->leftLabel->setFrame(caption);
    const auto& profile = searchInfoModel;
    if (indexPath.section == 1 && indexPath.row == 0) {
        cell->leftLabel->setText("手机号");
        // Read only: the value comes from the session record and never from the profile, and the
        // row cannot be selected.
        setValue(*cell, stringHiddenPhoneCenterNum(global().userModel.phone.value_or("")), false);
        cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    } else if (indexPath.section == 1 && indexPath.row == 2) {
        cell->leftLabel->setText("性别");
        const auto& detail = arrayPersonInfo[2].detail;
        // With a profile, the stored text and then the profile's code decide; without one, only
        // known values are used, so an unknown sex shows nothing. The text is dark only when the
        // sex may be changed.
        setValue(*cell,
                 profile ? personcenter::sexText(detail, profile->sex)
                         : personcenter::knownSexText(detail, global().userModel.sex),
                 personcenter::canChangeSex(profile));
    } else if (indexPath.section == 1 && indexPath.row == 3) {
        cell->leftLabel->setText("签名");
        // A non-empty profile signature is shown dark; otherwise rowText gives the stored text or
        // the placeholder in the hint colour.
        const bool stored = profile && hasText(profile->idiograph);
        setValue(*cell, stored ? *profile->idiograph : rowText(3, personcenter::kSignaturePlaceholder), stored);
    } else if (indexPath.section == 2) {
        cell->leftLabel->setText("紧急联系方式");
        const bool stored = profile && hasText(profile->emergentPhone);
        // Same pattern as the signature, using row 4 of arrayPersonInfo and the profile's
        // emergentPhone.
        setValue(*cell, stored ? *profile->emergentPhone : rowText(4, personcenter::kEmergencyPlaceholder), stored);
    } else {
        // setTextLabelFrame sets up the deposit layout, which the reset at the top of this method
        // undoes when the cell is reused.
        cell->setTextLabelFrame();
        cell->leftLabel->setText("押金减免");
        // Example: a discountDeposit of "500" shows 已成功减免500元; a missing value or "0" shows
        // 可减免1000.00元.
        setValue(*cell, personcenter::depositText(global().userModel.discountDeposit), false);
    }
    return cell;
}

void PersonCenterController::tableViewDidSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) {
    // Deselected at once, so the row does not stay highlighted after the editor opens.
    table.deselectRowAtIndexPath(indexPath, true);
    // Null when the row is not a visible PersonInfoCell; the three editing branches then do
    // nothing.
    auto cell = std::dynamic_pointer_cast<PersonInfoCell>(table.cellForRowAtIndexPath(indexPath));
    if (indexPath.section == 0) {
        showTheTipsAboutChangeHeadPic();
    } else if (indexPath.section == 1 && indexPath.row == 2 && cell) {
        // Taps on the sex row are ignored until a profile with certification status "1" has
        // arrived.
        if (personcenter::canChangeSex(searchInfoModel)) changeSexWithCell(*cell);
    } else if (indexPath.section == 1 && indexPath.row == 3 && cell) {
        changeIdiographWithCell(*cell);
    } else if (indexPath.section == 2 && cell) {
        changeUrgencyContactPhoneWithCell(*cell);
    } else if (indexPath.section == 3) {
        platform::AnalyticsService::shared().event("PersonalCenter_DepositExempitionClick");
        // On return, viewWillAppear reloads the deposit row to show the new reduction.
        push(std::make_shared<SesameViewController>());
    }
}

// ---- The head picture ----

void PersonCenterController::showTheTipsAboutChangeHeadPic() {
    // Button 0 takes a photo and button 1 picks from the album; actionSheetClickedButtonAtIndex
    // ignores any other index.
    auto sheet = std::make_shared<ui::ActionSheet>("请选择图片来源", std::weak_ptr<ui::ActionSheetDelegate>(self()),
                                                   "取消", std::nullopt,
                                                   std::vector<std::string>{"拍照", "选择本机图片"});
    sheet->showInView(*view());
}

void PersonCenterController::actionSheetClickedButtonAtIndex(ui::ActionSheet&, long buttonIndex) {
    if (buttonIndex == 0) {
        // Without a camera able to take photos, the tap does nothing and shows no message.
        if (!cameraAccess::isCameraAvailable() || !cameraAccess::doesCameraSupportTakingPhotos()) return;
        // Kept in imageController so the crop callbacks can dismiss the whole picker, crop view
        // included.
        imageController = std::make_shared<platform::ImagePickerController>();
        imageController->sourceType = Source::Camera;
        if (cameraAccess::isFrontCameraAvailable()) {
            imageController->cameraDevice = platform::ImagePickerController::CameraDevice::Rear;
        }
        imageController->mediaTypes = {platform::kMediaTypeImage};
        imageController->delegate = std::weak_ptr<platform::ImagePickerControllerDelegate>(self());
        // The permission check runs as the presentation's completion.
        presentViewController(imageController, true, &cameraAccess::checkCameraPermission);
    } else if (buttonIndex == 1) {
        if (!cameraAccess::isPhotoLibraryAvailable()) return;
        imageController = std::make_shared<platform::ImagePickerController>();
        imageController->sourceType = Source::PhotoLibrary;
        imageController->barStyle = platform::ImagePickerController::BarStyle::Black;
        imageController->barTintColor = style::brand();
        imageController->tintColor = style::white();
        imageController->mediaTypes = {platform::kMediaTypeImage};
        imageController->delegate = std::weak_ptr<platform::ImagePickerControllerDelegate>(self());
        presentViewController(imageController, true, &cameraAccess::checkAlbumPermission);
    }
}

void PersonCenterController::imagePickerControllerDidFinishPickingMediaWithInfo(
    platform::ImagePickerController& picker, const platform::PickedMedia& info) {
    // The original image goes to a circular crop pushed inside the picker's own navigation; the
    // crop delegates below then dismiss the picker.
    auto cropper = std::make_shared<ui::ImageCropViewController>(info.originalImage,
                                                                 ui::ImageCropViewController::CropMode::Circle);
    cropper->delegate = std::weak_ptr<ui::ImageCropViewControllerDelegate>(self());
    picker.pushViewController(cropper, true);
    if (picker.sourceType == Source::Camera) {
        platform::PhotoLibrary::shared().writeImageToSavedPhotosAlbum(info.originalImage);  // outcome ignored
    }
}

void PersonCenterController::imageCropViewControllerDidCancelCrop(ui::ImageCropViewController&) {
    if (imageController) imageController->dismissViewControllerAnimated(true);
}

void PersonCenterController::imageCropViewControllerDidCropImage(ui::ImageCropViewController&,
                                                                 const platform::Image& croppedImage) {
    // The upload starts before the picker is dismissed.
    uploadUserImg(croppedImage);
    if (imageController) imageController->dismissViewControllerAnimated(true);
}

void PersonCenterController::uploadUserImg(const platform::Image& image) {
    // Scaled to a kHeadSide square before it is sent.
    auto picture = ScaleImage::scaleImage(image, kHeadSide, kHeadSide);
    auto request = std::make_shared<NWUserInfo>();
    // Strong on purpose: once the server has the new picture, the device follows even if the screen has gone.
    request->setCompletion([screen = self()](const ApiAnswer& answer) {
        if (!answer.ok()) {
            ui::ToastCenter::defaultCenter().postToastWithMessage("图像传输失败");
            return;
        }
        // An ok answer without a headpic still reports success but leaves the stored picture
        // alone; with one, the session, the store and the row all switch to the new name.
        if (const auto headpic = answer.record<HeadPicture>().value_or(HeadPicture{}).headpic) {
            global().userModel.headPic = *headpic;
            defaults().setString("headpic", *headpic);
            defaults().synchronize();
        }
        ui::ToastCenter::defaultCenter().postToastWithMessage("图像设置成功");
        // Section 0 reads "headpic" from defaults, which was just set, so the row shows the new
        // picture.
        screen->tableViewPerson->reloadRowsAtIndexPaths({ui::IndexPath{0, 0}});
        // Lets other screens showing the head picture refresh.
        notify::post(notify::changeUserPic);
    });
    request->uploadUserImgRequestWithUserImg(picture);
}

// ---- Sex, signature, emergency phone ----

void PersonCenterController::changeSexWithCell(PersonInfoCell& cell) {
    const ui::Rect bounds = view()->bounds();
    // Placed just below the view's bottom edge, 260 high.
    auto sheet = std::make_shared<CommonPickerViewActionSheet>(ui::Rect{0, bounds.height(), bounds.width(), 260});
    sheet->customView({std::string("男"), std::string("女")}, "性别", 0, 0);
    sheet->setBackgroundColor(style::white());
    // The cell is held weakly, so a reload that discards it leaves the callback with nothing to
    // write to rather than a stale cell.
    std::weak_ptr<PersonInfoCell> weakCell = std::static_pointer_cast<PersonInfoCell>(cell.shared());
    sheet->finishPicker = bindWeak(*this, [weakCell](PersonCenterController& screen,
                                                     const CommonPickerViewActionSheet::Item& item, long row) {
        if (auto target = weakCell.lock()) {
            if (const auto* text = std::get_if<std::string>(&item)) setValue(*target, *text, true);
        }
        // The picked index is stored as text: row 0 gives "0" (男) and row 1 gives "1" (女), the
        // codes sexText reads.
        if (screen.searchInfoModel) screen.searchInfoModel->sex = std::to_string(row);
        screen.runChangeCheck();
    });
    sheet->showInView(view());
}

void PersonCenterController::changeIdiographWithCell(PersonInfoCell& cell) {
    auto editor = std::make_shared<PersonIdiographController>();
    const std::string current = cell.rightLabel->text();
    // The placeholder is not passed on as a signature, so the editor starts empty.
    if (!current.empty() && current != personcenter::kSignaturePlaceholder) editor->idiographString = current;
    std::weak_ptr<PersonInfoCell> weakCell = std::static_pointer_cast<PersonInfoCell>(cell.shared());
    editor->finishChange = bindWeak(*this, [weakCell](PersonCenterController& screen, const std::string& text) {
        auto target = weakCell.lock();
        // An empty result puts the placeholder back in the hint colour.
        if (target) setValue(*target, text.empty() ? personcenter::kSignaturePlaceholder : text, !text.empty());
        // Stored as "" rather than no value; the change check treats both alike.
        if (screen.searchInfoModel) screen.searchInfoModel->idiograph = text;
        screen.runChangeCheck();
    });
    push(editor);
}

void PersonCenterController::changeUrgencyContactPhoneWithCell(PersonInfoCell& cell) {
    auto contact = std::make_shared<EmergencyContactViewController>();
    const std::string current = cell.rightLabel->text();
    // As with the signature, the placeholder is not handed to the editor as a number.
    if (!current.empty() && current != personcenter::kEmergencyPlaceholder) contact->EmergencyContactString = current;
    std::weak_ptr<PersonInfoCell> weakCell = std::static_pointer_cast<PersonInfoCell>(cell.shared());
    // The number is already saved on the server: no change check.
    contact->finishChange = bindWeak(*this, [weakCell](PersonCenterController& screen, const std::string& phone) {
        if (auto target = weakCell.lock()) {
            setValue(*target, phone.empty() ? personcenter::kEmergencyPlaceholder : phone, !phone.empty());
        }
        // Updated only so the screen's model matches the cell; it does not count as an unsaved
        // change.
        if (screen.searchInfoModel) screen.searchInfoModel->emergentPhone = phone;
    });
    push(contact);
}

// ---- The nickname ----

void PersonCenterController::textFieldDidEndEditing(ui::TextField& field) {
    // Accepted names have 1 to 10 UTF-16 units; for example, an 11-character name is rejected.
    if (personcenter::acceptsNickname(field.text())) {
        if (searchInfoModel) searchInfoModel->nickname = field.text();
        runChangeCheck();
    } else if (searchInfoModel) {
        // A rejected or empty name clears the profile's nickname and runs no change check; a later
        // save sends "".
        searchInfoModel->nickname = "";
    }
    // Keeps the field alive until this method returns, since removing it from its superview may
    // drop the last other owner.
    auto keep = field.shared();
    field.removeFromSuperview();
    // Reloaded after the editing has ended, so the field is not replaced while it still reports. Only this row:
    // the others keep what the user changed on them (a cleared signature stays cleared).
    platform::RunLoop::main().post(bindWeak(*this, [](PersonCenterController& screen) {
        screen.tableViewPerson->reloadRowsAtIndexPaths({ui::IndexPath{1, 1}});
    }));
}

bool PersonCenterController::textFieldShouldReturn(ui::TextField& field) {
    // Returning false skips the default return action; resigning first responder ends editing,
    // which leads to textFieldDidEndEditing.
    field.resignFirstResponder();
    return false;
}

// ---- Change check, saving and leaving ----

bool PersonCenterController::isPersonInfoHadChange() const {
    // Compares against the texts stored on the device now, keyed by the session phone.
    return personcenter::isPersonInfoHadChange(searchInfoModel, storedText(), global().userModel.phone);
}

void PersonCenterController::runChangeCheck() {
    // The button is created only once, and later checks never remove it, even when the edits are
    // undone.
    if (isPersonInfoHadChange() && !_saveButton) createSaveButton();
}

void PersonCenterController::createSaveButton() {
    _saveButton = addBottomButton(*view(), "保存", "person_finish_bg", "person_finish_bg_click",
                                  ui::ControlState::Highlighted);
    // Bound weakly, so the button does not keep the screen alive.
    _saveButton->addTarget(this, "savePersonInfo", ui::ControlEvent::TouchUpInside,
                           bindWeak(*this, &PersonCenterController::savePersonInfo));
}

void PersonCenterController::savePersonInfo() {
    // Nothing changed: the screen leaves without a request.
    if (!isPersonInfoHadChange()) return popScreen();
    const UserSearchInfoModel profile = *searchInfoModel;
    auto request = std::make_shared<NWUserInfo>();
    // Strong on purpose: once the server has the profile, the device follows even if the screen has gone.
    request->setCompletion([screen = self()](const ApiAnswer& answer) {
        if (!answer.ok() || !screen->searchInfoModel) return;  // the request layer's tip; the edits stay
        // The device store follows only after the server has accepted the profile; the
        // notification lets other screens refresh the nickname.
        screen->userDefaults->savePersonInfoWithModel(*screen->searchInfoModel);
        notify::post(notify::changeNickName);
        screen->popScreen();
    });
    // Every field is sent, "" for a missing one, so that no edit is dropped while success is reported.
    request->saveUserInfoWithNickName(profile.nickname.value_or(""), profile.sex.value_or(""),
                                      profile.idiograph.value_or(""));
}

void PersonCenterController::onLeftButtonPress() {
    // Unsaved edits ask for confirmation; otherwise the screen leaves at once.
    if (!isPersonInfoHadChange()) return popScreen();
    auto alert = std::make_shared<ui::AlertView>("提示", "您有信息未保存，确定离开？",
                                                 std::weak_ptr<ui::AlertViewDelegate>(self()), "取消",
                                                 std::vector<std::string>{"离开"});
    alert->show();
}

void PersonCenterController::alertView(ui::AlertView&, long buttonIndex) {
    // Only button 1, the leave button listed after cancel, pops the screen.
    if (buttonIndex == 1) popScreen();
}

void PersonCenterController::cancleAction(ui::View& sender) {
    // A sender without a superview is ignored.
    auto container = sender.superview() ? sender.superview()->shared() : nullptr;
    if (!container) return;
    // The removal runs inside a one-second animation block.
    ui::animate(1.0, [container] { container->removeFromSuperview(); });
}

void PersonCenterController::popScreen() {
    // Outside a navigation controller this does nothing.
    if (auto* navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

}  // namespace mulan
