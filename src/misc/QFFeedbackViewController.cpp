/*
 * Runs the feedback chat screen: a table of the thread's records from the feedback service, with a
 * hint as its header, the input bar below it and a radial overlay for recording. The buttons on
 * the bar and in the cells reach the screen through bindWeak callbacks. The service and its
 * recorder report back through the delegates set in viewWillAppear. Keyboard notifications move
 * the bar and the table's bottom inset. Content-size changes of the bar's text view, seen through
 * a scroll observer that is added on appearing and removed on disappearing, grow or shrink the bar
 * upward, never above the navigation bar height. A voice message goes from touch-down through the
 * permission check to recording, and is sent on release inside or discarded on release outside.
 */
#include "misc/QFFeedbackViewController.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "Services/Models/Mapping.h"
#include "controls/BlockAlert.h"
#include "controls/EndEditing.h"
#include "controls/Style.h"
#include "misc/FeedbackRules.h"
#include "misc/QFChatToolBar.h"
#include "misc/QFFullScreenPhotoView.h"
#include "misc/QFPostTableViewCell.h"
#include "misc/QFRadialView.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/WeakBind.h"
#include "platform/image/NamedImages.h"
#include "platform/outside/Microphone.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Application.h"
#include "platform/ui/KeyboardManager.h"
#include "platform/ui/Window.h"

