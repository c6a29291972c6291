/*
 * Loads every .json file under the data folder's api directory into a map, keyed by the API path
 * each file answers. It stops at the first file that is not a JSON object with "code", and at the
 * first error while walking the folder, and reports either through `error`.
 */
#include "mulan-sandbox/Fixtures.h"

#include <system_error>

#include "platform/base/Files.h"

namespace mulan::sandbox {

namespace fs = std::filesystem;

std::string fixturePath(const fs::path& relative) {
    fs::path operation = relative;
    // The extension is swapped and the folder kept: "userapi/login.json" gives
    // "jxapi/userapi/login.do". generic_string writes '/' separators on every platform.
    operation.replace_extension(".do");
    return "jxapi/" + operation.generic_string();
}

std::optional<Fixtures> loadFixtures(const fs::path& dataDir, std::string& error) {
    const fs::path root = dataDir / "api";
    std::error_code ec;
    if (!fs::is_directory(root, ec)) {
        error = "no answers folder " + root.string();
        return std::nullopt;
    }
    Fixtures fixtures;
    // increment(ec) sets ec instead of throwing, so the loop ends on the first walk error and the
    // check after it reports that error.
    for (fs::recursive_directory_iterator it(root, ec), end; it != end && !ec; it.increment(ec)) {
        if (!it->is_regular_file(ec) || it->path().extension() != ".json") continue;
        auto text = platform::files::read(it->path());
        // Parsing with exceptions off yields a discarded value on bad JSON, and an unreadable file
        // yields a null json; the check below refuses both.
        auto answer = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
        if (answer.is_discarded() || !answer.is_object() || !answer.contains("code")) {
            error = it->path().string() + " is not a JSON object with a \"code\"";
            return std::nullopt;
        }
        fixtures[fixturePath(fs::relative(it->path(), root))] = std::move(answer);
    }
    if (ec) {
        error = "cannot read " + root.string() + ": " + ec.message();
        return std::nullopt;
    }
    return fixtures;
}

}  // namespace mulan::sandbox
