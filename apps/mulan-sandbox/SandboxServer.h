#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/base/Config.h"

namespace mulan::sandbox {

// A stand-in for the rental service on loopback: the HTTPS API (signed headers, token, envelope, demo answers and a
// few stateful handlers) and the web host (pages and pictures) on one port of 127.0.0.1. The client shell starts it
// in-process; tests drive it over real TLS.
class SandboxServer {
public:
    struct Options {
        int port = 0;                                  // 0: a free port chosen at start
        std::optional<std::filesystem::path> dataDir;  // default: defaultDataDirectory()
        // The certificate and key to serve (PEM files). Without them a CA and a server certificate for 127.0.0.1
        // and localhost are made in a temporary folder at start.
        std::optional<std::filesystem::path> certFile;
        std::optional<std::filesystem::path> keyFile;
        // "signingConstant" and "voiceCodeConstant"; default: the bundle's configuration with $MULAN_CONFIG over it.
        std::optional<platform::Config> config;
        // The server's clock, seconds since 1970; default: the system clock. Called from the server's threads.
        std::function<double()> now;
        double tokenLifetime = 7 * 24 * 3600.0;  // seconds a sign-in token stays valid
        bool forceUpdate = false;                // the version check answers with a newer, compulsory version
    };

    SandboxServer();
    explicit SandboxServer(Options options);
    ~SandboxServer();
    SandboxServer(const SandboxServer&) = delete;
    SandboxServer& operator=(const SandboxServer&) = delete;

    // Loads the demo data and starts serving; returns the port, or nothing (with a logged reason) on failure.
    std::optional<int> start();
    // Stops serving; safe to call more than once.
    void stop();
    bool isRunning() const;

    int port() const;
    // "127.0.0.1:PORT", the form the client's "apiHost" and "webHost" settings take.
    std::string host() const;
    // "https://127.0.0.1:PORT".
    std::string baseUrl() const;
    // The PEM file of the certificate served, and of the CA a client must trust to accept it. A certificate given in
    // the options is its own "CA file" here: whoever gave it knows which CA signed it. Valid after start().
    std::filesystem::path certificateFile() const;
    std::filesystem::path caFile() const;
    // The verification code that code sign-in accepts for every phone.
    std::string demoCode() const;
    const std::filesystem::path& dataDirectory() const;

    // sandbox/ beside the bundle's resources/ folder (the repository root in a source tree).
    static std::filesystem::path defaultDataDirectory();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace mulan::sandbox
