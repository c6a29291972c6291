#include "FuzzSupport.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <system_error>

#include "platform/Services.h"
#include "platform/base/Log.h"

namespace mulan::fuzz {

namespace {

constexpr std::string_view kScratchPrefix = "mulan-fuzz-";

// libFuzzer ends a run with _Exit, past any atexit handler, so each process names its folder by its id and the next
// one removes the folders of processes that are gone.
void removeFoldersOfEndedRuns(const std::filesystem::path& base) {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(base, ec)) {
        const std::string name = entry.path().filename().string();
        if (!name.starts_with(kScratchPrefix)) continue;
        const std::string id = name.substr(kScratchPrefix.size());
        if (id.empty() || id.find_first_not_of("0123456789") != std::string::npos) continue;
        if (::kill(static_cast<pid_t>(std::stol(id)), 0) != 0 && errno == ESRCH) {
            std::filesystem::remove_all(entry.path(), ec);
        }
    }
}

// In memory where the system offers a folder there: the stores sync every file they write, which on a disk costs
// more than the parsing the targets are after.
std::filesystem::path makeScratch() {
    std::error_code ec;
    const std::filesystem::path memory = "/dev/shm";
    const auto base = std::filesystem::is_directory(memory, ec) && ::access(memory.c_str(), W_OK) == 0
                          ? memory
                          : std::filesystem::temp_directory_path();
    removeFoldersOfEndedRuns(base);
    const auto folder = base / (std::string(kScratchPrefix) + std::to_string(::getpid()));
    std::filesystem::remove_all(folder, ec);
    if (!std::filesystem::create_directory(folder, ec)) {
        std::fprintf(stderr, "mulan-fuzz: cannot make the scratch folder %s\n", folder.c_str());
        std::abort();
    }
    return folder;
}

}  // namespace

const std::filesystem::path& scratch() {
    static const std::filesystem::path folder = makeScratch();
    return folder;
}

void quietStart() {
    platform::log::setLevel(platform::log::Level::Off);
    (void)scratch();
}

void installServices() {
    static const bool installed = [] {
        quietStart();
        platform::Services::Options options;
        options.home = scratch() / "home";
        options.virtualClock = true;
        platform::Services::install(std::make_shared<platform::Services>(options));
        return true;
    }();
    (void)installed;
}

void writeFile(const std::filesystem::path& path, std::string_view contents) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(contents.data(), static_cast<std::streamsize>(contents.size()));
}

void require(bool holds, std::string_view what) {
    if (holds) return;
    std::fprintf(stderr, "mulan-fuzz: property broken: %.*s\n", static_cast<int>(what.size()), what.data());
    std::abort();
}

}  // namespace mulan::fuzz

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    mulan::fuzz::quietStart();
    if (mulan::fuzz::prepare) mulan::fuzz::prepare();
    return 0;
}
