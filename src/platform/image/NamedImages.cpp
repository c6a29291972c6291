/*
 * Looks up bundle pictures by name and caches each result, placeholders included, in a
 * NamedImageCache held by the current services. imageNamed checks that cache first. On a miss,
 * load checks that the name is plain and strips a known extension. It then tries scale variants in
 * the bundle's images folder, decodes the first file found and stamps it with its scale and the
 * name asked for. It reads caps.json once per cache, on the first successful load, and applies
 * that file's caps by the bare name.
 */
#include "platform/image/NamedImages.h"

#include <algorithm>
#include <array>
#include <optional>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "platform/Services.h"
#include "platform/base/Log.h"
#include "platform/image/ImageCodec.h"

namespace mulan::platform {

namespace {

struct Caps {
    double left = 0;
    double top = 0;
};

// The pictures already looked up, by the name asked for, and the bundle's stretchable caps, read at the first
// look-up; a facility of the installed services.
struct NamedImageCache {
    std::unordered_map<std::string, Image> images;
    std::optional<std::unordered_map<std::string, Caps>> caps;
};

// Gives an empty map when the file is absent or is not a JSON object. Entries that are not objects
// are skipped. A missing, non-numeric or negative cap becomes 0, so {"tab": {"left": -3, "top":
// "x"}} yields left 0 and top 0.
std::unordered_map<std::string, Caps> readCaps(const fs::path& file) {
    std::unordered_map<std::string, Caps> caps;
    std::error_code error;
    if (!fs::is_regular_file(file, error)) return caps;
    const auto text = files::read(file);
    const auto json = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
    if (!json.is_object()) {
        log::warn("stretchable caps not readable: " + file.string());
        return caps;
    }
    for (const auto& item : json.items()) {
        const auto& entry = item.value();
        if (!entry.is_object()) continue;
        const auto number = [&entry](const char* key) {
            const auto found = entry.find(key);
            return found != entry.end() && found->is_number() ? std::max(0.0, found->get<double>()) : 0.0;
        };
        caps[item.key()] = {number("left"), number("top")};
    }
    return caps;
}

bool endsWith(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// A name is a plain file name: nothing that could reach outside the images folder.
bool isPlainName(std::string_view name) {
    // The explicit length of 3 keeps the NUL in the set of rejected characters. The leading-dot
    // test rules out "." and "..".
    return !name.empty() && name.front() != '.' && name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

Image placeholder(std::string_view name) {
    // The pixel size is twice the point size at scale 2, so a 40-point placeholder is 80 × 80
    // pixels.
    auto bitmap = std::make_shared<Bitmap>(kPlaceholderImagePoints * 2, kPlaceholderImagePoints * 2, 2.0);
    bitmap->name = std::string(name);
    return bitmap;
}

std::shared_ptr<Bitmap> loadFile(const fs::path& path, double scale) {
    std::error_code error;
    if (!fs::is_regular_file(path, error)) return nullptr;
    const auto data = files::read(path);
    if (!data) return nullptr;
    auto bitmap = decodeImage(*data);
    // The scale comes from the variant the file was found under, not from the file's contents.
    if (bitmap) bitmap->scale = scale;
    return bitmap;
}

Image load(std::string_view name, NamedImageCache& cache) {
    if (!isPlainName(name)) return placeholder(name);
    std::string_view base = name;
    std::string_view extension = ".png";
    // A name with no known extension looks for ".png". For example, "icon.jpg" gives base "icon"
    // and extension ".jpg".
    for (std::string_view known : {".png", ".jpg", ".jpeg"}) {
        if (endsWith(base, known)) {
            extension = known;
            base.remove_suffix(known.size());
            break;
        }
    }
    const fs::path folder = Services::current().home().bundle() / "images";
    std::shared_ptr<Bitmap> bitmap;
    // A name with an explicit scale loads only that one file, with no fallback to the other
    // variants.
    if (endsWith(base, "@2x") || endsWith(base, "@3x")) {
        const double scale = endsWith(base, "@2x") ? 2.0 : 3.0;
        bitmap = loadFile(folder / (std::string(base) + std::string(extension)), scale);
    } else {
        const std::array<std::pair<std::string_view, double>, 3> variants{{{"@2x", 2.0}, {"@3x", 3.0}, {"", 1.0}}};
        for (const auto& [suffix, scale] : variants) {
            bitmap = loadFile(folder / (std::string(base) + std::string(suffix) + std::string(extension)), scale);
            if (bitmap) break;
        }
    }
    if (!bitmap) return placeholder(name);
    bitmap->name = std::string(name);
    // Caps are read only after a load succeeds, and once per cache. The optional tells "not read
    // yet" apart from "read and empty".
    if (!cache.caps) cache.caps = readCaps(folder / "caps.json");
    if (endsWith(base, "@2x") || endsWith(base, "@3x")) base.remove_suffix(3);
    if (auto found = cache.caps->find(std::string(base)); found != cache.caps->end()) {
        bitmap->capLeft = found->second.left;
        bitmap->capTop = found->second.top;
    }
    return bitmap;
}

}  // namespace

Image imageNamed(std::string_view name) {
    if (name.empty()) return nullptr;
    // The cache is created on first use and lives as long as the current services.
    auto& cache = Services::current().get<NamedImageCache>([] { return std::make_shared<NamedImageCache>(); });
    const std::string key(name);
    auto found = cache.images.find(key);
    if (found != cache.images.end()) return found->second;
    Image image = load(name, cache);
    // Failed loads are stored too, so a missing picture keeps its same placeholder and is never
    // searched for again.
    cache.images.emplace(key, image);
    return image;
}

}  // namespace mulan::platform
