/*
 * Provides file-system helpers for the client. AppHome lays out the home folder and finds the
 * resource bundle. The files namespace writes atomically, reads whole files and probes
 * permissions. It also marks files to skip backup with a user extended attribute and finds the
 * configuration folder from the environment.
 */
#include "platform/base/Files.h"

#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <system_error>

#include "platform/base/Log.h"

namespace mulan::platform {

namespace {
constexpr const char* kExcludeAttribute = "user.mulan.exclude-from-backup";

fs::path executableDirectory() {
    std::error_code ec;
    // Resolves the running executable through /proc; on failure the empty path makes
    // bundleDirectory's search loop not run.
    auto self = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : self.parent_path();
}
}  // namespace

AppHome::AppHome(fs::path root, std::optional<fs::path> bundle)
    : root_(std::move(root)), bundle_(bundle ? std::move(*bundle) : bundleDirectory()) {
    std::error_code ec;
    fs::create_directories(documents(), ec);
    fs::create_directories(caches(), ec);
    fs::create_directories(preferences(), ec);
    if (ec) log::error("cannot create the app's folders under " + root_.string() + ": " + ec.message());
}

std::optional<fs::path> AppHome::resource(std::string_view name) const {
    auto path = bundle_ / fs::path(name);
    std::error_code ec;
    // Only a regular file counts; a directory or a missing name gives nothing.
    if (fs::is_regular_file(path, ec)) return path;
    return std::nullopt;
}

fs::path AppHome::bundleDirectory() {
    if (const char* env = std::getenv("MULAN_BUNDLE"); env && *env) return env;
    std::error_code ec;
    // Walks up from the executable's folder, and the first ancestor holding resources/config.json
    // wins; the root is its own parent, which ends the walk.
    for (auto dir = executableDirectory(); !dir.empty(); dir = dir.parent_path()) {
        if (fs::is_regular_file(dir / "resources" / "config.json", ec)) return dir / "resources";
        if (dir == dir.parent_path()) break;
    }
#ifdef MULAN_SOURCE_DIR
    return fs::path(MULAN_SOURCE_DIR) / "resources";
#else
    return fs::current_path(ec) / "resources";
#endif
}

namespace files {

bool writeAtomically(const fs::path& path, std::string_view contents, fs::perms mode) {
    std::error_code ec;
    if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
    std::random_device random;
    auto temporary = path;
    // The temporary file is in the same folder, so the rename stays on one file system; the pid
    // and random number keep concurrent writers from sharing it.
    temporary += ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(random());
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        // The mode is applied before any content is written or the file is renamed; an error here
        // is ignored.
        fs::permissions(temporary, mode, fs::perm_options::replace, ec);
        out.write(contents.data(), static_cast<std::streamsize>(contents.size()));
        out.flush();
        if (!out) {
            fs::remove(temporary, ec);
            return false;
        }
    }
    // The rename replaces the target in one step, so a reader sees either the old file or the new
    // one.
    fs::rename(temporary, path, ec);
    if (ec) {
        fs::remove(temporary, ec);
        return false;
    }
    return true;
}

std::optional<std::string> read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream contents;
    contents << in.rdbuf();
    return contents.str();
}

bool isRefused(const fs::path& path) {
    // Only permission errors count as refused; others, such as a missing file, give false.
    if (::access(path.c_str(), R_OK | W_OK) == 0) return false;
    return errno == EACCES || errno == EPERM || errno == EROFS;
}

bool setExcludedFromBackup(const fs::path& path, bool excluded) {
    if (excluded) return ::setxattr(path.c_str(), kExcludeAttribute, "1", 1, 0) == 0;
    // Removing an attribute that is not there counts as success.
    return ::removexattr(path.c_str(), kExcludeAttribute) == 0 || errno == ENODATA;
}

bool isExcludedFromBackup(const fs::path& path) {
    char value = 0;
    // True only when the attribute holds exactly the single byte '1'.
    return ::getxattr(path.c_str(), kExcludeAttribute, &value, 1) == 1 && value == '1';
}

std::optional<fs::path> userConfigDirectory() {
    // Relative values are ignored and the next source is tried.
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config == '/') return fs::path(config) / "mulan";
    if (const char* home = std::getenv("HOME"); home && *home == '/') return fs::path(home) / ".config" / "mulan";
    return std::nullopt;
}

}  // namespace files
}  // namespace mulan::platform
