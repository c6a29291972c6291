#include "FuzzSupport.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <system_error>

#include "platform/Services.h"
#include "platform/base/Log.h"

namespace mulan::fuzz {

namespace {

std::filesystem::path makeScratch() {
    std::string pattern = (std::filesystem::temp_directory_path() / "mulan-fuzz-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        std::perror("mulan-fuzz: cannot make a scratch folder");
        std::abort();
    }
    return pattern;
}

void removeScratch() {
    std::error_code ec;
    std::filesystem::remove_all(scratch(), ec);
}

}  // namespace

const std::filesystem::path& scratch() {
    static const std::filesystem::path folder = [] {
        auto made = makeScratch();
        std::atexit(removeScratch);
        return made;
    }();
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
