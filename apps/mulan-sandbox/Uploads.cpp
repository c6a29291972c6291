/*
 * Uploaded pictures are stored as files in one folder, each under an escaped form of its request
 * path, with a sibling ".owner" file that holds the uploader's id. keep tries the caller's
 * numbered paths in turn, skips any whose file exists, writes the owner file and then creates the
 * picture with exclusive creation. find answers only when both files can be read. One mutex per
 * object serialises keep and find. pictureType checks the declared size and then needs a full
 * decode, while servedPictureType looks only at the leading bytes.
 */
#include "mulan-sandbox/Uploads.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <system_error>

#include "platform/base/Files.h"
#include "platform/image/ImageCodec.h"

namespace mulan::sandbox {

namespace fs = std::filesystem;

namespace {

// Letters, digits, "-" and "." stand for themselves, every other byte (the "/" too) is "_" and two hexadecimal
// digits, so a path becomes one file name of the folder that cannot be "." or "..": it begins with the escaped "/".
std::string escapedName(const std::string& path) {
    // Worked example: "/a.jpg" becomes "_2Fa.jpg", because "/" is byte 0x2F, so c >> 4 picks "2"
    // and c & 0xF picks "F".
    static const char* const kHex = "0123456789ABCDEF";
    std::string name;
    for (unsigned char c : path) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.') {
            name += static_cast<char>(c);
        } else {
            // "_" is escaped too (as "_5F"), so a literal "_" in the name always starts an escape
            // and two different paths never give the same name.
            name += '_';
            name += kHex[c >> 4];
            name += kHex[c & 0xF];
        }
    }
    return name;
}

// Creates the file only when it does not exist yet, with the owner's permissions alone.
bool createNew(const fs::path& file, const std::string& content) {
    // O_EXCL makes the open fail when the name already exists, so an existing picture is never
    // overwritten. Mode 0600 lets only the owner read and write it.
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    std::size_t written = 0;
    while (written < content.size()) {
        const ssize_t n = ::write(fd, content.data() + written, content.size() - written);
        // A failed or zero-byte write ends the loop. The short file is then removed below, so a
        // half-written picture never stays behind.
        if (n <= 0) break;
        written += static_cast<std::size_t>(n);
    }
    const bool complete = written == content.size();
    ::close(fd);
    if (!complete) {
        std::error_code ec;
        fs::remove(file, ec);
    }
    return complete;
}

}  // namespace

// Errors from creating the folder or setting its mode go only into ec. The folder's mode is
// replaced outright by owner read, write and search.
Uploads::Uploads(fs::path folder) : folder_(std::move(folder)) {
    std::error_code ec;
    fs::create_directories(folder_, ec);
    fs::permissions(folder_, fs::perms::owner_all, fs::perm_options::replace, ec);
}

fs::path Uploads::fileOf(const std::string& path) const { return folder_ / escapedName(path); }

std::optional<std::string> Uploads::keep(const std::function<std::string(int)>& pathFor, const std::string& content,
                                         const std::string& owner) {
    // keep tries at most this many numbers from pathFor before it gives nothing.
    constexpr int kMostTries = 100000;
    std::lock_guard lock(mutex_);
    for (int n = 1; n <= kMostTries; ++n) {
        const std::string path = pathFor(n);
        const fs::path file = fileOf(path);
        std::error_code ec;
        // When exists reports an error it returns false and the candidate is tried. The O_EXCL
        // open in createNew still refuses a name that is taken.
        if (fs::exists(file, ec)) continue;
        // The owner first: a picture is never served without one.
        fs::path ownerFile = file;
        ownerFile += ".owner";
        if (!platform::files::writeAtomically(ownerFile, owner)) return std::nullopt;
        if (!createNew(file, content)) return std::nullopt;
        // The caller gets the unescaped path, which is later passed to find to reach the same
        // file.
        return path;
    }
    return std::nullopt;
}

std::optional<Uploads::Picture> Uploads::find(const std::string& path) const {
    std::lock_guard lock(mutex_);
    const fs::path file = fileOf(path);
    fs::path ownerFile = file;
    ownerFile += ".owner";
    auto content = platform::files::read(file);
    auto owner = platform::files::read(ownerFile);
    // A picture whose owner file is missing or unreadable is treated as absent.
    if (!content || !owner) return std::nullopt;
    return Picture{std::move(*content), std::move(*owner)};
}

std::optional<std::string> pictureType(const std::string& content) {
    // The size limits are checked before any decode. For example, 3000 by 3000 has both sides
    // within 4096, but its 9,000,000 pixels exceed 2048 × 2048 = 4,194,304, so it is refused.
    const auto size = platform::declaredImageSize(content);
    if (!size || size->width > kMaxPictureSide || size->height > kMaxPictureSide ||
        size->width * size->height > kMaxPicturePixels) {
        return std::nullopt;
    }
    // PNG is tried first, and the bytes must decode in full as one of the two kinds.
    if (platform::decodePng(content)) return "image/png";
    if (platform::decodeJpeg(content)) return "image/jpeg";
    return std::nullopt;
}

std::string servedPictureType(const std::string& content) {
    // rfind(x, 0) == 0 is a prefix test: the first bytes are compared against the fixed PNG or
    // JPEG file signature.
    if (content.rfind("\x89PNG\r\n\x1a\n", 0) == 0) return "image/png";
    if (content.rfind("\xff\xd8\xff", 0) == 0) return "image/jpeg";
    return "application/octet-stream";
}

}  // namespace mulan::sandbox
