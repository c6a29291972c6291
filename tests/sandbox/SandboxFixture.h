#pragma once

#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "support/SourceTree.h"
#include "mulan-sandbox/SandboxServer.h"
#include "platform/base/Config.h"
#include "platform/base/Files.h"
#include "platform/crypto/Crypto.h"

namespace mulan::test {

// A client's view of a running sandbox: plain HTTPS calls through cpp-httplib trusting the sandbox's CA, with the
// signed headers computed here as the client computes them.
struct SignedCall {
    std::string method = "POST";
    std::string path;
    httplib::Params params;
    std::optional<std::string> timestamp;  // default: the right one for the server's clock
    std::optional<std::string> sign;       // default: the right one for the timestamp
    bool multipart = false;
    std::string file = "\x89PNG";  // the "file" part of a multipart call
};

class SandboxTest : public ::testing::Test {
protected:
    static constexpr double kStart = 1'765'000'000.0;  // the server's clock at the start of each test

    platform::Config config() const {
        return platform::Config::load(mulan::test::sourceTree() / "resources" / "config.json");
    }

    void startSandbox(sandbox::SandboxServer::Options options = {}) {
        options.dataDir = mulan::test::sourceTree() / "sandbox";
        options.config = config();
        options.now = [this] { return now.load(); };
        server.emplace(std::move(options));
        auto port = server->start();
        ASSERT_TRUE(port.has_value());
        client.emplace("127.0.0.1", *port);
        client->set_ca_cert_path(server->caFile().string());
        client->enable_server_certificate_verification(true);
    }

    void TearDown() override {
        client.reset();
        if (server) server->stop();
    }

    std::string timestampFor(double seconds) const {
        return std::to_string(static_cast<long long>(seconds * 1000.0));
    }
    // The client's stamp: 1,970 seconds ahead of the clock, in milliseconds.
    std::string currentTimestamp() const { return timestampFor(now.load() + 1970.0); }
    std::string signFor(const std::string& timestamp) const {
        return platform::crypto::md5Hex(config().string("signingConstant") + timestamp);
    }

    httplib::Result send(const SignedCall& call) {
        const std::string timestamp = call.timestamp.value_or(currentTimestamp());
        httplib::Headers headers{{"timestamp", timestamp},
                                 {"sign", call.sign.value_or(signFor(timestamp))},
                                 {"appType", "iOS"},
                                 {"version", "3.1.0"}};
        if (call.method == "GET") return client->Get("/" + call.path, call.params, headers);
        if (call.multipart) {
            httplib::MultipartFormDataItems items;
            for (const auto& [key, value] : call.params) items.push_back({key, value, "", ""});
            items.push_back({"file", call.file, "upload-file-0.jpg", "application/octet-stream"});
            return client->Post("/" + call.path, headers, items);
        }
        return client->Post("/" + call.path, headers, call.params);
    }

    // The envelope of a signed call that the server answered with HTTP 200.
    nlohmann::json envelope(const SignedCall& call) {
        auto result = send(call);
        if (!result) {
            ADD_FAILURE() << call.path << ": transfer failed";
            return {};
        }
        EXPECT_EQ(result->status, 200) << call.path;
        auto json = nlohmann::json::parse(result->body, nullptr, false);
        EXPECT_TRUE(json.is_object()) << call.path << ": " << result->body;
        return json;
    }

    // Signs in with the password and returns the token (empty on failure).
    std::string signIn(const std::string& phone, const std::string& password = "mulan123") {
        auto answer = envelope({"POST", "jxapi/userapi/login.do", {{"phone", phone}, {"password", password}}});
        return answer.value("code", "") == "200" ? answer["data"]["user"].value("token", "") : std::string();
    }

    std::atomic<double> now{kStart};
    std::optional<sandbox::SandboxServer> server;
    std::optional<httplib::SSLClient> client;
};

}  // namespace mulan::test
