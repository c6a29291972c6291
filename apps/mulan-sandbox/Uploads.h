#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>

namespace mulan::sandbox {

// Pictures that clients uploaded, kept as files of one folder and served by the web host under the path they were
// given ("/upload/auth/10002-1-1.jpg"), with the user who uploaded each. A path is never used as a file name as it
// comes: each is written as one escaped name inside the folder, so no request can reach another file. Safe to use
// from several threads.
class Uploads {
public:
    struct Picture {
        std::string content;
        std::string owner;  // the id of the user who uploaded it
    };

    // Keeps the pictures in `folder`, created when missing; pictures already there stay.
    explicit Uploads(std::filesystem::path folder);

    // Keeps `content` under the first path made by `pathFor(n)`, n counting from 1, that holds no picture yet, as
    // `owner`'s; returns the path, or nothing when it could not be written.
    std::optional<std::string> keep(const std::function<std::string(int)>& pathFor, const std::string& content,
                                    const std::string& owner);
    std::optional<Picture> find(const std::string& path) const;

    const std::filesystem::path& folder() const { return folder_; }

private:
    std::filesystem::path fileOf(const std::string& path) const;

    std::filesystem::path folder_;
    mutable std::mutex mutex_;
};

// Largest picture a client may upload: no side over kMaxPictureSide pixels, at most kMaxPicturePixels in all (a
// decoded picture takes four bytes a pixel: 16 MB at most).
inline constexpr std::int64_t kMaxPictureSide = 4096;
inline constexpr std::int64_t kMaxPicturePixels = 2048 * 2048;

// The picture kind of uploaded bytes: "image/png" or "image/jpeg" for a whole picture of that kind within the
// size limits, else nothing. The declared size is checked before any pixel is decoded.
std::optional<std::string> pictureType(const std::string& content);

// The Content-Type to serve bytes with, told by their signature alone: "image/png", "image/jpeg" or
// "application/octet-stream".
std::string servedPictureType(const std::string& content);

}  // namespace mulan::sandbox
