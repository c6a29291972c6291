#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace mulan::sandbox {

// Pictures that clients uploaded, kept in memory and served by the web host under the path they were given
// ("/upload/auth/10002-1-1.jpg"). Safe to use from several threads.
class Uploads {
public:
    // Keeps `content` under the next free path made by `pathFor(n)`, n counting from 1 per prefix; returns the path.
    template <class PathFor>
    std::string keep(const std::string& prefix, PathFor pathFor, std::string content) {
        std::lock_guard lock(mutex_);
        const int n = ++counters_[prefix];
        std::string path = pathFor(n);
        files_[path] = std::move(content);
        return path;
    }
    std::optional<std::string> find(const std::string& path) const {
        std::lock_guard lock(mutex_);
        auto it = files_.find(path);
        if (it == files_.end()) return std::nullopt;
        return it->second;
    }

private:
    mutable std::mutex mutex_;
    std::map<std::string, int> counters_;
    std::map<std::string, std::string> files_;
};

// The picture kind of uploaded bytes by their signature: "image/png", "image/jpeg", or nothing.
std::optional<std::string> pictureType(const std::string& content);

}  // namespace mulan::sandbox