namespace mulan {

namespace {

constexpr double kFeedbackHintSize = 15;
constexpr double kFeedbackInsetGap = 10;
// The image a play button shows when no playback animation runs.
constexpr const char* kPlayDefaultImage = "tolvar_fb_audio_play_default";

using feedbackRules::localized;

// The id a thread record's voice reply is kept and played by.
std::string replyIdOf(const nlohmann::json& record) { return mapping::textAt(record, "reply_id").value_or(""); }

}  // namespace

// Every table and action method reads records through this service via thread().
QFFeedbackViewController::QFFeedbackViewController() : feedback(&platform::FeedbackService::shared()) {
    setTitle("意见反馈");
}

// The service and the recorder hold the screen weakly: they let go of it by themselves.
QFFeedbackViewController::~QFFeedbackViewController() { playRecordButtonAnimationTimer.cancel(); }

// Rows, cells and actions all read the thread afresh, so a row index refers to whatever the
// service holds at that moment.
const nlohmann::json& QFFeedbackViewController::thread() const { return feedback->topicAndReplies(); }

// Needs feedbackView, so it can run only after viewDidLoad has made it. The overlay is created
// centred and hidden.
QFRadialView& QFFeedbackViewController::overlay() {
    if (!radialView) {
        const ui::Rect area = feedbackView->bounds();
        radialView = std::make_shared<QFRadialView>(
            ui::Rect{(area.width() - QFRadialView::kSide) / 2, (area.height() - QFRadialView::kSide) / 2,
                     QFRadialView::kSide, QFRadialView::kSide});
        radialView->setHidden(true);
        feedbackView->addSubview(radialView);
    }
    return *radialView;
}

// --- Loading and appearing ---

void QFFeedbackViewController::viewDidLoad() {
    AbsViewController::viewDidLoad();
    const ui::Rect bounds = ui::Application::shared().screenBounds();
    feedbackView = std::make_shared<ui::View>(
        ui::Rect{0, style::kBarHeight, bounds.width(), bounds.height() - style::kBarHeight});
    feedbackView->setBackgroundColor(ui::Color::whiteColor());
    view()->addSubview(feedbackView);

    mTableView = std::make_shared<ui::TableView>();
    mTableView->setBackgroundColor(style::paper());
    mTableView->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    mTableView->registerCellFactory(QFPostTableViewCell::kReuseIdentifier, [](const std::string& id) {
        return std::make_shared<QFPostTableViewCell>(id);
    });
    feedbackView->addSubview(mTableView);

    // The hint above the thread.
    const double hintWidth = bounds.width() - 30;
    // The header is the hint's height plus 20; the label starts 10 points down, is 10 points
    // taller than the text and has 15-point side margins.
    const double hintHeight = AbsViewControllerToolbox::calculateTextHeight(kHint, hintWidth, kFeedbackHintSize);
    tableViewHeadView = std::make_shared<ui::View>(ui::Rect{0, 0, bounds.width(), hintHeight + 20});
    tableViewHeadView->setBackgroundColor(ui::Color::clear());
    auto hint = std::make_shared<ui::Label>(ui::Rect{15, 10, hintWidth, hintHeight + 10});
    hint->setFont(ui::Font::system(kFeedbackHintSize));
    hint->setTextColor(style::grey());
    hint->setNumberOfLines(0);
    hint->setText(kHint);
    tableViewHeadView->addSubview(hint);
    mTableView->setTableHeaderView(tableViewHeadView);

    inputToolBar = std::make_shared<QFChatToolBar>(ui::Rect{0, 0, bounds.width(), QFChatToolBar::kHeight});
    inputToolBar->setIsAudioEnabled(feedback->audioEnabled());
    const void* target = this;  // names the screen's actions; never dereferenced
    inputToolBar->rightButton->addTarget(target, "sendButtonPressed:", ui::ControlEvent::TouchUpInside,
                                         bindWeak(*this, &QFFeedbackViewController::sendButtonPressed));
    inputToolBar->plusButton->addTarget(target, "presentPhotoLibrary:", ui::ControlEvent::TouchUpInside,
                                        bindWeak(*this, &QFFeedbackViewController::presentPhotoLibrary));
    auto& record = *inputToolBar->recordButton;
    record.addTarget(target, "recordButtonTouchDownAction:", ui::ControlEvent::TouchDown,
                     bindWeak(*this, &QFFeedbackViewController::recordButtonTouchDownAction));
    record.addTarget(target, "recordButtonDragExitAction:", ui::ControlEvent::TouchDragExit,
                     bindWeak(*this, &QFFeedbackViewController::recordButtonDragExitAction));
    record.addTarget(target, "recordButtonDragEnterAction:", ui::ControlEvent::TouchDragEnter,
                     bindWeak(*this, &QFFeedbackViewController::recordButtonDragEnterAction));
    record.addTarget(target, "recordButtonTouchUpInside:", ui::ControlEvent::TouchUpInside,
                     bindWeak(*this, &QFFeedbackViewController::recordButtonTouchUpInside));
    record.addTarget(target, "recordButtonTouchUpOutside:", ui::ControlEvent::TouchUpOutside,
                     bindWeak(*this, &QFFeedbackViewController::recordButtonTouchUpOutside));
    feedbackView->addSubview(inputToolBar);
    // Created here, after the bar, so the overlay is added above both the table and the bar.
    overlay();
    layoutViews();

    auto& center = platform::NotificationCenter::defaultCenter();
    auto self = weakOf(*this).lock();
    center.addObserver(self, ui::kKeyboardWillShowNotification,
                       bindWeak(*this, [](QFFeedbackViewController& screen, const platform::Notification& news) {
                           screen.keyboardWillShow(KeyboardNews::of(news).height,
                                                   KeyboardNews::of(news).duration);
                       }));
    center.addObserver(self, ui::kKeyboardWillHideNotification,
                       bindWeak(*this, [](QFFeedbackViewController& screen, const platform::Notification& news) {
                           screen.keyboardWillHide(KeyboardNews::of(news).duration);
                       }));
    // Only did-show sets isKeyboardShow; keyboardWillHide clears it and
    // scrollViewWillBeginDragging reads it.
    center.addObserver(self, ui::kKeyboardDidShowNotification,
                       bindWeak(*this, [](QFFeedbackViewController& screen) { screen.isKeyboardShow = true; }));
}

void QFFeedbackViewController::viewWillAppear(bool animated) {
    AbsViewController::viewWillAppear(animated);
    // Set again on every appearance; viewDidDisappear clears only the table delegate.
    feedback->setDelegate(weakOf(*this));
    feedback->getRecorder().setDelegate(weakOf(*this));
    mTableView->setDataSource(weakOf(*this));
    mTableView->setTableDelegate(weakOf(*this));
    // The service reloads before the table, so the rows match the current thread.
    feedback->reloadData();
    mTableView->reloadData();
    scrollToBottomAnimated(true);
    // Clearing the text also posts a text change, which resets the bar's buttons.
    inputToolBar->inputTextView->setText("");
    auto inset = mTableView->contentInset();
    // The keyboard is closed on appearing, so no bottom inset is kept for it.
    inset.bottom = 0;
    mTableView->setContentInset(inset);
    view()->endEditing(true);
    layoutViews();
}

void QFFeedbackViewController::viewDidAppear(bool animated) {
    AbsViewController::viewDidAppear(animated);
    // The starting content height is recorded when the observer is added, so the first change
    // gives a true delta.
    if (!isObserving) {
        observedContentHeight_ = inputToolBar->inputTextView->contentSize().height;
        inputToolBar->inputTextView->addScrollObserver(
            weakOf(*this).lock());
        isObserving = true;
    }
    scrollToBottomAnimated(true);
    view()->endEditing(true);
    // Asks up front when voice is enabled; nothing waits for the answer.
    if (feedback->audioEnabled()) platform::Microphone::shared().requestRecordPermission({});
}

void QFFeedbackViewController::viewWillDisappear(bool animated) {
    AbsViewController::viewWillDisappear(animated);
    view()->endEditing(true);
    // This goes through the cancel path, so a recording in progress is discarded.
    stopRecordAndPlayback();
}

void QFFeedbackViewController::viewDidDisappear(bool animated) {
    AbsViewController::viewDidDisappear(animated);
    if (isObserving) {
        inputToolBar->inputTextView->removeScrollObserver(*this);
        isObserving = false;
    }
    mTableView->setTableDelegate({});
    view()->endEditing(true);
}

// --- Layout ---

void QFFeedbackViewController::layoutViews() {
    const ui::Rect area = feedbackView->bounds();
    // The bar sits at the bottom, kHeight high, and the table fills the rest; this also brings a
    // bar that grew with its text back to one line.
    inputToolBar->setFrame({0, area.height() - QFChatToolBar::kHeight, area.width(), QFChatToolBar::kHeight});
    mTableView->setFrame({0, 0, area.width(), area.height() - QFChatToolBar::kHeight});
    if (radialView) {
        radialView->setFrame({(area.width() - QFRadialView::kSide) / 2, (area.height() - QFRadialView::kSide) / 2,
                              QFRadialView::kSide, QFRadialView::kSide});
    }
}

void QFFeedbackViewController::keyboardWillShow(double keyboardHeight, double duration) {
    ui::animate(duration, [&] {
        const ui::Rect area = feedbackView->bounds();
        const ui::Rect bar = inputToolBar->frame();
        // The bar is lifted by the keyboard height and keeps its current height.
        inputToolBar->setFrame({bar.x(), area.height() - keyboardHeight - bar.height(), bar.width(), bar.height()});
        auto inset = mTableView->contentInset();
        // The inset covers the keyboard, a 10-point gap and the bar's height above one line. E.g.
        // a keyboard of 216 and a bar 64 high give 216 + 10 + 64 − 44 = 246.
        inset.bottom = keyboardHeight + kFeedbackInsetGap + bar.height() - QFChatToolBar::kHeight;
        mTableView->setContentInset(inset);
    });
    scrollToBottomAnimated(true);
}

void QFFeedbackViewController::keyboardWillHide(double duration) {
    isKeyboardShow = false;
    ui::animate(duration, [&] {
        const ui::Rect area = feedbackView->bounds();
        const ui::Rect bar = inputToolBar->frame();
        inputToolBar->setFrame({bar.x(), area.height() - bar.height(), bar.width(), bar.height()});
        auto inset = mTableView->contentInset();
        // Only the gap and the extra bar height stay, e.g. 10 for a one-line bar.
        inset.bottom = bar.height() + kFeedbackInsetGap - QFChatToolBar::kHeight;
        mTableView->setContentInset(inset);
    });
}

void QFFeedbackViewController::scrollViewContentSizeDidChange(ui::ScrollView& scrollView) {
    // Only the bar's own text view counts.
    if (&scrollView != inputToolBar->inputTextView.get()) return;
    const double height = scrollView.contentSize().height;
    // E.g. a second line of 20 points gives +20, and the bar grows 20 points upward.
    const double delta = height - observedContentHeight_;
    observedContentHeight_ = height;
    if (delta == 0) return;
    adjustInputToolbarForComposerTextViewContentSizeChange(delta);
    scrollToBottomAnimated(false);
}

void QFFeedbackViewController::adjustInputToolbarForComposerTextViewContentSizeChange(double delta) {
    auto& textView = *inputToolBar->inputTextView;
    const double top = inputToolBar->frame().y();
    // Once the top has reached kBarHeight, growth or a shrink smaller than the scroll offset only
    // scrolls the text to its end.
    if (top <= style::kBarHeight) {  // as high as it may be
        if (delta > 0 || textView.contentOffset().y > -delta) {
            textView.scrollToBottom(true);
            return;
        }
        // E.g. an offset of 10 and a delta of −30 give 10 + 8 − 30 = −12, so the bar shrinks by
        // 12.
        delta = textView.contentOffset().y + 8 + delta;
    }
    // Growth that would pass kBarHeight is cut to the room left, e.g. a top 36 points below it and
    // a delta of 50 give 36.
    if (top - delta <= style::kBarHeight) {
        delta = top - style::kBarHeight;
        textView.scrollToBottom(true);
    }
    adjustInputToolbarHeightByDelta(delta);
    // After a shrink the text is pinned to its end without animation.
    if (delta < 0) textView.scrollToBottom(false);
}

// The bar grows upward: y moves up by the change while the bottom edge stays. The table inset
// grows by the same amount so that the last row stays clear.
void QFFeedbackViewController::adjustInputToolbarHeightByDelta(double delta) {
    const ui::Rect bar = inputToolBar->frame();
    double height = bar.height() + delta;
    double change = delta;
    double y = bar.y();
    // E.g. a bar 64 high with a delta of −30 gives 34 < 44, so the height becomes 44, the change
    // −20, and the bar moves down 20.
    if (height < QFChatToolBar::kHeight) {
        // Back to one line: the bar keeps its bottom edge where it was.
        height = QFChatToolBar::kHeight;
        change = height - bar.height();
        // In voice input y − change lands exactly at the area height minus kHeight, so the bar
        // goes back to the bottom of the area.
        if (inputToolBar->isAudioInput()) y = feedbackView->bounds().height() - QFChatToolBar::kHeight + change;
    }
    inputToolBar->setFrame({bar.x(), y - change, bar.width(), height});
    auto inset = mTableView->contentInset();
    inset.bottom += change;
    mTableView->setContentInset(inset);
}

void QFFeedbackViewController::scrollToBottomAnimated(bool animated) {
    const long rows = mTableView->numberOfRowsInSection(0);
    // With fewer than two rows the table is not scrolled.
    if (rows < 2) return;
    const ui::Rect last = mTableView->rectForRowAtIndexPath({0, rows - 1});
    const auto inset = mTableView->contentInset();
    const double highest = mTableView->maximumContentOffset().y;
    // This offset puts the last row's bottom plus the bottom inset at the table's bottom edge.
    const double wanted = last.maxY() + inset.bottom - mTableView->bounds().height();
    // Clamped between −top inset and the highest offset, with −top inset used when the highest
    // offset is smaller.
    mTableView->setContentOffset({0, std::clamp(wanted, -inset.top, std::max(-inset.top, highest))}, animated);
}

void QFFeedbackViewController::scrollViewWillBeginDragging(ui::ScrollView&) {
    // Dragging the table closes the keyboard only while it is shown.
    if (isKeyboardShow) view()->endEditing(true);
}

// --- The table ---

long QFFeedbackViewController::tableViewNumberOfRowsInSection(ui::TableView&, long) {
    return static_cast<long>(thread().size());
}

std::shared_ptr<ui::TableViewCell> QFFeedbackViewController::tableViewCellForRowAtIndexPath(
    ui::TableView& table, const ui::IndexPath& path) {
    auto cell = std::dynamic_pointer_cast<QFPostTableViewCell>(
        table.dequeueReusableCellWithIdentifierForIndexPath(QFPostTableViewCell::kReuseIdentifier, path));
    const auto& records = thread();
    // An out-of-range row returns the dequeued cell unconfigured.
    if (path.row < 0 || static_cast<std::size_t>(path.row) >= records.size()) return cell;
    cell->configCell(records[static_cast<std::size_t>(path.row)]);
    const void* target = this;
    // The row is kept in the tag so that the action finds its record. A reused cell first drops
    // the screen's old target, so one press fires one action.
    cell->playRecordButton->setTag(static_cast<int>(path.row));
    cell->playRecordButton->removeTarget(target);
    cell->playRecordButton->addTarget(target, "playRecordButtonPressed:", ui::ControlEvent::TouchUpInside,
                                      bindWeak(*this, [](QFFeedbackViewController& screen, ui::Control& sender) {
                                          screen.playRecordButtonPressed(sender.tag());
                                      }));
    if (cell->thumbImageButton) {
        cell->thumbImageButton->setTag(static_cast<int>(path.row));
        cell->thumbImageButton->removeTarget(target);
        cell->thumbImageButton->addTarget(target, "thumbButtonPressed:", ui::ControlEvent::TouchUpInside,
                                          bindWeak(*this, [](QFFeedbackViewController& screen, ui::Control& sender) {
                                              screen.thumbButtonPressed(sender.tag());
                                          }));
    }
    return cell;
}

double QFFeedbackViewController::tableViewHeightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
    const auto& records = thread();
    // Rows outside the thread get the voice row height.
    if (path.row < 0 || static_cast<std::size_t>(path.row) >= records.size()) return feedbackRules::kVoiceRowHeight;
    return feedbackRules::rowHeight(records[static_cast<std::size_t>(path.row)], table.bounds().width());
}

