#include "layers/StyleRules.h"

#include <algorithm>
#include <fstream>
#include <regex>
#include <set>
#include <tuple>

namespace mulan::test {

namespace fs = std::filesystem;

namespace {

// The floors below the style header, which keep their own named colours (platform) or draw nothing.
const std::set<std::string> kBelowStyle = {"platform", "Utils", "Services"};
// The style header and its colour table: the one place colours, the bar height and the type scale are written.
const std::set<std::string> kStyleFiles = {"src/controls/Style.h", "src/controls/StyleColours.def"};

// The font sizes the style header names a role for, read from its `Font::system(N)` and `Font::boldSystem(N)`.
std::set<std::string> scaleSizes(const fs::path& header, const std::regex& literalFont) {
    std::set<std::string> sizes;
    std::ifstream in(header);
    std::string line;
    while (std::getline(in, line)) {
        for (std::sregex_iterator it(line.begin(), line.end(), literalFont), end; it != end; ++it) {
            sizes.insert((*it)[2].str());
        }
    }
    return sizes;
}

// The line writes a font of a literal size the style header has a role for.
bool writesScaleFont(const std::string& code, const std::regex& literalFont, const std::set<std::string>& sizes) {
    for (std::sregex_iterator it(code.begin(), code.end(), literalFont), end; it != end; ++it) {
        if (sizes.contains((*it)[2].str())) return true;
    }
    return false;
}

std::string withoutIndent(const std::string& line) {
    const auto first = line.find_first_not_of(" \t");
    return first == std::string::npos ? std::string() : line.substr(first);
}

}  // namespace

std::vector<StyleViolation> styleViolations(const fs::path& root) {
    static const std::regex colourLiteral(R"(\bColor::(rgb|white)\s*\()");
    static const std::regex barHeight(R"(\b\w*(Bar|Top)\w*\s*(=\s*|\{\s*)64(\.0*)?\s*[;,}])");
    static const std::regex literalFont(R"(\bFont::(system|boldSystem)\(\s*(\d+)(\.0*)?\s*\))");
    std::vector<StyleViolation> found;
    const fs::path src = root / "src";
    if (!fs::is_directory(src)) return found;
    const auto sizes = scaleSizes(root / "src/controls/Style.h", literalFont);
    for (const auto& folder : fs::directory_iterator(src)) {
        if (!folder.is_directory() || kBelowStyle.contains(folder.path().filename().string())) continue;
        for (const auto& entry : fs::recursive_directory_iterator(folder.path())) {
            const auto extension = entry.path().extension();
            if (!entry.is_regular_file() || (extension != ".h" && extension != ".cpp")) continue;
            const std::string relative = fs::relative(entry.path(), root).generic_string();
            if (kStyleFiles.contains(relative)) continue;
            std::ifstream in(entry.path());
            std::string line;
            for (int number = 1; std::getline(in, line); ++number) {
                const std::string code = line.substr(0, line.find("//"));
                if (std::regex_search(code, colourLiteral) || std::regex_search(code, barHeight) ||
                    writesScaleFont(code, literalFont, sizes)) {
                    found.push_back({relative, number, withoutIndent(line)});
                }
            }
        }
    }
    std::sort(found.begin(), found.end(),
              [](const auto& a, const auto& b) { return std::tie(a.file, a.line) < std::tie(b.file, b.line); });
    return found;
}

}  // namespace mulan::test
