/*
 * Tests privateNames on one inline source that mixes forms it should and should not collect. It
 * tests sharedPrivateNames both on the repository and on a small planted tree in a temporary
 * directory. The repository check leaves out the request files that are compiled alone. On
 * failure, each shared name is printed with its folder and files.
 */
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include <gtest/gtest.h>

#include "layers/PrivateNames.h"
#include "support/SourceTree.h"

namespace mulan::test {
namespace {

namespace fs = std::filesystem;

// Produces one line per name, e.g. `src/owner: kBlue in src/owner/A.cpp src/owner/B.cpp`.
std::string describeShared(const std::vector<SharedPrivateName>& shared) {
    std::string text;
    for (const auto& s : shared) {
        text += s.folder + ": " + s.name + " in";
        for (const auto& file : s.files) text += " " + file;
        text += "\n";
    }
    return text;
}

// Two files of one folder never keep a name of the same spelling to themselves: one meaning lives in one shared
// place, two meanings get two names.
TEST(PrivateNames, NoFolderDeclaresAPrivateNameTwice) {
    // src/CMakeLists.txt compiles each request class on its own: each binds its own `row` to its name in the table.
    const auto shared = sharedPrivateNames(sourceTree(), {"src/Services/Requests/NW"});
    EXPECT_TRUE(shared.empty()) << "private names declared in two files of one folder:\n" << describeShared(shared);
}

TEST(PrivateNames, WhatAFileKeepsToItself) {
    // The `#define` is a directive and is blanked, so macroMade is not found. The commented and
    // quoted `static int` text is blanked the same way.
    const std::string source = R"cpp(#include "a/B.h"
#define HELPER(x) static int macroMade = x;

namespace mulan {

namespace {

constexpr double kTop = 10, kSide = 15;
const ui::Color kBlue = style::brand();
const std::vector<std::pair<int, int>> kPairs = {{1, 2}, {3, 4}};
const std::regex kPattern("a(b)c");
std::string labelText(const std::string& text, int size = 3) { return text + "{"; }
struct Row {
    int height = 44;
    void layout() {}
};
enum class Kind : int { One, Two };
using Rows = std::vector<Row>;
auto clamp = [](double v) { return v < 0 ? 0 : v; };
bool operator==(const Row&, const Row&) { return true; }
TEST(Suite, Case) {}

}  // namespace

static bool isLetter(char c) { return c >= 'a'; }
constexpr int kLimit = 5;
const std::vector<Row>& rows() { static const std::vector<Row> all; return all; }
constexpr int twice(int n) { return 2 * n; }
int Screen::publicMember() { static int counter = 0; return counter; }
void visibleEverywhere() {}
inline const char* kShared = "x";
/* static int commented = 1; */
const char* kText = "static int quoted = 1;";

}  // namespace mulan
)cpp";
    // Left out of this set: Rows, an alias; operator==; TEST, which is capitalised; publicMember,
    // which is qualified; visibleEverywhere, which is not static; kShared, which starts with
    // inline; rows and twice, functions outside the anonymous namespace; and every local inside a
    // body.
    const std::set<std::string> expected = {"kTop", "kSide", "kBlue",    "kPairs", "kPattern", "labelText",
                                            "Row",  "Kind",  "clamp",    "isLetter", "kLimit", "kText"};
    EXPECT_EQ(privateNames(source), expected);
}

// A planted pair in one folder is found; the same name in another folder, or in a header, is not.
TEST(PrivateNames, APlantedPairFails) {
    const fs::path root = fs::temp_directory_path() / ("private-names-" + std::to_string(::getpid()));
    fs::remove_all(root);
    const auto write = [&](const fs::path& relative, const std::string& text) {
        fs::create_directories((root / relative).parent_path());
        std::ofstream(root / relative) << text;
    };
    write("src/owner/A.cpp", "namespace {\nconst ui::Color kBlue = style::brand();\n}  // namespace\n");
    // B's static function kBlue shares its spelling with A's const kBlue, so the two are paired
    // although one is a function.
    write("src/owner/B.cpp", "static ui::Color kBlue() { return style::link(); }\nvoid shown() {}\n");
    // Owner::kBlue is a qualified member and the prototype is not static, so C adds nothing.
    write("src/owner/C.cpp", "void shown();\nint Owner::kBlue() { return 1; }\n");
    // Headers are never read, so D's kBlue is not counted.
    write("src/owner/D.h", "namespace {\nconst int kBlue = 1;\n}\n");
    // E's kBlue sits in src/search, a folder of its own.
    write("src/search/E.cpp", "namespace {\nconst ui::Color kBlue = style::brand();\n}  // namespace\n");
    write("apps/mulan-sandbox/F.cpp", "namespace {\nbool wholeNumber(const json& v) { return true; }\n}\n");
    // F and G declare wholeNumber in different ways, an anonymous namespace and static, and are
    // still paired.
    write("apps/mulan-sandbox/G.cpp", "static std::optional<long> wholeNumber(const std::string& t) { return {}; }\n");
    const auto shared = sharedPrivateNames(root);
    // The results come in key order, so apps/mulan-sandbox sorts before src/owner.
    ASSERT_EQ(shared.size(), 2u) << describeShared(shared);
    EXPECT_EQ(shared[0].folder, "apps/mulan-sandbox");
    EXPECT_EQ(shared[0].name, "wholeNumber");
    EXPECT_EQ(shared[1].folder, "src/owner");
    EXPECT_EQ(shared[1].name, "kBlue");
    EXPECT_EQ(shared[1].files, (std::vector<std::string>{"src/owner/A.cpp", "src/owner/B.cpp"}));
    fs::remove_all(root);
}

}  // namespace
}  // namespace mulan::test
