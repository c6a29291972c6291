/*
 * Simulates the feedback desk and its voice recorder for tests and the shell. The service keeps
 * the message thread as a JSON array, plus a count of desk replies still owed. It loads both from
 * the app home when it is constructed and saves them after every change, and it stores photos and
 * voice in the same folder under generated hex ids. Each send or fetch posts its answer
 * kAnswerDelay seconds later on the run loop through a weak pointer, so a destroyed service
 * answers nothing. A successful text send raises the owed count, and the next fetch turns each
 * owed reply into a desk record.
 */
#include "platform/outside/Feedback.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <random>

#include "platform/Services.h"
#include "platform/base/Files.h"
#include "platform/base/Log.h"
#include "platform/image/ImageCodec.h"
#include "platform/image/ImageOps.h"
#include "platform/outside/Facility.h"

namespace mulan::platform {

namespace {

constexpr const char* kFeedbackThreadFile = "thread.json";
// Thumbnails are stored with twice as many pixels as points and are read back with this scale.
constexpr double kFeedbackThumbScale = 2;

RunLoop& feedbackLoop() { return Services::current().runLoop(); }
double feedbackNow() { return Services::current().clock().now(); }
// Rounds the clock's seconds to whole milliseconds for "created_at": 12.3456 s gives 12346.
long long feedbackNowMs() { return std::llround(feedbackNow() * 1000); }

FeedbackError feedbackNotConnected() { return {kFeedbackNotConnected, "似乎已断开与互联网的连接。"}; }

// Gives empty text when the key is missing or is not a string, so callers can compare ids without
// checking types.
std::string feedbackTextOf(const nlohmann::json& record, const char* key) {
    auto found = record.find(key);
    return found != record.end() && found->is_string() ? found->get<std::string>() : std::string();
}

// Ids are the service's own hex texts; anything else names no file of it.
bool isFeedbackFileId(const std::string& id) {
    // Only hex digits pass, the form newId writes, so a picId taken from a record can only name a
    // file directly inside the feedback folder; an empty id is refused.
    return !id.empty() && std::all_of(id.begin(), id.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
}

}  // namespace

// --- The recorder ---

FeedbackRecorder::FeedbackRecorder(std::function<std::optional<double>(const std::string&)> lengthOf)
    : lengthOf_(std::move(lengthOf)) {}

// Both timers' callbacks capture this, so they are cancelled before the recorder goes away.
FeedbackRecorder::~FeedbackRecorder() {
    durationTimer_.cancel();
    playbackTimer_.cancel();
}

void FeedbackRecorder::startRecording() {
    // A second start while recording is ignored and keeps the first start time.
    if (recording_) return;
    recording_ = true;
    // Starting drops a recording that was kept but not yet taken.
    audioData_.reset();
    duration_ = 0;
    startedAt_ = feedbackNow();
    durationTimer_ = feedbackLoop().every(
        kDurationInterval,
        [this] {  // the timer is the recorder's own and stops with it
            if (auto delegate = delegate_.lock()) delegate->updateDuration(feedbackNow() - startedAt_);
        },
        RunLoop::TimerMode::Common);
}

void FeedbackRecorder::endRecording() {
    // Cancels the timer and then clears the handle, so a later cancel on it acts on no timer.
    durationTimer_.cancel();
    durationTimer_ = {};
    recording_ = false;
}

void FeedbackRecorder::stopRecording() {
    if (!recording_) return;
    // The duration is measured on the platform clock, so a test that advances the clock by 2.34 s
    // records 2.34 s.
    duration_ = feedbackNow() - startedAt_;
    endRecording();
    // Silence from the simulated microphone: a header and one byte per tenth of a second.
    if (duration_ >= kShortestKept) {
        // For 2.34 s this gives the header and 23 zero bytes, because the cast truncates; under
        // kShortestKept nothing is kept and audioData stays empty.
        audioData_ = "#!AMR\n" + std::string(static_cast<std::size_t>(duration_ * 10), '\0');
    }
}

void FeedbackRecorder::cancelRecording() {
    // The duration is still measured when a recording is cancelled, but no sound is kept.
    if (recording_) duration_ = feedbackNow() - startedAt_;
    endRecording();
    audioData_.reset();
}

std::optional<std::string> FeedbackRecorder::takeAudioData() {
    // Moving out of the optional leaves it holding an emptied string, so it is reset to show that
    // nothing is kept.
    auto data = std::move(audioData_);
    audioData_.reset();
    return data;
}

void FeedbackRecorder::startPlaybackWithReplyId(const std::string& replyId) {
    // Any earlier playback is stopped first, so at most one playback timer runs.
    stopPlayback();
    const auto length = lengthOf_ ? lengthOf_(replyId) : std::nullopt;
    // lengthOf gives none for an unknown id or for a record without "audio"; then nothing plays
    // and isPlaying stays false.
    if (!length) return;
    playing_ = true;
    currentReplyId_ = replyId;
    // A negative length plays for zero seconds; currentReplyId stays set after the playback ends.
    playbackTimer_ = feedbackLoop().after(std::max(*length, 0.0), [this] {  // the recorder's own timer
        playing_ = false;
        playbackTimer_ = {};
        if (auto delegate = delegate_.lock()) delegate->audioPlayerDidFinishPlaying();
    });
}

void FeedbackRecorder::stopPlayback() {
    playbackTimer_.cancel();
    playbackTimer_ = {};
    playing_ = false;
}

// --- The service ---

FeedbackService& FeedbackService::shared() { return sharedFacility<FeedbackService, SimulatedFeedbackService>(); }

SimulatedFeedbackService& SimulatedFeedbackService::installed() {
    return installedSimulation<FeedbackService, SimulatedFeedbackService>();
}

SimulatedFeedbackService::SimulatedFeedbackService()
    : recorder_([this](const std::string& replyId) -> std::optional<double> {  // the recorder is a member
          for (const auto& record : thread_) {
              if (feedbackTextOf(record, "reply_id") != replyId || !record.contains("audio")) continue;
              return record.value("audio_length", 0.0);
          }
          return std::nullopt;
      }) {
    load();
}

std::filesystem::path SimulatedFeedbackService::folder() const {
    return Services::current().home().root() / "Library" / "Feedback";
}

void SimulatedFeedbackService::load() {
    // No file means a first launch, so the thread starts empty without a warning.
    const auto text = files::read(folder() / kFeedbackThreadFile);
    if (!text) return;
    // Parsing without exceptions yields a discarded value for bad text, and the object check below
    // turns that value away.
    const auto stored = nlohmann::json::parse(*text, nullptr, false);
    if (!stored.is_object() || !stored.value("thread", nlohmann::json()).is_array()) {
        log::warn("the feedback thread could not be read; it starts empty");
        return;
    }
    for (const auto& record : stored["thread"]) {
        // Entries that are not objects are dropped; the rest keep their order, oldest first.
        if (record.is_object()) thread_.push_back(record);
    }
    // A negative stored count is read as zero.
    pendingReplies_ = std::max(0, stored.value("pendingReplies", 0));
}

void SimulatedFeedbackService::save() const {
    std::error_code error;
    // A failure to make the folder is left to the write below, which then warns.
    std::filesystem::create_directories(folder(), error);
    const nlohmann::json stored = {{"thread", thread_}, {"pendingReplies", pendingReplies_}};
    if (!files::writeAtomically(folder() / kFeedbackThreadFile, stored.dump())) log::warn("the feedback thread was not saved");
}

std::string SimulatedFeedbackService::newId() const {
    static std::mt19937_64 generator{std::random_device{}()};
    char id[17];
    // Writes 64 random bits as 16 lowercase hex digits; the 17th byte holds the terminator.
    std::snprintf(id, sizeof id, "%016llx", static_cast<unsigned long long>(generator()));
    return id;
}

void SimulatedFeedbackService::get() {
    // weak_from_this is empty unless a shared_ptr owns the service, and in that case the answer
    // below never runs.
    std::weak_ptr<SimulatedFeedbackService> weak = weak_from_this();
    feedbackLoop().after(kAnswerDelay, [weak] {
        auto self = weak.lock();
        if (!self) return;
        // While offline, the owed replies stay owed for a later fetch.
        if (self->offline) {
            if (auto delegate = self->delegate()) delegate->getFinishedWithError(feedbackNotConnected());
            return;
        }
        // Each owed reply becomes one desk record with the fixed text and a fresh id, and the
        // count ends at zero.
        for (; self->pendingReplies_ > 0; --self->pendingReplies_) {
            self->thread_.push_back({{"type", "dev_reply"},
                                     {"content", kDeskReply},
                                     {"reply_id", self->newId()},
                                     {"created_at", feedbackNowMs()},
                                     {"is_failed", false}});
        }
        self->save();
        if (auto delegate = self->delegate()) delegate->getFinishedWithError(std::nullopt);
    });
}

void SimulatedFeedbackService::sendButtonPressed(const nlohmann::json& given) {
    const nlohmann::json message = given;  // it may be a record of the thread, which changes below
    nlohmann::json record = {
        {"type", "user_reply"}, {"created_at", feedbackNowMs()}, {"is_failed", false}, {"reply_id", newId()}};
    if (message.is_object()) {
        const std::string resent = feedbackTextOf(message, "reply_id");
        // When a record is resent, its old copy with that reply id is removed, so the record is
        // appended anew at the end of the thread.
        if (!resent.empty()) {
            auto& items = thread_;
            for (auto it = items.begin(); it != items.end(); ++it) {
                if (feedbackTextOf(*it, "reply_id") == resent) {
                    items.erase(it);
                    break;
                }
            }
        }
        // The message's keys override the fresh defaults, so a resent record keeps its own
        // reply_id and created_at, while {"content": text} only adds its text.
        for (const auto& [key, value] : message.items()) record[key] = value;
    }
    // A kept recording goes with whatever message is sent next, text included, and taking it means
    // it is attached only once.
    if (auto audio = recorder_.takeAudioData()) {
        // The voice file is named after the record's reply id, so it is stored as <reply_id>.amr
        // in the feedback folder.
        const std::string file = feedbackTextOf(record, "reply_id") + ".amr";
        std::error_code error;
        std::filesystem::create_directories(folder(), error);
        files::writeAtomically(folder() / file, *audio);
        record["audio"] = file;
        // The length is the recorder's last measured duration, and a later playback lasts that
        // long.
        record["audio_length"] = recorder_.duration();
    }
    send(std::move(record));
}

void SimulatedFeedbackService::send(nlohmann::json record) {
    // The id is captured by value, so the answer finds the record by its id even after the thread
    // has changed.
    const std::string replyId = feedbackTextOf(record, "reply_id");
    // The record is saved before the answer comes, so it shows at once and survives a relaunch
    // while it waits.
    thread_.push_back(std::move(record));
    save();
    ++sendCount;
    std::weak_ptr<SimulatedFeedbackService> weak = weak_from_this();
    feedbackLoop().after(kAnswerDelay, [weak, replyId] {
        auto self = weak.lock();
        if (!self) return;
        // offline is read when the answer comes, not when the send is made, so a test can change
        // it in between.
        const bool failed = self->offline;
        for (auto& item : self->thread_) {
            if (feedbackTextOf(item, "reply_id") != replyId) continue;
            item["is_failed"] = failed;
            // A failed send leaves created_at as it was and earns no reply.
            if (failed) break;
            item["created_at"] = feedbackNowMs();  // the time the desk received it
            // Only records with text earn a desk reply; photo-only and voice-only records do not.
            if (!feedbackTextOf(item, "content").empty()) ++self->pendingReplies_;
            break;
        }
        self->save();
        if (auto delegate = self->delegate()) {
            delegate->postFinishedWithError(failed ? std::optional(feedbackNotConnected()) : std::nullopt);
        }
    });
}

void SimulatedFeedbackService::post(const Image& mediaImage) {
    // A null or empty image sends nothing and tells no delegate.
    if (!mediaImage || mediaImage->empty()) return;
    const std::string picId = newId();
    std::error_code error;
    std::filesystem::create_directories(folder(), error);
    // The full photo is kept as JPEG at quality 0.9; if encoding fails, the record is still sent.
    if (auto jpeg = encodeJpeg(*mediaImage, 0.9)) files::writeAtomically(folder() / (picId + ".jpg"), *jpeg);
    // The thumbnail fits within kThumbnailSide points either way, drawn at twice the pixels.
    const double fit = std::min({1.0, kThumbnailSide / mediaImage->width(), kThumbnailSide / mediaImage->height()});
    // For a 200×100 photo, fit is min(1, 0.25, 0.5) = 0.25, which gives 100×50 pixels; a 20×10
    // photo is never enlarged (fit 1) and gives 40×20. Each side is at least one pixel.
    const int width = std::max(1, static_cast<int>(std::lround(mediaImage->width() * fit * kFeedbackThumbScale)));
    const int height = std::max(1, static_cast<int>(std::lround(mediaImage->height() * fit * kFeedbackThumbScale)));
    if (auto thumb = scaledImage(*mediaImage, width, height, kFeedbackThumbScale)) {
        if (auto png = encodePng(*thumb)) files::writeAtomically(folder() / (picId + "-thumb.png"), *png);
    }
    // The record gets its own new reply id, separate from picId.
    send({{"type", "user_reply"},
          {"created_at", feedbackNowMs()},
          {"is_failed", false},
          {"reply_id", newId()},
          {"pic_id", picId}});
}

Image SimulatedFeedbackService::thumbImageByID(const std::string& picId) const {
    // The id check runs before any path is formed.
    if (!isFeedbackFileId(picId)) return nullptr;
    const auto data = files::read(folder() / (picId + "-thumb.png"));
    auto bitmap = data ? decodePng(*data) : nullptr;
    // The thumbnail reports its stored scale, so it draws at its size in points.
    if (bitmap) bitmap->scale = kFeedbackThumbScale;
    return bitmap;
}

Image SimulatedFeedbackService::imageByID(const std::string& picId) const {
    if (!isFeedbackFileId(picId)) return nullptr;
    const auto data = files::read(folder() / (picId + ".jpg"));
    // Returns none for an id that fails the check, a missing file or a failed decode.
    return data ? decodeJpeg(*data) : nullptr;
}

void SimulatedFeedbackService::applicationWillResignActive() {
    // Nothing is told when voice messages are off.
    if (!audioEnabled_) return;
    if (auto delegate = this->delegate()) delegate->stopRecordAndPlayback();
}

}  // namespace mulan::platform
