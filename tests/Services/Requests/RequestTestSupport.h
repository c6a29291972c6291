#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Services/Network/BaseNetwork.h"
#include "Services/Singleton/JXSingleton.h"
#include "platform/base/Log.h"
#include "support/AppHarness.h"

namespace mulan::test {

// What a request held when it left the base: everything the runner would get.
struct SentRequest {
    int method = 0;
    std::string path;
    std::optional<RequestParams> params;
    std::int32_t flag = 0;
    bool showLoading = true;
    bool showAlert = true;
    std::vector<UploadFile> files;
    bool repeatable = false;
};

// A request class whose prepared request is recorded where it leaves the base, then kept there or, with
// `passOn`, sent to the server as usual.
template <class Request>
class Observed final : public Request {
public:
    bool passOn = false;
    std::optional<SentRequest> sent;
    void sendRequest(int method) override {
        sent = SentRequest{method,           this->path,      this->params, this->flag,
                           this->showLoading, this->showAlert, this->files,  this->repeatable};
        if (passOn) Request::sendRequest(method);
    }
};

// A call of one operation on a fresh request object, giving what it sent (nothing when it sent nothing).
struct SendCall {
    std::function<std::optional<SentRequest>(bool passOn)> run;
    // The request stops where it leaves the base.
    std::optional<SentRequest> operator()() const { return run(false); }
    // The request goes on to the configured API host.
    std::optional<SentRequest> sendToServer() const { return run(true); }
};

template <class Request, class Operation>
SendCall capture(Operation operation) {
    return {[operation](bool passOn) -> std::optional<SentRequest> {
        auto request = std::make_shared<Observed<Request>>();
        request->passOn = passOn;
        operation(*request);
        return request->sent;
    }};
}

// A logged-in session (token "tok-9") and known voice-code constant and version.
class RequestFixture : public ::testing::Test {
public:
    static constexpr const char* kToken = "tok-9";
    static constexpr const char* kVoiceConstant = "VoiceK3y0001";
    static constexpr const char* kVersion = "3.4.1";

protected:
    RequestFixture() { JXSingleton::shareInstance().global.userModel.token = kToken; }

    AppHarness harness{{.config = {{"voiceCodeConstant", kVoiceConstant}, {"version", kVersion}}}};
};

// Keeps every log message written while it lives.
class LogCapture {
public:
    LogCapture() : level_(platform::log::level()) {
        platform::log::setLevel(platform::log::Level::Debug);
        previous_ = platform::log::setSink(
            [this](platform::log::Level, std::string_view message) { messages.emplace_back(message); });
    }
    ~LogCapture() {
        platform::log::setSink(previous_);
        platform::log::setLevel(level_);
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::string all() const {
        std::string text;
        for (const std::string& message : messages) text += message + "\n";
        return text;
    }

    std::vector<std::string> messages;

private:
    platform::log::Level level_;
    platform::log::Sink previous_;
};

}  // namespace mulan::test
