#pragma once

// What every fuzz target shares: a quiet log, a scratch folder of its own, the installed platform services, and
// the property check that turns a broken promise into a finding.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace mulan::fuzz {

// Silences the log (parsers warn about every dropped record) and makes the scratch folder. The support library's
// LLVMFuzzerInitialize does this, then calls the target's prepare() when it defines one.
void quietStart();
[[gnu::weak]] void prepare();

// A folder of this process (removed by the next run once this one has ended): every target writes its files here
// and nowhere else.
const std::filesystem::path& scratch();

// Installs the platform's registry over a home in the scratch folder, with a virtual clock; once per process.
void installServices();

// The input as text.
inline std::string_view text(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// Writes `contents` to `path` as it is (no atomic rename: a damaged file is what the targets want).
void writeFile(const std::filesystem::path& path, std::string_view contents);

// Aborts with `what` when a property does not hold, so that libFuzzer keeps the input as a crash.
void require(bool holds, std::string_view what);

}  // namespace mulan::fuzz
