#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/base/Config.h"

namespace mulan::sandbox {

// A stand-in for the rental service on loopback: the HTTPS API (signed headers, token, envelope, demo answers and
// stateful handlers over one state database) and the web host (pages and pictures) on one port of 127.0.0.1. The
// client shell starts it in-process; tests drive it over real TLS.
class SandboxServer {
public:
    struct Options {
        int port = 0;                                  // 0: a free port chosen at start
        std::optional<std::filesystem::path> dataDir;  // default: defaultDataDirectory()
        // The folder of the sandbox's state (its database and uploaded files), kept across restarts; default: a
        // temporary folder, removed when the server stops.
        std::optional<std::filesystem::path> stateDir;
        bool resetState = false;  // forget the state of stateDir and start again from the demo data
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
        bool offerUpdate = false;                // the version check offers a newer version, not compulsory
        // Demand a client certificate, signed by the CA of clientCaFile or, when none is named, by the CA the
        // sandbox makes (whose client identity clientIdentityFile() names). A client without one gets no answer.
        bool demandClientCertificate = false;
        std::optional<std::filesystem::path> clientCaFile;
        // Seconds one request may take in all, from the start of its connection or the answer before.
        double requestTimeLimit = 10;
        // Stretches the times a client is given before it counts as silent or slow (kSilent, kHello, kReadTimeout).
        // A crowd of clients on a loaded machine may be starved of the processor for seconds: a test that makes one
        // and means to see who is cut for being late gives them more.
        double clientTimeScale = 1;
        // Where uploaded pictures are kept; default: "uploads" of the state folder.
        std::optional<std::filesystem::path> uploadsDir;
    };

    // Limits that keep slow, idle or greedy clients from stalling the server: a connection reaches the server only
    // once its client has spoken (or after about kReadTimeout seconds of silence); at most kMaxConnections
    // connections are served at once, by threads started as needed (at most kWorkers); one more waits its turn for
    // room holding no thread, at most kRoomWait seconds, and is then answered 503 and closed; room is made at once
    // by cutting a served connection that waits for its client and has begun no request: one idle after an answer
    // first, then one whose client has sent nothing for kSilent seconds, then a handshake whose client hello has not
    // come whole within kHello seconds. A client that sends its first request within a round trip of its handshake,
    // and a request being read or handled, are never cut for room. A request must be over within the options'
    // requestTimeLimit (its connection is cut then, however steadily it trickles); a TLS handshake or a read that
    // waits longer than kReadTimeout seconds ends the connection; a request body (form or multipart) longer than
    // kMaxBodyBytes is refused with 413, and one without a stated length with 411. So a request on a new connection
    // is answered or refused within kReadTimeout seconds of its connect, however many clients idle or trickle.
    static constexpr int kWorkers = 512;
    static constexpr int kMaxConnections = 48;
    static constexpr int kReadTimeout = 3;
    static constexpr double kRoomWait = 2;
    static constexpr double kSilent = 2;
    static constexpr double kHello = 1;
    static constexpr std::size_t kMaxBodyBytes = 10 * 1024 * 1024;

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
    // A client certificate and key (one PEM file) signed by the CA the sandbox made; empty when it was given one.
    std::filesystem::path clientIdentityFile() const;
    // The verification code that code sign-in accepts for every phone.
    std::string demoCode() const;
    // The moment of the start, by the server's clock; the demo orders of a new state count from it.
    double startedAt() const;
    const std::filesystem::path& dataDirectory() const;
    // The state folder in use; valid after start().
    std::filesystem::path stateDirectory() const;

    // sandbox/ beside the bundle's resources/ folder (the repository root in a source tree).
    static std::filesystem::path defaultDataDirectory();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace mulan::sandbox
