#pragma once

#include <memory>
#include <string>

#include "mulan/Options.h"

namespace mulan {
namespace platform {
class Services;
}
namespace sandbox {
class SandboxServer;
}

namespace shell {

// The client as the shell runs it: the platform services over the home folder on the system clock, the sandbox
// server in-process (its state in the home's Sandbox folder) unless another API host is given, and the
// application launched as the phone launches it.
class Client {
public:
    explicit Client(Options options);
    ~Client();
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    // Starts the sandbox when one is needed, installs the platform services and launches the application. An error
    // text on failure (the sandbox could not start).
    std::string start();
    // Quits the application and launches it again over the same home, as the phone does when the user kills and
    // reopens it; the sandbox keeps running.
    std::string restart();
    // Saves the defaults, quits the application and stops the sandbox. Also done by the destructor.
    void stop();

    const Options& options() const { return options_; }
    // The in-process sandbox while it runs; null when talking to another host.
    sandbox::SandboxServer* sandbox() const { return sandbox_.get(); }

private:
    void install();
    void uninstall();

    Options options_;
    std::unique_ptr<sandbox::SandboxServer> sandbox_;
    std::shared_ptr<platform::Services> services_;
};

}  // namespace shell
}  // namespace mulan
