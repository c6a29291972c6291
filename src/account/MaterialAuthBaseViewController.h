#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Services/Models/CarModels.h"
#include "Services/Models/UserModels.h"
#include "platform/image/Bitmap.h"
#include "screen/AbsViewController.h"

namespace mulan::ui {
class Button;
class Label;
class ScrollView;
}  // namespace mulan::ui

namespace mulan {

// What receives a document photo: the photo and its document tag (DocumentTag).
class MeterialAuthenticationCellImageDelegate {
public:
    virtual ~MeterialAuthenticationCellImageDelegate() = default;
    virtual void sendImage(const platform::Image& image, std::int64_t type) = 0;
    // Declared for photo cells by row; nothing sends it.
    virtual void sendImageWithRow(const platform::Image&, long) {}
};

// The base of the renter's and the owner's document screens: the bar ("认证资料", back, help), a scroll area under
// it, the bottom submit button when the user's state allows a submission, and the photos received by tag. A
// subclass lets viewDidLoad run first, puts its own slot view in `scrollView`, and overrides commitBtnClicked.
class MaterialAuthBaseViewController : public AbsViewController, public MeterialAuthenticationCellImageDelegate {
public:
    MaterialAuthBaseViewController() = default;
    std::string className() const override { return "MaterialAuthBaseViewController"; }

    // Set by the opener: the user whose state decides the submit button, the kind of screen (0 renter, 1 owner
    // being certified, 2 certified owner) and, for an owner, the car.
    std::optional<UserModel> userModel;
    int materialType = 0;
    std::optional<CarDetailModel> carDetailModel;
    // Whether the side menu opened the screen.
    bool isLeftVCEnter = false;

    std::shared_ptr<ui::ScrollView> scrollView;
    // Absent when the state allows no submission.
    std::shared_ptr<ui::Button> commitButton;
    platform::Image _idCardImg1, _idCardImg2, _insuranceCardImg, _travelCardImg, _driverCardImg;

    void viewDidLoad() override;
    void onLeftButtonAction();
    void rightAction();
    void addScrollView();
    void addCommitBtn();
    static std::shared_ptr<ui::Label> labelWithTitle(const std::string& title, const ui::Rect& frame);
    virtual void commitBtnClicked() {}
    // The submit button of a subclass's slot view: dimmed and inert until `setCommitEnabled(true)`.
    void setCommitEnabled(bool enabled);
    // After a submission: pushes the state page and takes this screen off the stack, so that going back from the
    // page returns to the screen that opened the documents.
    void replaceWithStatePage(const std::shared_ptr<ui::ViewController>& page);

    // Keeps the photo of a tag 1001 to 1005; other tags are ignored.
    void sendImage(const platform::Image& image, std::int64_t type) override;

    // Renames the file at `path` to `newName` in the same folder and returns the new path. Nothing is moved and
    // nothing returned for no path or a name that is not a plain file name.
    static std::optional<std::string> changeImagePath(const std::optional<std::string>& path,
                                                      const std::string& newName);
    // Writes the image (PNG, else JPEG at 0.6) to "<name>.jpg" in the caches folder and returns its path; nothing
    // for a name that is not a plain file name.
    static std::optional<std::string> saveImage(const platform::Image& image, const std::string& imageName);
};

}  // namespace mulan
