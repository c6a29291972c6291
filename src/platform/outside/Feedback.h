#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/base/RunLoop.h"
#include "platform/image/Bitmap.h"

namespace mulan::platform {

// A failure the feedback service reports: the platform's error code (−1009: no connection to the network) and the
// system's description of it.
struct FeedbackError {
    long code = 0;
    std::string localizedDescription;
};
inline constexpr long kFeedbackNotConnected = -1009;

// What the feedback service tells its delegate, always later on the main loop.
class FeedbackDataDelegate {
public:
    virtual ~FeedbackDataDelegate() = default;
    // A fetch of the desk's replies ended; the new replies already stand in the thread.
    virtual void getFinishedWithError(const std::optional<FeedbackError>&) {}
    // A send ended; the record's "is_failed" tells the outcome.
    virtual void postFinishedWithError(const std::optional<FeedbackError>&) {}
    // The application is about to become inactive while voice messages are on: stop playing, drop a recording.
    virtual void stopRecordAndPlayback() {}
};

class RecorderDelegate {
public:
    virtual ~RecorderDelegate() = default;
    // About every 0.1 s while recording, with the seconds recorded so far.
    virtual void updateDuration(double) {}
    virtual void audioPlayerDidFinishPlaying() {}
};

// The feedback service's voice recorder and player. Recording takes the time that passes on the platform clock
// (the simulated microphone hears silence); a recording under kShortestKept seconds is not kept. Playing a
// message lasts its "audio_length".
class FeedbackRecorder {
public:
    static constexpr double kShortestKept = 1.0;
    static constexpr double kDurationInterval = 0.1;

    // `lengthOf` gives the length in seconds of the voice of a record by its "reply_id" (none: not a voice record).
    explicit FeedbackRecorder(std::function<std::optional<double>(const std::string&)> lengthOf);
    ~FeedbackRecorder();
    FeedbackRecorder(const FeedbackRecorder&) = delete;
    FeedbackRecorder& operator=(const FeedbackRecorder&) = delete;

    void setDelegate(std::weak_ptr<RecorderDelegate> delegate) { delegate_ = std::move(delegate); }

    void startRecording();
    bool isRecording() const { return recording_; }
    // Ends the recording; duration() is its length, audioData() its sound when it was kept.
    void stopRecording();
    void cancelRecording();
    double duration() const { return duration_; }
    const std::optional<std::string>& audioData() const { return audioData_; }
    // Hands the kept recording over (the service attaches it to the next message) and forgets it.
    std::optional<std::string> takeAudioData();

    // Plays the voice of the record with that id; nothing when it has none.
    void startPlaybackWithReplyId(const std::string& replyId);
    void stopPlayback();
    bool isPlaying() const { return playing_; }
    const std::string& currentReplyId() const { return currentReplyId_; }

private:
    void endRecording();

    std::function<std::optional<double>(const std::string&)> lengthOf_;
    std::weak_ptr<RecorderDelegate> delegate_;
    bool recording_ = false;
    double startedAt_ = 0;
    double duration_ = 0;
    std::optional<std::string> audioData_;
    Timer durationTimer_;
    bool playing_ = false;
    std::string currentReplyId_;
    Timer playbackTimer_;
};

// The feedback service (text, photo and voice messages to the service's feedback desk, and its replies). Start-up
// gives it its app key and says whether voice messages are offered.
//
// Message records are JSON objects: "type" ("user_reply" for the user's own, "dev_reply" for the desk's),
// "content", "pic_id", "audio", "audio_length" (seconds), "reply_id", "created_at" (milliseconds since 1970),
// "is_failed". The thread holds them oldest first.
class FeedbackService {
public:
    virtual ~FeedbackService() = default;
    static FeedbackService& shared();

    // The key is kept for the service's requests and never written to a log.
    virtual void setAppKey(const std::string& appKey) = 0;
    virtual void setAudioEnabled(bool enabled) = 0;
    virtual bool audioEnabled() const = 0;

    virtual const nlohmann::json& topicAndReplies() const = 0;
    virtual void setDelegate(std::weak_ptr<FeedbackDataDelegate> delegate) = 0;
    // Fetches the desk's replies; getFinishedWithError follows.
    virtual void reloadData() = 0;
    virtual void get() = 0;
    // Sends a message: {"content": text}, {} for a voice message (the kept recording is attached), or a failed
    // record of the thread to send again (taken out and appended anew). The record stands at the end of the thread
    // at once; postFinishedWithError follows.
    virtual void sendButtonPressed(const nlohmann::json& message) = 0;
    // Keeps the photo and its thumbnail under a new "pic_id" and sends a record of it, as sendButtonPressed does.
    virtual void post(const Image& mediaImage) = 0;
    virtual Image thumbImageByID(const std::string& picId) const = 0;
    virtual Image imageByID(const std::string& picId) const = 0;
    virtual FeedbackRecorder& getRecorder() = 0;

    // The application is about to become inactive.
    virtual void applicationWillResignActive() = 0;
};

// The stand-in: the thread, photos and voice kept in the app's home across launches; a send or a fetch answers
// kAnswerDelay seconds later on the main loop; each text that went through earns one desk reply at the next fetch.
// While `offline` is set every send and fetch fails with −1009.
class SimulatedFeedbackService : public FeedbackService,
                                 public std::enable_shared_from_this<SimulatedFeedbackService> {
public:
    static constexpr double kAnswerDelay = 0.5;
    static constexpr double kThumbnailSide = 50;  // points
    static constexpr const char* kDeskReply = "您好，您的反馈已收到，我们会尽快处理。";

    SimulatedFeedbackService();
    static SimulatedFeedbackService& installed();

    void setAppKey(const std::string& key) override { appKey_ = key; }
    void setAudioEnabled(bool enabled) override { audioEnabled_ = enabled; }
    bool audioEnabled() const override { return audioEnabled_; }
    const std::string& appKey() const { return appKey_; }

    const nlohmann::json& topicAndReplies() const override { return thread_; }
    void setDelegate(std::weak_ptr<FeedbackDataDelegate> delegate) override { delegate_ = std::move(delegate); }
    void reloadData() override { get(); }
    void get() override;
    void sendButtonPressed(const nlohmann::json& message) override;
    void post(const Image& mediaImage) override;
    Image thumbImageByID(const std::string& picId) const override;
    Image imageByID(const std::string& picId) const override;
    FeedbackRecorder& getRecorder() override { return recorder_; }
    void applicationWillResignActive() override;

    bool offline = false;
    // How many sends went out, failed ones included.
    int sendCount = 0;

private:
    std::filesystem::path folder() const;
    void load();
    void save() const;
    std::string newId() const;
    void send(nlohmann::json record);
    std::shared_ptr<FeedbackDataDelegate> delegate() const { return delegate_.lock(); }

    std::string appKey_;
    bool audioEnabled_ = true;
    nlohmann::json thread_ = nlohmann::json::array();
    int pendingReplies_ = 0;
    std::weak_ptr<FeedbackDataDelegate> delegate_;
    FeedbackRecorder recorder_;
};

}  // namespace mulan::platform
