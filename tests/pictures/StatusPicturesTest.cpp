#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

#include "support/SourceTree.h"

namespace mulan::test {
namespace {

// What a status picture of resources/images.txt draws: its kind, its icon and its colour.
struct Drawn {
    std::string kind, icon, colour;
};

std::map<std::string, Drawn> pictureTable() {
    std::map<std::string, Drawn> table;
    std::ifstream in(sourceTree() / "resources" / "images.txt");
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        std::string name, size;
        Drawn drawn;
        words >> name >> size >> drawn.kind >> drawn.icon >> drawn.colour;
        table[name] = drawn;
    }
    return table;
}

// Each status the screens show with a picture, and what that picture must look like to say it: a check for what
// passed, a cross or a warning in red for what was refused, a clock for what waits, a neutral grey for what was not
// asked yet.
enum class Meaning { Passed, Refused, Waiting, ToDo, NotYet };

TEST(StatusPictures, SayWhatTheirStatusMeans) {
    const struct {
        const char* picture;
        const char* status;
        Meaning meaning;
    } statuses[] = {
        // The owner's car list: the badge by the car's listing state.
        {"manager_check_01", "审核未通过 (carState 4)", Meaning::Refused},
        {"manager_check_02", "资料待完善 (carState 0, 1)", Meaning::ToDo},
        {"manager_check_03", "审核中 (carState 2)", Meaning::Waiting},
        // The side menu: the renter's and the owner's authentication.
        {"left_approve_icon_01", "认证失败 / 驾驶证已过期", Meaning::Refused},
        {"left_approve_icon_02", "未认证", Meaning::NotYet},
        {"left_approve_icon_03", "已认证", Meaning::Passed},
        {"left_approve_icon_04", "认证中 / 复核中", Meaning::Waiting},
        {"manager_review_logo", "审核中", Meaning::Waiting},
        {"manager_notpass_logo", "审核不通过", Meaning::Refused},
    };
    const auto table = pictureTable();
    for (const auto& status : statuses) {
        SCOPED_TRACE(std::string(status.picture) + ": " + status.status);
        auto found = table.find(status.picture);
        ASSERT_NE(found, table.end());
        const Drawn& drawn = found->second;
        ASSERT_TRUE(drawn.kind == "icon" || drawn.kind == "solid") << drawn.kind;
        const bool check = drawn.icon.find("check") != std::string::npos;
        const bool cross = drawn.icon.find("x") != std::string::npos || drawn.icon.find("alert") != std::string::npos;
        const bool clock = drawn.icon.find("clock") != std::string::npos || drawn.icon.find("hourglass") != std::string::npos;
        switch (status.meaning) {
            case Meaning::Passed:
                EXPECT_TRUE(check && !clock) << drawn.icon;
                EXPECT_NE(drawn.colour, "red");
                break;
            case Meaning::Refused:
                EXPECT_TRUE(cross && !check) << drawn.icon;
                EXPECT_EQ(drawn.colour, "red");
                break;
            case Meaning::Waiting:
                EXPECT_TRUE(clock) << drawn.icon;
                EXPECT_NE(drawn.colour, "red");
                EXPECT_NE(drawn.colour, "green");
                break;
            case Meaning::ToDo:
                EXPECT_FALSE(check) << drawn.icon;
                EXPECT_NE(drawn.colour, "green");
                break;
            case Meaning::NotYet:
                EXPECT_FALSE(check || cross) << drawn.icon;
                EXPECT_TRUE(drawn.colour == "light" || drawn.colour == "grey") << drawn.colour;
                break;
        }
    }
}

}  // namespace
}  // namespace mulan::test
