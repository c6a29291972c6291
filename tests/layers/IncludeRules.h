#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace mulan::test {

// The table of allowed include edges between folders (src/include-edges.txt) and the check of a source tree
// against it.
class IncludeRules {
public:
    // Reads the table; nothing, with `error` set to the offending line, when a line is neither a comment, a group
    // nor an edge, or names an unknown group.
    static std::optional<IncludeRules> parse(std::string_view text, std::string* error = nullptr);

    // Whether a file of folder `from` may include a file of folder `to` (always for the same folder).
    bool allows(const std::string& from, const std::string& to) const;
    // Every folder the table names.
    const std::set<std::string>& folders() const { return folders_; }

    struct Violation {
        std::string file;     // relative to the root
        int line = 0;
        std::string include;  // the included path as written
        std::string from;
        std::string to;
    };
    // Checks every `#include "…"` of the .h and .cpp files under root/src and root/apps. A file's folder is the
    // first folder under src/ or apps/; an included path's folder is its first part (a path without a folder is
    // the including file's own folder).
    std::vector<Violation> check(const std::filesystem::path& root) const;

private:
    std::set<std::string> folders_;
    std::set<std::pair<std::string, std::string>> edges_;
};

}  // namespace mulan::test