void QFFeedbackViewController::tableViewDidSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) {
    // Kept for postFinishedWithError, which reloads the table only when a path is set.
    currentIndexPath = path;
    const auto& records = thread();
    const bool known = path.row >= 0 && static_cast<std::size_t>(path.row) < records.size();
    // Only a record flagged as failed offers a resend.
    if (known && feedbackRules::flagOf(records[static_cast<std::size_t>(path.row)], "is_failed")) {
        // The record is remembered by its id: the thread may change before the answer.
        const std::string replyId = replyIdOf(records[static_cast<std::size_t>(path.row)]);
        auto alert = AlertView::make(localized("Send again?"), "", std::optional<std::string>(localized("Cancel")),
                                     {localized("Resend")});
        AlertView::showWithCompletionHandler(
            alert, bindWeak(*this, [replyId](QFFeedbackViewController& screen, long index) {
                // Only the button at index 1 resends.
                if (index == 1) screen.resendRecord(replyId);
            }));
    }
    view()->endEditing(true);
}

void QFFeedbackViewController::resendRecord(const std::string& replyId) {
    // The record is looked up again by id. An empty id, or an id no longer in the thread, does
    // nothing, and the first match decides.
    if (replyId.empty()) return;
    for (const auto& record : thread()) {
        if (replyIdOf(record) != replyId) continue;
        if (!feedbackRules::flagOf(record, "is_failed")) return;  // went through meanwhile
        feedback->sendButtonPressed(record);
        return;
    }
}

