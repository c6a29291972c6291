/*
 * Checks the style-rule scanner in two ways. First it scans the repository's own source tree,
 * which must report nothing. Then it scans small trees planted in a temporary folder, where the
 * exact count, order, file, line and trimmed text of each reported violation fix what the scanner
 * flags and what it lets pass. The helpers make an empty planted root, write files into it
 * (creating folders as needed), and turn a violation list into failure text.
 */
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include <gtest/gtest.h>

#include "layers/StyleRules.h"
#include "support/SourceTree.h"

namespace mulan::test {
namespace {

namespace fs = std::filesystem;

// Puts each violation on its own "file:line: text" line, so a failed expectation prints the
// offending lines themselves rather than only a count.
std::string describeViolations(const std::vector<StyleViolation>& violations) {
    std::string text;
    for (const auto& v : violations) text += v.file + ":" + std::to_string(v.line) + ": " + v.text + "\n";
    return text;
}

// A fresh directory under the temporary folder for a planted source tree.
fs::path emptyTree(const std::string& prefix) {
    // The process id in the name keeps parallel runs of the test binary apart. The folder is only
    // cleared here; writeFile creates it on the first write.
    const fs::path root = fs::temp_directory_path() / (prefix + std::to_string(::getpid()));
    fs::remove_all(root);
    return root;
}

void writeFile(const fs::path& root, const fs::path& relative, const std::string& text) {
    // Creates every missing parent folder, so a deep path such as src/platform/ui can be planted
    // into an empty root.
    fs::create_directories((root / relative).parent_path());
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // scan reads it.
    std::ofstream(root / relative) << text;
}

// Screens and controls name a role of the style header; none writes a colour or its own bar height again.
TEST(StyleRules, RepositoryNamesItsColoursOnce) {
    const auto violations = styleViolations(sourceTree());
    EXPECT_TRUE(violations.empty()) << "colours, bar heights or fonts outside src/controls/Style.h (add a role to "
                                       "src/controls/StyleColours.def, use style::kBarHeight, or name a font role "
                                       "such as style::bodyFont()):\n"
                                    << describeViolations(violations);
}

// The check itself on a small tree: what it must find, and what it must let pass.
TEST(StyleRules, PlantedLiteralsAndBarHeightsFail) {
    const fs::path root = emptyTree("style-rules-");
    const auto write = [&](const fs::path& relative, const std::string& text) { writeFile(root, relative, text); };
    // The planted Style.h writes a colour literal and a 64-point bar height itself, and the
    // platform folder writes a white( literal; none of these may be reported.
    write("src/controls/Style.h", "inline ui::Color paper() { return ui::Color::rgb(246, 246, 246); }\n"
                                  "inline constexpr double kBarHeight = 64;\n");
    write("src/platform/ui/Color.h", "static Color black() { return white(0); }\nColor::white(1);\n");
    // Every line here must pass: a literal inside a comment, a colour call other than white( or
    // rgb(, a 64 whose name holds neither Bar nor Top, and a bare 64 passed to a frame.
    write("src/owner/Plain.cpp",
          "// no more ui::Color::rgb(0, 105, 183) here\n"
          "label->setTextColor(style::ink());\n"
          "button->setTitleColor(ui::Color::whiteColor());\n"
          "constexpr double kOwnerStrip = 64, kFoot = 44;\n"
          "view->setFrame({0, style::kBarHeight, w, 64});\n");
    // The first, third, fourth and fifth lines fail. They are an rgb literal, an indented white(
    // literal (reported with its indentation trimmed), and two 64-point constants named with Bar
    // and Top; the Top one is written 64.0 and is the second name in its declaration.
    write("src/owner/Planted.cpp",
          "const ui::Color kBlue = ui::Color::rgb(0, 105, 183);\n"
          "\n"
          "    cell->setBackgroundColor(ui::Color::white(0.85));\n"
          "constexpr double kPlanBar = 64, kPlanButton = 44;\n"
          "constexpr double kButton = 44, kCommentTop = 64.0;\n");
    // Both lines fail, brace initialisation included, giving six in all. Violations come sorted by
    // file path, so src/owner precedes src/screen.
    write("src/screen/Header.h", "    static constexpr double kBarHeight{64};\n    double tableTop = 64;\n");

    const auto violations = styleViolations(root);
    ASSERT_EQ(violations.size(), 6u) << describeViolations(violations);
    EXPECT_EQ(violations[0].file, "src/owner/Planted.cpp");
    EXPECT_EQ(violations[0].line, 1);
    EXPECT_EQ(violations[1].line, 3);
    EXPECT_EQ(violations[1].text, "cell->setBackgroundColor(ui::Color::white(0.85));");
    EXPECT_EQ(violations[2].line, 4);
    EXPECT_EQ(violations[3].line, 5);
    EXPECT_EQ(violations[4].file, "src/screen/Header.h");
    EXPECT_EQ(violations[5].line, 2);
    fs::remove_all(root);
}

// A font of a size the header's type scale names is refused whether plain or bold; a size the scale lacks, a size
// computed at run time and the roles themselves pass.
TEST(StyleRules, PlantedScaleFontsFail) {
    const fs::path root = emptyTree("style-fonts-");
    const auto write = [&](const fs::path& relative, const std::string& text) { writeFile(root, relative, text); };
    // The type scale of this planted tree is the two sizes its Style.h names, 15 and 20.
    write("src/controls/Style.h", "inline ui::Font bodyFont() { return ui::Font::system(15); }\n"
                                  "inline ui::Font boldLargeFont() { return ui::Font::boldSystem(20); }\n");
    write("src/platform/ui/Label.cpp", "font_ = Font::system(15);\n");
    // The second, fourth and seventh lines fail: 15 plain, 15 bold (a scale size fails in either
    // weight), and 20 bold written with spaces and a decimal. Size 53 is off the scale and size is
    // computed. 150 passes even though it starts with 15, and the literal in its trailing comment
    // is not counted.
    write("src/search/Planted.cpp",
          "label->setFont(style::bodyFont());\n"
          "label->setFont(ui::Font::system(15));\n"
          "score->setFont(ui::Font::system(53));\n"
          "tab->setFont(ui::Font::boldSystem(15));\n"
          "cell->setFont(ui::Font::system(size));\n"
          "big->setFont(ui::Font::system(150)); // not Font::system(15)\n"
          "title->setFont(Font::boldSystem( 20.0 ));\n");

    const auto violations = styleViolations(root);
    ASSERT_EQ(violations.size(), 3u) << describeViolations(violations);
    EXPECT_EQ(violations[0].file, "src/search/Planted.cpp");
    EXPECT_EQ(violations[0].line, 2);
    EXPECT_EQ(violations[1].line, 4);
    EXPECT_EQ(violations[2].line, 7);
    fs::remove_all(root);
}

}  // namespace
}  // namespace mulan::test
