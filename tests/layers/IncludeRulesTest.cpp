/*
 * Tests the include table and its checker in three ways. It runs them against the repository's own
 * src/include-edges.txt, on a temporary tree with one planted forbidden include, and on small
 * inline tables that probe how strictly parse reads. The helpers read the table through
 * sourceTree() and format violations as file:line messages for assertion output. The tree test
 * writes its files under a per-process temporary directory and removes them at the end.
 */
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

#include <gtest/gtest.h>

#include "layers/IncludeRules.h"
#include "support/SourceTree.h"

namespace mulan::test {
namespace {

namespace fs = std::filesystem;

std::string readFile(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A bad table becomes a test failure naming the offending line. The test then goes on with an
// empty table, under which only same-folder includes pass.
IncludeRules repositoryRules() {
    std::string error;
    auto rules = IncludeRules::parse(readFile(sourceTree() / "src" / "include-edges.txt"), &error);
    EXPECT_TRUE(rules) << "bad line in src/include-edges.txt: " << error;
    return rules.value_or(IncludeRules{});
}

// Produces one line per violation, e.g. `src/controls/Tip.cpp:4: "screen/Base.h" (controls ->
// screen)`.
std::string describe(const std::vector<IncludeRules::Violation>& violations) {
    std::string text;
    for (const auto& v : violations) {
        text += v.file + ":" + std::to_string(v.line) + ": \"" + v.include + "\" (" + v.from + " -> " + v.to + ")\n";
    }
    return text;
}

// The check over the repository: every include of src/ and apps/ follows an edge of the table.
TEST(IncludeRules, RepositoryFollowsTheFloors) {
    const auto rules = repositoryRules();
    const auto violations = rules.check(sourceTree());
    EXPECT_TRUE(violations.empty()) << "includes against src/include-edges.txt:\n" << describe(violations);
    // Every folder of src/ is named in the table, so a new folder cannot slip past the check unnoticed.
    for (const auto& entry : fs::directory_iterator(sourceTree() / "src")) {
        // Only subdirectories count as folders; loose files in src are ignored.
        if (!entry.is_directory()) continue;
        EXPECT_TRUE(rules.folders().contains(entry.path().filename().string()))
            << entry.path().filename() << " is missing from src/include-edges.txt";
    }
}

// No floor reaches up: the lower floors never include the application or a feature.
TEST(IncludeRules, TheFloorsPointDown) {
    const auto rules = repositoryRules();
    for (const char* lower : {"platform", "Utils", "Services", "controls", "screen", "account", "misc"}) {
        // The trace tags each failure with the folder being tried, since the loop runs the same
        // pair of assertions for every folder.
        SCOPED_TRACE(lower);
        EXPECT_FALSE(rules.allows(lower, "app"));
        EXPECT_FALSE(rules.allows(lower, "mulan"));
    }
    for (const char* lower : {"platform", "Utils", "Services", "controls", "screen"}) {
        EXPECT_FALSE(rules.allows(lower, "account")) << lower;
    }
    // These pairs are not same-folder, so each answer comes from the table's edges alone.
    EXPECT_FALSE(rules.allows("controls", "screen"));
    EXPECT_FALSE(rules.allows("Utils", "Services"));
    EXPECT_FALSE(rules.allows("platform", "Services"));
    EXPECT_TRUE(rules.allows("account", "owner"));  // screens open screens
    EXPECT_TRUE(rules.allows("app", "home"));
}

// The check itself: a tree with one planted forbidden include fails, naming the file, the line and the edge.
TEST(IncludeRules, APlantedForbiddenIncludeFails) {
    const auto rules = repositoryRules();
    // The process id keeps concurrent runs from sharing a tree. The first remove_all clears
    // anything left from an earlier run with the same id.
    const fs::path root = fs::temp_directory_path() / ("include-rules-" + std::to_string(::getpid()));
    fs::remove_all(root);
    const auto write = [&](const fs::path& relative, const std::string& text) {
        fs::create_directories((root / relative).parent_path());
        std::ofstream(root / relative) << text;
    };
    // The expected count of one counts on the table letting screen include platform. `Local.h` has
    // no slash and counts as screen's own folder.
    write("src/screen/Base.h", "#pragma once\n#include \"platform/ui/View.h\"\n#include \"Local.h\"\n");
    // The fourth line puts spaces around `#` to exercise the regex. `<vector>` is angle-bracketed
    // and ignored, and `controls/Tip.h` is same-folder.
    write("src/controls/Tip.cpp", "#include \"controls/Tip.h\"\n\n#include <vector>\n  #  include \"screen/Base.h\"\n");
    // This file's folder is mulan, the first part under apps, so it passes only if the table has a
    // mulan-to-app edge.
    write("apps/mulan/main.cpp", "#include \"app/AppDelegate.h\"\n");
    const auto violations = rules.check(root);
    // ASSERT stops the test before the element checks below index into a vector of the wrong size.
    ASSERT_EQ(violations.size(), 1u) << describe(violations);
    EXPECT_EQ(violations[0].file, "src/controls/Tip.cpp");
    EXPECT_EQ(violations[0].line, 4);
    EXPECT_EQ(violations[0].include, "screen/Base.h");
    EXPECT_EQ(violations[0].from, "controls");
    EXPECT_EQ(violations[0].to, "screen");
    fs::remove_all(root);
}

TEST(IncludeRules, TheTableIsReadStrictly) {
    // The group is defined before `f -> low` uses it, so that edge expands to both a and b. The
    // comment and blank lines are skipped.
    const auto rules = IncludeRules::parse("# floors\ngroup f = a b\n\nf -> low\na -> b\n");
    ASSERT_TRUE(rules);
    EXPECT_TRUE(rules->allows("a", "low"));
    EXPECT_TRUE(rules->allows("b", "low"));
    EXPECT_TRUE(rules->allows("a", "b"));
    EXPECT_FALSE(rules->allows("b", "a"));
    EXPECT_FALSE(rules->allows("low", "a"));
    // The bad inputs, in order: no arrow, two targets, a group with no name, a group with no
    // members, an edge with no source.
    for (const char* bad : {"a b\n", "a -> b c\n", "group = a\n", "group g =\n", "-> b\n"}) {
        std::string error;
        EXPECT_FALSE(IncludeRules::parse(bad, &error)) << bad;
        // Every rejection must report its line through `error`.
        EXPECT_FALSE(error.empty()) << bad;
    }
}

}  // namespace
}  // namespace mulan::test