// --- Sending ---

void QFFeedbackViewController::sendButtonPressed() {
    // Without valid text the message stays an empty object and is still sent, as happens after a
    // recording once the text was cleared.
    nlohmann::json message = nlohmann::json::object();
    if (inputToolBar->textValid()) {
        message["content"] = inputToolBar->textContent();
        inputToolBar->cleanInputText();
        inputToolBar->setIsEditMode(false);
        inputToolBar->inputTextView->setKeyboardType(ui::KeyboardType::Default);
        view()->endEditing(true);
        layoutViews();
    }
    sendData(message);
}

void QFFeedbackViewController::sendData(const nlohmann::json& message) {
    mTableView->reloadData();
    scrollToBottomAnimated(true);
    // Read both before and after the send, because the send may change the thread's length; an
    // empty thread gives −1.
    auto lastRow = [this] { return static_cast<long>(thread().size()) - 1; };
    currentIndexPath = ui::IndexPath{0, lastRow()};
    feedback->sendButtonPressed(message);
    currentIndexPath = ui::IndexPath{0, lastRow()};
    mTableView->reloadData();
    scrollToBottomAnimated(true);
}

void QFFeedbackViewController::postFinishedWithError(const std::optional<platform::FeedbackError>& error) {
    // Only the not-connected error is shown to the user; in every case the thread is fetched again
    // with get.
    if (error && error->code == platform::kFeedbackNotConnected) {
        auto alert = AlertView::make(error->localizedDescription, "", std::optional<std::string>(localized("OK")));
        alert->show();
    }
    if (currentIndexPath) mTableView->reloadData();
    feedback->get();
}

