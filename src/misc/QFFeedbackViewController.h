#pragma once

#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "platform/base/RunLoop.h"
#include "platform/camera/ImagePickerController.h"
#include "platform/outside/Feedback.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableView.h"
#include "screen/AbsViewController.h"

namespace mulan {

class QFChatToolBar;
class QFFullScreenPhotoView;
class QFRadialView;

// The feedback chat with the service desk: the thread of the feedback service (texts, photos, voice, the desk's
// replies) above an input bar. The screen shows the service's thread, hands it what the user sends and follows its
// callbacks; a failed message is sent again from its row.
class QFFeedbackViewController : public AbsViewController,
                                 public ui::TableViewDataSource,
                                 public ui::TableViewDelegate,
                                 public ui::ScrollObserver,
                                 public platform::FeedbackDataDelegate,
                                 public platform::RecorderDelegate,
                                 public platform::ImagePickerControllerDelegate {
public:
    static constexpr double kRecordLimitSeconds = 60;
    static constexpr double kCountdownSeconds = 10;
    static constexpr double kPlayAnimationInterval = 0.3333;
    static constexpr const char* kHint =
        "功能不喜欢？使用不顺畅？还是出现bug了？来吐槽吧~沐岚产品希望为您而变得更好。";

    QFFeedbackViewController();
    ~QFFeedbackViewController() override;
    std::string className() const override { return "QFFeedbackViewController"; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;

    // --- The bar's actions ---
    void sendButtonPressed();
    void presentPhotoLibrary();
    void recordButtonTouchDownAction();
    void recordButtonDragExitAction();
    void recordButtonDragEnterAction();
    void recordButtonTouchUpInside();
    void recordButtonTouchUpOutside();
    // --- The rows' actions, by row ---
    void playRecordButtonPressed(long row);
    void thumbButtonPressed(long row);

    // --- The service and its recorder ---
    void getFinishedWithError(const std::optional<platform::FeedbackError>& error) override;
    void postFinishedWithError(const std::optional<platform::FeedbackError>& error) override;
    void stopRecordAndPlayback() override;
    void updateDuration(double seconds) override;
    void audioPlayerDidFinishPlaying() override;

    // --- The photo picker ---
    void imagePickerControllerDidFinishPickingMediaWithInfo(platform::ImagePickerController& picker,
                                                            const platform::PickedMedia& info) override;
    void imagePickerControllerDidCancel(platform::ImagePickerController& picker) override;

    // --- The table ---
    long tableViewNumberOfRowsInSection(ui::TableView&, long section) override;
    std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    void scrollViewWillBeginDragging(ui::ScrollView&) override;
    // The input text view's content size (observed while the screen is shown).
    void scrollViewContentSizeDidChange(ui::ScrollView&) override;

    // --- Layout ---
    // Bar one line high at the bottom of the chat area, the table above it.
    void layoutViews();
    void keyboardWillShow(double keyboardHeight, double duration);
    void keyboardWillHide(double duration);
    void adjustInputToolbarForComposerTextViewContentSizeChange(double delta);
    void adjustInputToolbarHeightByDelta(double delta);
    // Puts the last row at the table's bottom edge when there are two rows or more.
    void scrollToBottomAnimated(bool animated);

    platform::FeedbackService* feedback;
    std::shared_ptr<ui::View> feedbackView;
    std::shared_ptr<ui::TableView> mTableView;
    std::shared_ptr<ui::View> tableViewHeadView;
    std::shared_ptr<QFChatToolBar> inputToolBar;
    std::shared_ptr<QFRadialView> radialView;
    std::shared_ptr<QFFullScreenPhotoView> fullScreenView;
    std::optional<ui::IndexPath> currentIndexPath;
    unsigned long playRecordButtonAnimationIndex = 0;
    platform::Timer playRecordButtonAnimationTimer;
    bool isObserving = false;
    bool isKeyboardShow = false;

private:
    const nlohmann::json& thread() const;
    void sendData(const nlohmann::json& message);
    void startRecordingGranted();
    void startPlayback(long row, const std::shared_ptr<ui::Button>& button);
    void stopPlayback();
    void resendRecord(const std::string& replyId);
    QFRadialView& overlay();

    std::weak_ptr<ui::Button> animatedButton_;
    double observedContentHeight_ = 0;
};

}  // namespace mulan
