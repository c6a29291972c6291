/*
 * Exercises the simulated feedback desk through a fixture that installs one shared FeedbackNews as
 * the delegate of both the service and its recorder, so every callback lands in vectors and
 * counters the tests read. Time moves only through the harness, so the tests can check what exists
 * before and after an answer. A sent message stands in the thread at once. Its result, the desk's
 * reply and fetch results arrive only after the clock advances.
 */
#include <gtest/gtest.h>

#include "platform/camera/PhotoLibrary.h"
#include "platform/outside/Feedback.h"
#include "platform/outside/Microphone.h"
#include "support/AppHarness.h"

namespace mulan {
namespace {

using namespace platform;
using nlohmann::json;

// Records each callback in arrival order; each optional error is empty on success and holds the
// error on failure.
struct FeedbackNews : FeedbackDataDelegate, RecorderDelegate {
    std::vector<std::optional<FeedbackError>> posts;
    std::vector<std::optional<FeedbackError>> fetches;
    std::vector<double> durations;
    int playbacksEnded = 0;
    int stops = 0;
    void getFinishedWithError(const std::optional<FeedbackError>& error) override { fetches.push_back(error); }
    void postFinishedWithError(const std::optional<FeedbackError>& error) override { posts.push_back(error); }
    void stopRecordAndPlayback() override { ++stops; }
    void updateDuration(double seconds) override { durations.push_back(seconds); }
    void audioPlayerDidFinishPlaying() override { ++playbacksEnded; }
};

class FeedbackServiceTest : public ::testing::Test {
protected:
    FeedbackServiceTest() { attach(); }
    // Called again after harness.restart() so the service reached after the restart reports to the
    // same news object.
    void attach() {
        service().setDelegate(news);
        service().getRecorder().setDelegate(news);
    }
    static SimulatedFeedbackService& service() { return SimulatedFeedbackService::installed(); }
    static const json& thread() { return service().topicAndReplies(); }
    // Advances the clock by the service's answer delay, which is enough for pending sends and
    // fetches to report in these tests.
    void answer() { harness.advance(SimulatedFeedbackService::kAnswerDelay); }

