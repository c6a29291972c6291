#pragma once

#include <filesystem>

namespace mulan::test {

// The checkout the tests were built from: its resources/ is the bundle tests run with, sandbox/ the demo data.
const std::filesystem::path& sourceTree();

}  // namespace mulan::test
