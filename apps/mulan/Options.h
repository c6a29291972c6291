#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Geometry.h"

namespace mulan::shell {

// The command line of the client shell.
struct Options {
    std::filesystem::path home;                   // the app's home folder
    std::optional<std::string> apiHost;           // HOST:PORT; none: the in-process sandbox
    std::optional<std::string> webHost;           // HOST:PORT; none: the sandbox, or the configuration's
    std::optional<std::filesystem::path> caFile;  // the CA that signs --api-host's certificate
    ui::Size screen{375, 667};
    std::optional<std::filesystem::path> script;
    bool forceUpdate = false;  // the in-process sandbox asks for a compulsory update
    bool offerUpdate = false;  // the in-process sandbox offers the next version, not compulsory
    bool help = false;
};

// Reads the arguments (without the program's name). Nothing, with `error` set, for an unknown option or a bad
// value. Without --home the home is defaultHome(); `error` is set when there is none either.
std::optional<Options> parseOptions(const std::vector<std::string>& arguments, std::string& error);
// The home kept between runs: $XDG_DATA_HOME/mulan, else $HOME/.local/share/mulan.
std::optional<std::filesystem::path> defaultHome();
std::string usage();

}  // namespace mulan::shell