void QFFeedbackViewController::getFinishedWithError(const std::optional<platform::FeedbackError>&) {
    mTableView->reloadData();
    scrollToBottomAnimated(true);
}

// --- Photos ---

void QFFeedbackViewController::presentPhotoLibrary() {
    auto picker = std::make_shared<platform::ImagePickerController>();
    picker->sourceType = platform::ImagePickerSourceType::SavedPhotosAlbum;
    picker->delegate = weakOf(*this);
    presentViewController(picker, true);
}

void QFFeedbackViewController::imagePickerControllerDidFinishPickingMediaWithInfo(
    platform::ImagePickerController& picker, const platform::PickedMedia& info) {
    // Only library or album pickers post the original image; the picker is dismissed in every
    // case.
    if (picker.sourceType == platform::ImagePickerSourceType::PhotoLibrary ||
        picker.sourceType == platform::ImagePickerSourceType::SavedPhotosAlbum) {
        feedback->post(info.originalImage);
    }
    picker.dismissViewControllerAnimated(true);
}

void QFFeedbackViewController::imagePickerControllerDidCancel(platform::ImagePickerController& picker) {
    picker.dismissViewControllerAnimated(true);
}

void QFFeedbackViewController::thumbButtonPressed(long row) {
    const auto& records = thread();
    if (row < 0 || static_cast<std::size_t>(row) >= records.size()) return;
    // Returns quietly when the table gives no thumbnail cell for the row.
    auto cell = std::dynamic_pointer_cast<QFPostTableViewCell>(mTableView->cellForRowAtIndexPath({0, row}));
    if (!cell || !cell->thumbImageButton) return;
    const auto& button = *cell->thumbImageButton;
    // The button's rectangle in window coordinates, shifted by the window's origin, is the
    // starting frame passed to addImage.
    ui::Rect rect = button.convertRectTo(button.bounds(), nullptr);
    if (const auto* window = button.window()) rect.origin = rect.origin + window->frame().origin;
    view()->endEditing(true);
    auto image = feedback->imageByID(mapping::textAt(records[static_cast<std::size_t>(row)], "pic_id").value_or(""));
    auto window = ui::Application::shared().keyWindow();
    // Nothing is shown when there is no image for the record's pic_id or no key window.
    if (!image || !window) return;
    fullScreenView = std::make_shared<QFFullScreenPhotoView>(window->bounds());
    window->addSubview(fullScreenView);
    fullScreenView->addImage(image, rect,
                             bindWeak(*this, [](QFFeedbackViewController& screen) { screen.fullScreenView.reset(); }));
}

