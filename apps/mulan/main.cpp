// mulan: the client, driven from a terminal or a script, against the sandbox or another host.

#include <pthread.h>

#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "mulan-sandbox/SandboxServer.h"
#include "mulan/Client.h"
#include "mulan/Console.h"
#include "mulan/Interpreter.h"
#include "mulan/Options.h"

namespace {

// Ctrl-C or a stop signal ends the session after the command at hand; a second one ends the process at once.
void watchStopSignals() {
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    std::thread([signals] {
        int received = 0;
        sigwait(&signals, &received);
        mulan::shell::requestStop();
        sigwait(&signals, &received);
        std::_Exit(128 + received);
    }).detach();
}

}  // namespace

int main(int argc, char** argv) {
    std::setlocale(LC_ALL, "C.UTF-8");
    std::string error;
    auto options = mulan::shell::parseOptions(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!options) {
        std::cerr << "mulan: " << error << "\n" << mulan::shell::usage();
        return 2;
    }
    if (options->help) {
        std::cout << mulan::shell::usage();
        return 0;
    }
    // Before any thread starts, so that only the watcher receives them.
    watchStopSignals();

    mulan::shell::Client client(*options);
    if (auto failure = client.start(); !failure.empty()) {
        std::cerr << "mulan: " << failure << "\n";
        return 1;
    }
    mulan::shell::Interpreter interpreter({.restart = [&client] { return client.restart(); },
                                           .sandboxStart = [&client]() -> std::optional<double> {
                                               if (!client.sandbox()) return std::nullopt;
                                               return client.sandbox()->startedAt();
                                           }});
    const int status = options->script ? mulan::shell::runScript(interpreter, *options->script, std::cout, std::cerr)
                                       : mulan::shell::runPrompt(interpreter, std::cout, std::cerr);
    client.stop();
    return status;
}
