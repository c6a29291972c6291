#pragma once

#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace mulan::test {

// The names a .cpp file keeps to itself at namespace scope: what it declares in an anonymous namespace, what it
// declares `static`, and its `const`/`constexpr` variables (internal by default). Classes, functions and variables
// are found; type aliases, macros (names in capitals) and members defined out of their class are not.
std::set<std::string> privateNames(std::string_view source);

// A private name declared by two or more .cpp files of one folder. The build joins a folder's files into one unit,
// so such a pair compiles only as long as the grouping keeps the two files apart.
struct SharedPrivateName {
    std::string folder;  // e.g. "src/owner" or "apps/mulan-sandbox"
    std::string name;
    std::vector<std::string> files;  // relative to the root, sorted
};

// Checks the .cpp files of every folder under root/src and root/apps, as the build groups them: the files directly
// in one folder. Files whose path starts with one of `alone` are compiled on their own and left out.
std::vector<SharedPrivateName> sharedPrivateNames(const std::filesystem::path& root,
                                                  const std::vector<std::string>& alone = {});

}  // namespace mulan::test
