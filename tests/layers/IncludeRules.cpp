/*
 * Parses a text table of allowed include edges between top-level folders, and checks the quoted
 * includes of a source tree against it. parse reads `group name = a b` lines and `from -> to`
 * lines. It expands a group name on either side of an edge into every pairing and records each
 * folder it names. allows answers from the resulting edge set. check walks root/src and root/apps,
 * works out the including and included folders, and reports each include that allows rejects. A
 * group must appear before any edge that uses it, because edges look groups up as each line is
 * read.
 */
#include "layers/IncludeRules.h"

#include <fstream>
#include <regex>
#include <sstream>

namespace mulan::test {

namespace {

// Carriage returns are stripped along with spaces and tabs, so CRLF tables parse the same way. An
// all-blank line becomes empty and is skipped.
std::string trimmed(std::string_view text) {
    const auto begin = text.find_first_not_of(" \t\r");
    if (begin == std::string_view::npos) return {};
    const auto end = text.find_last_not_of(" \t\r");
    return std::string(text.substr(begin, end - begin + 1));
}

// parse relies on the word count to reject multi-word names. For example, `a -> b c` gives two
// words on the right and fails.
std::vector<std::string> words(std::string_view text) {
    std::istringstream in{std::string(text)};
    std::vector<std::string> out;
    for (std::string word; in >> word;) out.push_back(word);
    return out;
}

}  // namespace

std::optional<IncludeRules> IncludeRules::parse(std::string_view text, std::string* error) {
    IncludeRules rules;
    std::map<std::string, std::vector<std::string>> groups;
    // A name that is not yet a group stands for itself as a single folder, so `a -> b` with no
    // groups yields the one edge (a, b).
    const auto expand = [&](const std::string& name) {
        auto it = groups.find(name);
        return it == groups.end() ? std::vector<std::string>{name} : it->second;
    };
    std::istringstream in{std::string(text)};
    for (std::string raw; std::getline(in, raw);) {
        const std::string line = trimmed(raw);
        if (line.empty() || line.front() == '#') continue;
        // The trimmed line, not its number, goes to `error`, and only when the caller passed one.
        const auto fail = [&] {
            if (error) *error = line;
            return std::nullopt;
        };
        if (line.starts_with("group ")) {
            const auto equals = line.find('=');
            // The 6 skips `group `. With no `=`, the length is 0, the name comes out empty, and
            // the size check below fails.
            const auto name = words(line.substr(6, equals == std::string::npos ? 0 : equals - 6));
            if (equals == std::string::npos || name.size() != 1) return fail();
            // Redefining a group replaces its members. A group with none, as in `group g =`, is
            // rejected.
            groups[name[0]] = words(line.substr(equals + 1));
            if (groups[name[0]].empty()) return fail();
            // Members count as named folders even if no edge uses them, so folders() lists them.
            for (const auto& folder : groups[name[0]]) rules.folders_.insert(folder);
            continue;
        }
        const auto arrow = line.find("->");
        if (arrow == std::string::npos) return fail();
        const auto from = words(line.substr(0, arrow));
        const auto to = words(line.substr(arrow + 2));
        if (from.size() != 1 || to.size() != 1) return fail();
        // With f = {a, b}, `f -> low` adds (a, low) and (b, low).
        for (const auto& a : expand(from[0])) {
            for (const auto& b : expand(to[0])) {
                rules.edges_.emplace(a, b);
                rules.folders_.insert(a);
                rules.folders_.insert(b);
            }
        }
    }
    return rules;
}

bool IncludeRules::allows(const std::string& from, const std::string& to) const {
    // A folder may always include itself. Any other pair must be a directed edge, so (a, b) does
    // not permit (b, a).
    return from == to || edges_.contains({from, to});
}

std::vector<IncludeRules::Violation> IncludeRules::check(const std::filesystem::path& root) const {
    // Spaces are allowed around `#`. Only quoted paths are captured, so angle-bracket includes
    // never match.
    static const std::regex kInclude(R"(^\s*#\s*include\s*"([^"]+)\")");
    std::vector<Violation> violations;
    for (const char* top : {"src", "apps"}) {
        const auto base = root / top;
        if (!std::filesystem::is_directory(base)) continue;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(base)) {
            const auto extension = entry.path().extension();
            if (!entry.is_regular_file() || (extension != ".h" && extension != ".cpp")) continue;
            const auto relative = std::filesystem::relative(entry.path(), base);
            // Files directly in src or apps have a one-part path and belong to no folder, so they
            // are skipped. For controls/Tip.cpp the folder is controls.
            if (relative.begin() == relative.end() || std::next(relative.begin()) == relative.end()) continue;
            const std::string from = relative.begin()->string();
            std::ifstream file(entry.path());
            int number = 0;
            for (std::string line; std::getline(file, line);) {
                ++number;
                std::smatch match;
                if (!std::regex_search(line, match, kInclude)) continue;
                const std::string include = match[1];
                const auto slash = include.find('/');
                // `Local.h` has no slash and counts as the file's own folder, which allows always
                // accepts. `screen/Base.h` gives screen.
                const std::string to = slash == std::string::npos ? from : include.substr(0, slash);
                if (!allows(from, to)) {
                    // The reported path keeps its top folder, e.g. src/controls/Tip.cpp, and the
                    // line number counts from 1.
                    violations.push_back({(std::filesystem::path(top) / relative).string(), number, include, from, to});
                }
            }
        }
    }
    return violations;
}

}  // namespace mulan::test
