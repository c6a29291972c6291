#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "platform/image/ImageCodec.h"
#include "support/SourceTree.h"

namespace mulan::test {
namespace {

namespace fs = std::filesystem;

std::string readSource(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

fs::path imagesFolder() { return sourceTree() / "resources" / "images"; }

// The names of the bundle's pictures, as the code asks for them: "<name>@2x.png" is "<name>", "<name>@2x.jpg" is
// "<name>.jpg".
std::set<std::string> bundleNames() {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(imagesFolder())) {
        const std::string file = entry.path().filename().string();
        for (const std::string suffix : {"@2x.png", "@2x.jpg"}) {
            if (file.size() > suffix.size() && file.ends_with(suffix)) {
                names.insert(file.substr(0, file.size() - suffix.size()) + (suffix == "@2x.jpg" ? ".jpg" : ""));
            }
        }
    }
    return names;
}

// The part of a picture name before its first "_" or "-": "leftSlider_help" is of the family "leftSlider".
std::string family(const std::string& name) { return name.substr(0, name.find_first_of("_-")); }

// A name the code uses, where it was found, and how it is used: whole, as the start of names it completes at run
// time ("car_bg_" + number), or as a printf format ("car_0%zu").
struct Use {
    std::string where;
    enum class Kind { Whole, Prefix, Format } kind = Kind::Whole;
};

bool satisfied(const std::string& name, Use::Kind kind, const std::set<std::string>& bundle) {
    switch (kind) {
        case Use::Kind::Whole: {
            const std::string plain = name.ends_with(".png") ? name.substr(0, name.size() - 4) : name;
            return bundle.contains(plain) || bundle.contains(std::regex_replace(plain, std::regex("@2x$"), ""));
        }
        case Use::Kind::Prefix:
            return std::any_of(bundle.begin(), bundle.end(), [&](const std::string& n) { return n.starts_with(name); });
        case Use::Kind::Format: {
            const std::regex pattern(std::regex_replace(name, std::regex("%[0-9]*[a-z]*[diu]"), "[0-9]+"));
            return std::any_of(bundle.begin(), bundle.end(),
                               [&](const std::string& n) { return std::regex_match(n, pattern); });
        }
    }
    return false;
}

// Texts of src/ that share a picture family's start but name no picture: analytics events and record values.
const std::set<std::string> kNotPictures{"OBD_CarConditionCheck", "OBD_CarLocation", "driving_license",
                                         "login_success"};

// The picture names the code uses, collected by two rules: every text literal in the argument of an
// `imageNamed(...)` call (whole, unless "+" follows it), and every literal shaped like a picture name ("a_b", "a-b")
// whose family is one the bundle has, which finds the names kept in tables and constants ("leftSlider_help" in the
// side menu's rows); those may be the start of names completed at run time, so some picture must begin with them.
std::map<std::string, Use> namesTheCodeUses(const std::set<std::string>& bundle) {
    std::set<std::string> families;
    for (const auto& name : bundle) {
        if (name.find_first_of("_-") != std::string::npos) families.insert(family(name));
    }
    const std::regex literal(R"re("([A-Za-z0-9][A-Za-z0-9_.@%-]*)"(\s*\+)?)re");
    const std::regex call(R"(imageNamed\(([^;]*))");
    const std::regex shaped(R"([A-Za-z][A-Za-z0-9]*([_-][A-Za-z0-9%]*)+(\.png|\.jpg)?)");
    std::map<std::string, Use> uses;
    // A name seen whole anywhere must be in the bundle whole.
    auto note = [&](const std::string& name, bool prefix, const std::string& where) {
        Use use{where};
        if (name.find('%') != std::string::npos) use.kind = Use::Kind::Format;
        else if (prefix) use.kind = Use::Kind::Prefix;
        auto [found, added] = uses.emplace(name, use);
        if (!added && use.kind == Use::Kind::Whole) found->second = use;
    };
    for (const auto& entry : fs::recursive_directory_iterator(sourceTree() / "src")) {
        const auto extension = entry.path().extension();
        if (!entry.is_regular_file() || (extension != ".cpp" && extension != ".h")) continue;
        std::istringstream lines(readSource(entry.path()));
        std::string line;
        for (int number = 1; std::getline(lines, line); ++number) {
            if (line.find_first_not_of(' ') != std::string::npos && line.substr(line.find_first_not_of(' ')).starts_with("//")) continue;
            const std::string where = fs::relative(entry.path(), sourceTree()).string() + ":" + std::to_string(number);
            for (std::sregex_iterator c(line.begin(), line.end(), call), end; c != end; ++c) {
                const std::string argument = (*c)[1];
                for (std::sregex_iterator l(argument.begin(), argument.end(), literal); l != end; ++l) {
                    const std::string name = (*l)[1];
                    if (std::isalpha(static_cast<unsigned char>(name.front()))) note(name, (*l)[2].matched, where);
                }
            }
            for (std::sregex_iterator l(line.begin(), line.end(), literal), end; l != end; ++l) {
                const std::string name = (*l)[1];
                if (!std::regex_match(name, shaped) || !families.contains(family(name)) || kNotPictures.contains(name)) {
                    continue;
                }
                // A table's text may be the start of names completed later ("meterial_auth_311_JSZ_0" + side).
                note(name, true, where);
            }
        }
    }
    return uses;
}

TEST(BundleImagesTest, EveryPictureNameTheCodeUsesIsInTheBundle) {
    const auto bundle = bundleNames();
    ASSERT_FALSE(bundle.empty()) << "no pictures in " << imagesFolder();
    const auto uses = namesTheCodeUses(bundle);
    // The collection itself finds the names of tables, of calls and of those completed at run time.
    for (const char* known : {"leftSlider_help", "common_return", "car_refresh_", "car_0%zu"}) {
        EXPECT_TRUE(uses.contains(known)) << known;
    }
    std::string missing;
    for (const auto& [name, use] : uses) {
        if (!satisfied(name, use.kind, bundle)) missing += "  " + name + " (" + use.where + ")\n";
    }
    EXPECT_TRUE(missing.empty()) << "pictures the code uses that resources/images.txt does not make:\n" << missing;
}

// Every shipped picture is one the image layer can read.
TEST(BundleImagesTest, EveryShippedPictureDecodes) {
    int pictures = 0;
    for (const auto& entry : fs::directory_iterator(imagesFolder())) {
        const std::string file = entry.path().filename().string();
        if (file.find("@2x.") == std::string::npos) continue;
        ++pictures;
        const auto bitmap = platform::decodeImage(readSource(entry.path()));
        ASSERT_TRUE(bitmap) << file;
        EXPECT_FALSE(bitmap->empty()) << file;
    }
    EXPECT_GT(pictures, 0);
}

}  // namespace
}  // namespace mulan::test
