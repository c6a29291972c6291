#include "mulan-sandbox/Uploads.h"

#include <system_error>

#include <nlohmann/json.hpp>

#include "mulan-sandbox/SandboxState.h"
#include "platform/base/Files.h"

namespace mulan::sandbox {

namespace {
constexpr const char* kUploadKind = "upload";
}  // namespace

long long Uploads::next(const std::string& prefix) {
    return state_ ? state_->nextNumber(std::string(kUploadKind) + " " + prefix, 1) : 0;
}

std::filesystem::path Uploads::fileOf(const std::string& path) const {
    // The paths are the sandbox's own ("/upload/…", made by its handlers), kept beside the database.
    return state_->folder() / std::filesystem::path(path).relative_path();
}

bool Uploads::store(const std::string& path, const std::string& content) {
    const auto file = fileOf(path);
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    if (!platform::files::writeAtomically(file, content)) return false;
    state_->put(kUploadKind, path, nlohmann::json::object());
    return true;
}

std::optional<std::string> Uploads::find(const std::string& path) const {
    if (!state_ || !state_->document(kUploadKind, path)) return std::nullopt;
    return platform::files::read(fileOf(path));
}

}  // namespace mulan::sandbox
