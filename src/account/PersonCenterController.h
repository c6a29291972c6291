#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "Services/Models/UserModels.h"
#include "account/PersonCenterRules.h"
#include "platform/camera/ImagePickerController.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/ImageCropViewController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "screen/AbsViewController.h"

namespace mulan {

class PersonInfoCell;

// The personal centre: the signed-in user's head picture (album or camera, round crop), nickname, sex, signature
// and emergency phone, and the way to deposit reduction. The profile is read on entry and edited in place; the save
// button appears with the first change. Opened with nothing set.
class PersonCenterController : public AbsViewController,
                               public ui::TableViewDataSource,
                               public ui::TableViewDelegate,
                               public ui::TextFieldDelegate,
                               public ui::ActionSheetDelegate,
                               public platform::ImagePickerControllerDelegate,
                               public ui::ImageCropViewControllerDelegate,
                               public ui::AlertViewDelegate {
public:
    PersonCenterController() { setTitle("个人中心"); }
    std::string className() const override { return "PersonCenterController"; }

    std::array<personcenter::InfoRow, 6> arrayPersonInfo;
    // The profile from the server; nothing until it came.
    std::optional<UserSearchInfoModel> searchInfoModel;
    std::shared_ptr<platform::ImagePickerController> imageController;
    std::shared_ptr<ui::Button> _saveButton;
    std::shared_ptr<ui::TableView> tableViewPerson;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void onLeftButtonPress() override;

    void createInfoDefaultValue();
    void getSearchUserInfo();
    void createPersonCenterTableView();

    long numberOfSectionsInTableView(ui::TableView&) override { return 4; }
    long tableViewNumberOfRowsInSection(ui::TableView&, long section) override { return section == 1 ? 4 : 1; }
    std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& table,
                                                                       const ui::IndexPath& indexPath) override;
    double tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath) override {
        return indexPath.section == 0 ? 95 : 49;
    }
    double tableViewHeightForHeaderInSection(ui::TableView&, long) override { return 15; }
    std::shared_ptr<ui::View> tableViewViewForHeaderInSection(ui::TableView&, long) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) override;

    std::shared_ptr<ui::TableViewCell> addHeadImageCell(ui::TableView& table, const ui::IndexPath& indexPath);
    std::shared_ptr<ui::TableViewCell> addNickCell(ui::TableView& table, const ui::IndexPath& indexPath);
    std::shared_ptr<ui::TableViewCell> addInfoCell(ui::TableView& table, const ui::IndexPath& indexPath);

    // The head picture.
    void showTheTipsAboutChangeHeadPic();
    void actionSheetClickedButtonAtIndex(ui::ActionSheet& sheet, long buttonIndex) override;
    void imagePickerControllerDidFinishPickingMediaWithInfo(platform::ImagePickerController& picker,
                                                            const platform::PickedMedia& info) override;
    void imageCropViewControllerDidCancelCrop(ui::ImageCropViewController& cropper) override;
    void imageCropViewControllerDidCropImage(ui::ImageCropViewController& cropper,
                                             const platform::Image& croppedImage) override;
    void uploadUserImg(const platform::Image& image);

    // The rows' actions.
    void changeSexWithCell(PersonInfoCell& cell);
    void changeIdiographWithCell(PersonInfoCell& cell);
    void changeUrgencyContactPhoneWithCell(PersonInfoCell& cell);

    // The nickname field.
    void textFieldDidEndEditing(ui::TextField& field) override;
    bool textFieldShouldReturn(ui::TextField& field) override;

    bool isPersonInfoHadChange() const;
    void createSaveButton();
    void savePersonInfo();
    void alertView(ui::AlertView& alert, long buttonIndex) override;
    // Takes the sender's container off the screen in a one-second animation (a close button of a panel).
    void cancleAction(ui::View& sender);

private:
    std::shared_ptr<PersonCenterController> self();
    personcenter::StoredText storedText() const;
    // The text of row `index` of arrayPersonInfo: as stored, with its placeholder, once the profile is in; before
    // that, only what is known (personcenter::knownText).
    std::string rowText(std::size_t index, const char* placeholder) const;
    void runChangeCheck();
    void popScreen();
};

}  // namespace mulan
