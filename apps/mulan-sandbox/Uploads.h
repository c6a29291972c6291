#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace mulan::sandbox {

class SandboxState;

// Pictures that clients uploaded, served by the web host under the path they were given
// ("/upload/auth/10002-1-1.jpg"): files under the state folder's "upload", recorded in the sandbox's state, which
// alone says which paths exist (a request's path never reaches the file system unchecked).
class Uploads {
public:
    // Keeps the files of `state` from now on; before this nothing is kept.
    void keepIn(SandboxState& state) { state_ = &state; }

    // Keeps `content` under the next free path made by `pathFor(n)`, n counting from 1 per prefix; returns the
    // path, or "" when it cannot be kept.
    template <class PathFor>
    std::string keep(const std::string& prefix, PathFor pathFor, const std::string& content) {
        const auto n = next(prefix);
        if (n <= 0) return {};
        const std::string path = pathFor(static_cast<int>(n));
        return store(path, content) ? path : std::string();
    }
    std::optional<std::string> find(const std::string& path) const;

private:
    long long next(const std::string& prefix);
    bool store(const std::string& path, const std::string& content);
    std::filesystem::path fileOf(const std::string& path) const;

    SandboxState* state_ = nullptr;
};

// The picture kind of uploaded bytes by their signature: "image/png", "image/jpeg", or nothing.
std::optional<std::string> pictureType(const std::string& content);

}  // namespace mulan::sandbox