    test::AppHarness harness;
    std::shared_ptr<FeedbackNews> news = std::make_shared<FeedbackNews>();
};

TEST_F(FeedbackServiceTest, ATextStandsAtOnceGoesThroughLaterAndEarnsOneReplyAtTheNextFetch) {
    // The record joins the thread synchronously, unfailed, before any delegate call.
    service().sendButtonPressed({{"content", "能开发票吗"}});
    ASSERT_EQ(thread().size(), 1u);
    EXPECT_EQ(thread()[0]["type"], "user_reply");
    EXPECT_EQ(thread()[0]["is_failed"], false);
    EXPECT_TRUE(news->posts.empty()) << "the answer comes later";

    harness.advance(30);
    ASSERT_EQ(news->posts.size(), 1u);
    EXPECT_FALSE(news->posts[0]);
    // Worked case: sending at time t and advancing 30 s leaves now() at t + 30. The expected
    // stamp, (t + 30) * 1000 − 29 500 ms, is therefore t + 0.5 s in milliseconds.
    EXPECT_EQ(thread()[0]["created_at"], static_cast<long long>(harness.now() * 1000) - 29'500)
        << "the time the desk received it";

    service().get();
    answer();
    ASSERT_EQ(news->fetches.size(), 1u);
    ASSERT_EQ(thread().size(), 2u);
    EXPECT_EQ(thread()[1]["type"], "dev_reply");
    EXPECT_EQ(thread()[1]["content"], SimulatedFeedbackService::kDeskReply);
    // A second fetch after the desk has answered must not add another dev_reply.
    service().get();
    answer();
    EXPECT_EQ(thread().size(), 2u) << "one reply per text";

    // Kept across launches, with the thread's order.
    const auto before = thread();
    // The thread read after the restart is compared element by element with the copy taken first,
    // so order counts too.
    harness.restart();
    attach();
    EXPECT_EQ(thread(), before);
}

TEST_F(FeedbackServiceTest, OfflineSendsFailWithTheCodeAndAResendMovesTheRecordToTheEnd) {
    service().offline = true;
    service().sendButtonPressed({{"content", "第一条"}});
    answer();
    ASSERT_EQ(news->posts.size(), 1u);
    ASSERT_TRUE(news->posts[0]);
    EXPECT_EQ(news->posts[0]->code, kFeedbackNotConnected);
    EXPECT_FALSE(news->posts[0]->localizedDescription.empty());
    EXPECT_EQ(thread()[0]["is_failed"], true);
    service().get();
    answer();
    ASSERT_EQ(news->fetches.size(), 1u);
    EXPECT_TRUE(news->fetches[0]);

    service().offline = false;
    service().sendButtonPressed({{"content", "第二条"}});
    answer();
    // After the second send, the failed first record still sits at index 0. Resending that same
    // JSON moves it behind the second record.
    const json failed = thread()[0];
    service().sendButtonPressed(failed);
    ASSERT_EQ(thread().size(), 2u);
    EXPECT_EQ(thread()[1]["reply_id"], failed["reply_id"]) << "the record keeps its id";
    EXPECT_EQ(thread()[1]["content"], "第一条");
    answer();
    EXPECT_EQ(thread()[1]["is_failed"], false);
}

TEST_F(FeedbackServiceTest, APhotoIsKeptWithAThumbnailWithinFiftyPoints) {
    // A 400 by 100 photo: scaling the longer side to 50 gives a factor of 0.125, so the thumbnail
    // is 50 by 12.5, while the full image keeps its 400 pixels.
    const Image photo = LibraryPhoto{"照片", 400, 100}.picture();
    service().post(photo);
    ASSERT_EQ(thread().size(), 1u);
    const std::string picId = thread()[0]["pic_id"];
    auto thumb = service().thumbImageByID(picId);
    ASSERT_TRUE(thumb);
    EXPECT_DOUBLE_EQ(thumb->width(), 50);
    EXPECT_DOUBLE_EQ(thumb->height(), 12.5);
    auto full = service().imageByID(picId);
    ASSERT_TRUE(full);
    EXPECT_EQ(full->pixelWidth, 400);
    // An id shaped like a relative path and an unknown id both give no image.
    EXPECT_FALSE(service().imageByID("../thread"));
    EXPECT_FALSE(service().thumbImageByID("nope"));
    answer();
    ASSERT_EQ(news->posts.size(), 1u);
    service().get();
    answer();
    EXPECT_EQ(thread().size(), 1u) << "no desk reply for a photo";
}

TEST_F(FeedbackServiceTest, TheRecorderKeepsOneSecondOrMoreAndTheNextMessageCarriesIt) {
    auto& recorder = service().getRecorder();
    recorder.startRecording();
    harness.advance(0.5);
    recorder.stopRecording();
    // Half a second is below the one-second floor, so stopping keeps the duration but no audio.
    EXPECT_NEAR(recorder.duration(), 0.5, 1e-6);
    EXPECT_FALSE(recorder.audioData()) << "too short to keep";
    EXPECT_GE(news->durations.size(), 4u);

    recorder.startRecording();
    harness.advance(4.7);
    recorder.stopRecording();
    ASSERT_TRUE(recorder.audioData());
    // An empty JSON message picks up the kept recording, so its audio_length is the 4.7 s
    // recorded.
    service().sendButtonPressed(json::object());
    ASSERT_EQ(thread().size(), 1u);
    EXPECT_NEAR(thread()[0]["audio_length"].get<double>(), 4.7, 1e-6);
    EXPECT_TRUE(thread()[0].contains("audio"));
    EXPECT_FALSE(recorder.audioData()) << "handed over once";

    // Playing lasts the message's length.
    recorder.startPlaybackWithReplyId(thread()[0]["reply_id"]);
    EXPECT_TRUE(recorder.isPlaying());
    // Playback of the 4.7 s message is still running at 4.6 s and has ended, exactly once, by 4.8
    // s.
    harness.advance(4.6);
    EXPECT_EQ(news->playbacksEnded, 0);
    harness.advance(0.2);
    EXPECT_FALSE(recorder.isPlaying());
    EXPECT_EQ(news->playbacksEnded, 1);

    recorder.startRecording();
    harness.advance(3);
    recorder.cancelRecording();
    EXPECT_FALSE(recorder.isRecording());
    EXPECT_FALSE(recorder.audioData());
}

TEST_F(FeedbackServiceTest, GoingInactiveStopsRecordingOnlyWithVoiceOnAndTheMicrophoneAnswersLater) {
    // With voice off, resigning active calls no stopRecordAndPlayback; with voice on, it calls it
    // exactly once.
    service().setAudioEnabled(false);
    service().applicationWillResignActive();
    EXPECT_EQ(news->stops, 0);
    service().setAudioEnabled(true);
    service().applicationWillResignActive();
    EXPECT_EQ(news->stops, 1);

    std::vector<bool> answers;
    Microphone::shared().granted = false;
    // The permission answer never comes inside the request. It arrives from the run loop and
    // carries the granted flag set just before.
    Microphone::shared().requestRecordPermission([&](bool granted) { answers.push_back(granted); });
    EXPECT_TRUE(answers.empty());
    harness.runLoop().runUntilIdle();
    EXPECT_EQ(answers, std::vector<bool>{false});
}

}  // namespace
}  // namespace mulan
