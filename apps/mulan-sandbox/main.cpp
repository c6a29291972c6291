// mulan-sandbox: the rental service's API and web host on loopback, with demo data.

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "mulan-sandbox/SandboxServer.h"
#include "platform/base/Log.h"

namespace {

// Printed for any argument not understood. --help and -h print it to stdout and exit 0; anything
// else prints it to stderr and exits 2.
constexpr const char* kUsage =
    "usage: mulan-sandbox [--port N] [--data DIR] [--state DIR [--reset]] [--cert PEM --key PEM]\n"
    "                     [--client-certificates [--client-ca PEM]] [--force-update] [--offer-update]\n"
    "  --port N        listen on 127.0.0.1:N (default: a free port)\n"
    "  --data DIR      the demo data folder (default: sandbox/ of the source tree)\n"
    "  --state DIR     keep the state (sandbox.sqlite, uploads) in DIR across runs (default: a temporary folder);\n"
    "                  one sandbox at a time: a DIR in use by another is refused\n"
    "  --reset         forget the state kept in DIR and start again from the demo data\n"
    "  --cert, --key   serve this certificate and key instead of a freshly made loopback CA and certificate\n"
    "  --client-certificates  serve only clients that offer a certificate signed by the sandbox's CA (or by\n"
    "                  the CA of --client-ca PEM)\n"
    "  --force-update  the version check asks every client for a compulsory update\n"
    "  --offer-update  the version check offers every client the next version, not compulsory\n";

bool parsePort(std::string_view text, int& port) {
    // Allowing at most five digits keeps atoi from overflowing. The range check then rejects "0"
    // and "70000", while "08080" is read as 8080.
    if (text.empty() || text.size() > 5 || text.find_first_not_of("0123456789") != std::string_view::npos) {
        return false;
    }
    port = std::atoi(std::string(text).c_str());
    return port > 0 && port < 65536;
}

}  // namespace

int main(int argc, char** argv) {
    using mulan::sandbox::SandboxServer;
    SandboxServer::Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const bool hasValue = i + 1 < argc;
        // A bad port, or any option whose value is missing, falls through to the final branch and
        // prints the usage.
        if (arg == "--port" && hasValue && parsePort(argv[i + 1], options.port)) {
            ++i;
        } else if (arg == "--data" && hasValue) {
            options.dataDir = argv[++i];
        } else if (arg == "--state" && hasValue) {
            options.stateDir = argv[++i];
        } else if (arg == "--reset") {
            options.resetState = true;
        } else if (arg == "--cert" && hasValue) {
            options.certFile = argv[++i];
        } else if (arg == "--key" && hasValue) {
            options.keyFile = argv[++i];
        } else if (arg == "--client-certificates") {
            options.demandClientCertificate = true;
        } else if (arg == "--client-ca" && hasValue) {
            // Naming a client CA implies --client-certificates.
            options.demandClientCertificate = true;
            options.clientCaFile = argv[++i];
        } else if (arg == "--force-update") {
            options.forceUpdate = true;
        } else if (arg == "--offer-update") {
            options.offerUpdate = true;
        } else {
            std::fputs(kUsage, arg == "--help" || arg == "-h" ? stdout : stderr);
            return arg == "--help" || arg == "-h" ? 0 : 2;
        }
    }
    // A certificate without its key, or the reverse, is refused before anything starts.
    if (options.certFile.has_value() != options.keyFile.has_value()) {
        std::fputs("mulan-sandbox: --cert and --key go together\n", stderr);
        return 2;
    }
    if (options.resetState && !options.stateDir) {
        std::fputs("mulan-sandbox: --reset needs --state DIR\n", stderr);
        return 2;
    }
    // When the level is above Info and MULAN_LOG is unset, the level drops to Info so that startup
    // messages show. A level chosen through MULAN_LOG is left alone.
    if (mulan::platform::log::level() > mulan::platform::log::Level::Info && !std::getenv("MULAN_LOG")) {
        mulan::platform::log::setLevel(mulan::platform::log::Level::Info);
    }

    // Block the stop signals before the server's threads start, so that only sigwait below receives them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // Threads created after this inherit the blocked mask.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    // This is read before options is moved into the server.
    const bool temporaryState = !options.stateDir;
    SandboxServer server(std::move(options));
    if (!server.start()) {
        std::fputs("mulan-sandbox: could not start (see the messages above)\n", stderr);
        return 1;
    }
    std::printf("mulan-sandbox: serving %s (API and web host)\n", server.baseUrl().c_str());
    std::printf("  data:      %s\n", server.dataDirectory().c_str());
    std::printf("  state:     %s%s\n", server.stateDirectory().c_str(),
                temporaryState ? " (temporary, removed when it stops)" : "");
    std::printf("  CA file:   %s\n", server.caFile().c_str());
    if (!server.clientIdentityFile().empty()) {
        std::printf("  client certificate and key: %s\n", server.clientIdentityFile().c_str());
    }
    std::printf("  demo code: %s (code sign-in for any phone)\n", server.demoCode().c_str());
    std::printf("  stop with Ctrl-C\n");
    // Flushing makes the banner appear at once even when stdout is a pipe, because the process
    // then blocks in sigwait.
    std::fflush(stdout);

    int received = 0;
    // This blocks until SIGINT or SIGTERM arrives; either one stops the server and exits 0.
    sigwait(&stopSignals, &received);
    server.stop();
    return 0;
}