// --- Voice ---

void QFFeedbackViewController::recordButtonTouchDownAction() {
    // The recorder's delegate is set again on every touch-down.
    feedback->getRecorder().setDelegate(weakOf(*this));
    platform::Microphone::shared().requestRecordPermission(
        bindWeak(*this, [](QFFeedbackViewController& screen, bool granted) {
            if (!granted) {
                auto alert = AlertView::make(
                    localized("Permission denied"),
                    localized("Setting Permission for recording in Settings -> Privacy -> Microphone"),
                    std::optional<std::string>(localized("OK")));
                alert->show();
                return;
            }
            screen.startRecordingGranted();
        }));
}

void QFFeedbackViewController::startRecordingGranted() {
    // The answer comes later: a finger already lifted records nothing.
    if (!inputToolBar->recordButton->isTracking()) return;
    stopPlayback();
    inputToolBar->recordButton->setTitle(localized("Release to stop"));
    inputToolBar->recordButton->setBackgroundColor(style::bubble());
    // The overlay appears on the next run-loop turn, after the recording has been started below.
    platform::RunLoop::main().post(bindWeak(*this, [](QFFeedbackViewController& screen) {
        screen.overlay().showRecordInfo();
        screen.overlay().setHidden(false);
    }));
    feedback->getRecorder().startRecording();
}

void QFFeedbackViewController::updateDuration(double seconds) {
    // To the millisecond, so that a tick a hair short of 50 s still shows the 10.
    const double left = std::round((kRecordLimitSeconds - seconds) * 1000) / 1000;
    // The countdown shows only during the last kCountdownSeconds, cut to whole seconds.
    if (left >= 0 && left <= kCountdownSeconds) overlay().showCountSecondInfo(static_cast<long>(left));
    // At zero or below, the recording ends as if released inside, and is sent.
    if (left <= 0) recordButtonTouchUpInside();
}

void QFFeedbackViewController::recordButtonDragExitAction() {
    // After a drag outside, lifting the finger counts as touch-up-outside and cancels the
    // recording.
    overlay().showCancelInfo();
    inputToolBar->recordButton->setTitle(localized("Hold to speak"));
}

void QFFeedbackViewController::recordButtonDragEnterAction() {
    overlay().showRecordInfo();
    overlay().setHidden(false);
}

