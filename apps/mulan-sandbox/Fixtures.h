#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace mulan::sandbox {

// The fixed answers of the data folder: api/<group>/<operation>.json answers "jxapi/<group>/<operation>.do". Each
// file holds a whole envelope.
using Fixtures = std::map<std::string, nlohmann::json, std::less<>>;

// Reads every answer below `dataDir`/api; nothing, with `error` set, when one is not a JSON object with a "code".
std::optional<Fixtures> loadFixtures(const std::filesystem::path& dataDir, std::string& error);

// The API path a fixture file answers, from its path relative to the api folder ("userapi/login.json").
std::string fixturePath(const std::filesystem::path& relative);

}  // namespace mulan::sandbox
