// The defaults store opened over a file of any content: a file that is not a JSON object is set aside as it was and
// the store starts empty; one that loads is read through every typed read, and what the store saves it reads back.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>

#include <nlohmann/json.hpp>

#include "FuzzSupport.h"
#include "platform/base/Defaults.h"
#include "platform/base/Files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace mulan;
    namespace fs = std::filesystem;
    const fs::path file = fuzz::scratch() / "defaults.json";
    fs::path aside = file;
    aside += ".damaged";
    std::error_code ec;
    fs::remove(aside, ec);
    fuzz::writeFile(file, fuzz::text(data, size));

    platform::Defaults defaults(file);
    if (fs::exists(aside, ec)) {
        fuzz::require(!fs::exists(file, ec) && defaults.stored().empty(), "a damaged file was half kept");
        fuzz::require(platform::files::read(aside) == std::string(fuzz::text(data, size)),
                      "a damaged file was changed when set aside");
        return 0;
    }
    fuzz::require(defaults.stored().is_object(), "the loaded defaults are no object");
    std::size_t reads = 0;
    for (const auto& [key, value] : defaults.stored().items()) {
        if (++reads > 64) break;
        (void)defaults.string(key);
        (void)defaults.integer(key);
        (void)defaults.number(key);
        (void)defaults.boolean(key);
        (void)defaults.stringList(key);
        fuzz::require(defaults.object(key) == value, "a stored value reads back as another");
    }
    // What is saved loads again as it was.
    defaults.setString("fuzz.probe", "探针");
    fuzz::require(defaults.synchronize(), "the defaults could not be written");
    platform::Defaults reloaded(file);
    fuzz::require(reloaded.stored() == defaults.stored(), "the defaults reload differently from what was saved");
    return 0;
}
