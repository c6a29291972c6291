#include "mulan-sandbox/Uploads.h"

#include <system_error>

#include "platform/base/Files.h"
#include "platform/image/ImageCodec.h"

namespace mulan::sandbox {

namespace fs = std::filesystem;

namespace {

// Letters, digits, "-" and "." stand for themselves, every other byte (the "/" too) is "_" and two hexadecimal
// digits, so a path becomes one file name of the folder that cannot be "." or "..": it begins with the escaped "/".
std::string escapedName(const std::string& path) {
    static const char* const kHex = "0123456789ABCDEF";
    std::string name;
    for (unsigned char c : path) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.') {
            name += static_cast<char>(c);
        } else {
            name += '_';
            name += kHex[c >> 4];
            name += kHex[c & 0xF];
        }
    }
    return name;
}

}  // namespace

Uploads::Uploads(fs::path folder) : folder_(std::move(folder)) {
    std::error_code ec;
    fs::create_directories(folder_, ec);
    fs::permissions(folder_, fs::perms::owner_all, fs::perm_options::replace, ec);
}

fs::path Uploads::fileOf(const std::string& path) const { return folder_ / escapedName(path); }

std::optional<std::string> Uploads::keep(const std::function<std::string(int)>& pathFor, const std::string& content,
                                         const std::string& owner) {
    constexpr int kMostTries = 100000;
    for (int n = 1; n <= kMostTries; ++n) {
        const std::string path = pathFor(n);
        const fs::path file = fileOf(path);
        std::error_code ec;
        if (fs::exists(file, ec)) continue;
        // The owner first: a picture is never served without one. Each file appears whole or not at all.
        constexpr auto kOwnerOnly = fs::perms::owner_read | fs::perms::owner_write;
        fs::path ownerFile = file;
        ownerFile += ".owner";
        if (!platform::files::writeAtomically(ownerFile, owner, kOwnerOnly)) return std::nullopt;
        if (!platform::files::writeAtomically(file, content, kOwnerOnly)) return std::nullopt;
        return path;
    }
    return std::nullopt;
}

std::optional<Uploads::Picture> Uploads::find(const std::string& path) const {
    const fs::path file = fileOf(path);
    fs::path ownerFile = file;
    ownerFile += ".owner";
    auto content = platform::files::read(file);
    auto owner = platform::files::read(ownerFile);
    if (!content || !owner) return std::nullopt;
    return Picture{std::move(*content), std::move(*owner)};
}

std::optional<std::string> pictureType(const std::string& content) {
    const auto size = platform::declaredImageSize(content);
    if (!size || size->width > kMaxPictureSide || size->height > kMaxPictureSide ||
        size->width * size->height > kMaxPicturePixels) {
        return std::nullopt;
    }
    if (platform::decodePng(content)) return "image/png";
    if (platform::decodeJpeg(content)) return "image/jpeg";
    return std::nullopt;
}

std::string servedPictureType(const std::string& content) {
    if (content.rfind("\x89PNG\r\n\x1a\n", 0) == 0) return "image/png";
    if (content.rfind("\xff\xd8\xff", 0) == 0) return "image/jpeg";
    return "application/octet-stream";
}

}  // namespace mulan::sandbox
