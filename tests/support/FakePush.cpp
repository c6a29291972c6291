/*
 * Records each tag and alias request and each received payload; tag answers come back later
 * through the main run loop, while payload answers come at once.
 */
#include "support/FakePush.h"

#include "platform/base/RunLoop.h"

namespace mulan::test {

std::vector<std::optional<std::string>> FakePush::aliases() const {
    std::vector<std::optional<std::string>> out;
    for (const TagsCall& call : calls) out.push_back(call.alias);
    return out;
}

void FakePush::setTags(const std::optional<std::set<std::string>>& tags, const std::optional<std::string>& alias,
                       TagsCallback callback) {
    calls.push_back({tags, alias});
    // The code is copied into the lambda now, so changing resultCode after the call does not
    // change this answer, which arrives only once the main loop runs.
    if (callback) platform::RunLoop::main().post([callback, code = resultCode] { callback(code); });
}

void RecordingPushReceiver::didReceiveRemoteNotification(const nlohmann::json& payload,
                                                         std::function<void(platform::FetchResult)> done) {
    payloads.push_back(payload);
    if (done) done(fetchResult);
}

}  // namespace mulan::test
