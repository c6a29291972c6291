#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace mulan::platform {

namespace fs = std::filesystem;

// The app's folders: a home with Documents/ and Library/Caches/, and the read-only bundle of shipped resources.
class AppHome {
public:
    // Creates the folders below `root` when they are missing. `bundle` defaults to bundleDirectory().
    explicit AppHome(fs::path root, std::optional<fs::path> bundle = std::nullopt);

    const fs::path& root() const { return root_; }
    fs::path documents() const { return root_ / "Documents"; }
    fs::path caches() const { return root_ / "Library" / "Caches"; }
    fs::path preferences() const { return root_ / "Library" / "Preferences"; }
    const fs::path& bundle() const { return bundle_; }
    // A shipped resource by file name, if the bundle has it.
    std::optional<fs::path> resource(std::string_view name) const;

    // The resources folder: $MULAN_BUNDLE, else "resources" beside the executable's folder, else the source tree's.
    static fs::path bundleDirectory();

private:
    fs::path root_;
    fs::path bundle_;
};

namespace files {

// Writes through a temporary file in the same folder and renames it over `path`; `mode` is applied before rename.
bool writeAtomically(const fs::path& path, std::string_view contents, fs::perms mode = fs::perms::owner_read |
                                                                                        fs::perms::owner_write);
std::optional<std::string> read(const fs::path& path);
// Whether `path` exists but this user may not both read and write it (file modes, a folder on the way, a read-only
// file system): a permission problem to tell, never a damaged file to set aside.
bool isRefused(const fs::path& path);
// Marks a file as not to be backed up (a user extended attribute); false where the file system refuses.
bool setExcludedFromBackup(const fs::path& path, bool excluded = true);
bool isExcludedFromBackup(const fs::path& path);
// The user's private configuration folder for this client: $XDG_CONFIG_HOME/mulan, else $HOME/.config/mulan;
// nothing when neither is set to an absolute path.
std::optional<fs::path> userConfigDirectory();

}  // namespace files
}  // namespace mulan::platform