void QFFeedbackViewController::recordButtonTouchUpInside() {
    auto& button = *inputToolBar->recordButton;
    // The background is cleared even when no recording is running.
    button.setBackgroundColor(ui::Color::clear());
    auto& recorder = feedback->getRecorder();
    if (!recorder.isRecording()) return;
    button.setTitle(localized("Hold to speak"));
    recorder.stopRecording();
    // A recording shorter than kShortestKept shows the warning on the next run-loop turn instead
    // of hiding the overlay.
    if (recorder.duration() < platform::FeedbackRecorder::kShortestKept) {
        platform::RunLoop::main().post(
            bindWeak(*this, [](QFFeedbackViewController& screen) { screen.overlay().showWarningView(); }));
    } else {
        overlay().setHidden(true);
    }
    // It is sent only when the recorder holds audio data; the message itself carries no text.
    if (recorder.audioData()) sendButtonPressed();
}

void QFFeedbackViewController::recordButtonTouchUpOutside() {
    auto& button = *inputToolBar->recordButton;
    button.setBackgroundColor(ui::Color::clear());
    button.setTitle(localized("Hold to speak"));
    feedback->getRecorder().cancelRecording();
    overlay().setHidden(true);
}

void QFFeedbackViewController::stopRecordAndPlayback() {
    stopPlayback();
    // This reuses the cancel path, so a running recording is discarded and the overlay hidden.
    recordButtonTouchUpOutside();
}

void QFFeedbackViewController::playRecordButtonPressed(long row) {
    const auto& records = thread();
    if (row < 0 || static_cast<std::size_t>(row) >= records.size()) return;
    auto cell = std::dynamic_pointer_cast<QFPostTableViewCell>(mTableView->cellForRowAtIndexPath({0, row}));
    // The button is null when the table gives no cell for the row; playback then runs without the
    // animation.
    auto button = cell ? cell->playRecordButton : nullptr;
    auto& recorder = feedback->getRecorder();
    // Pressing the record that is playing stops it; pressing another record stops the current one
    // and starts that record.
    if (recorder.isPlaying()) {
        const std::string playing = recorder.currentReplyId();
        stopPlayback();
        if (replyIdOf(records[static_cast<std::size_t>(row)]) != playing) startPlayback(row, button);
    } else {
        startPlayback(row, button);
    }
}

void QFFeedbackViewController::startPlayback(long row, const std::shared_ptr<ui::Button>& button) {
    feedback->getRecorder().startPlaybackWithReplyId(replyIdOf(thread()[static_cast<std::size_t>(row)]));
    playRecordButtonAnimationIndex = 0;
    animatedButton_ = button;
    // An earlier timer is cancelled, so only one button animates.
    playRecordButtonAnimationTimer.cancel();
    playRecordButtonAnimationTimer = platform::RunLoop::main().every(
        kPlayAnimationInterval, bindWeak(*this, [](QFFeedbackViewController& screen) {
            auto pressed = screen.animatedButton_.lock();
            if (!pressed) return;
            char name[40];
            // Each tick shows frame index % 3 + 1, so indexes 0, 1, 2, 3 give 01, 02, 03, 01.
            std::snprintf(name, sizeof name, "tolvar_fb_audio_play_%02lu",
                          screen.playRecordButtonAnimationIndex % 3 + 1);
            pressed->setImage(platform::imageNamed(name));
            ++screen.playRecordButtonAnimationIndex;
        }));
    // Fired at once, so the first frame shows without waiting an interval.
    playRecordButtonAnimationTimer.fire();
}

void QFFeedbackViewController::stopPlayback() {
    feedback->getRecorder().stopPlayback();
    // The button image is reset only while an animation timer is running.
    if (playRecordButtonAnimationTimer.isValid()) {
        if (auto pressed = animatedButton_.lock()) pressed->setImage(platform::imageNamed(kPlayDefaultImage));
    }
    playRecordButtonAnimationTimer.cancel();
    animatedButton_.reset();
}

void QFFeedbackViewController::audioPlayerDidFinishPlaying() {
    // When playback ends, this resets the button and stops the timer without calling the recorder
    // again.
    if (auto pressed = animatedButton_.lock()) pressed->setImage(platform::imageNamed(kPlayDefaultImage));
    playRecordButtonAnimationTimer.cancel();
    animatedButton_.reset();
}

}  // namespace mulan
