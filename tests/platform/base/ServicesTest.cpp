#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Services.h"
#include "support/AppHarness.h"

namespace mulan {
namespace {

using platform::Services;

std::vector<std::string>& journal() {
    static std::vector<std::string> lines;
    return lines;
}

struct Location {
    ~Location() { journal().push_back("location gone"); }
};

// Stands for a screen held by the application: going away, it stops what it asked of an older facility.
struct Screen {
    ~Screen() {
        const bool found = Services::current().find<Location>() != nullptr;
        journal().push_back(found ? "screen stopped its location" : "screen found no location");
    }
};

// Made again by a teardown that asks for it after it went.
struct Late {
    ~Late() { journal().push_back("late gone"); }
};
struct AsksLate {
    ~AsksLate() {
        Services::current().get<Late>([] { return std::make_shared<Late>(); });
        journal().push_back("asked late");
    }
};

TEST(ServicesTest, FacilitiesGoNewestFirstWhileTheirRegistryStillAnswersAfterUninstalling) {
    test::TempDir home;
    journal().clear();
    {
        auto services = std::make_shared<Services>(Services::Options{home.path(), std::nullopt, true});
        const auto previous = Services::install(services);
        services->set(std::make_shared<Location>());
        services->set(std::make_shared<Screen>());
        services->set(std::make_shared<Location>());  // replaced: keeps its first place in the order
        Services::install(previous);                  // as a shell's quit does, before letting the registry go
    }
    EXPECT_EQ(journal(), (std::vector<std::string>{"location gone", "screen stopped its location", "location gone"}));
}

TEST(ServicesTest, AFacilityMadeAgainDuringTheTeardownIsDroppedToo) {
    test::TempDir home;
    journal().clear();
    {
        Services services(Services::Options{home.path(), std::nullopt, true});
        services.set(std::make_shared<AsksLate>());
        services.set(std::make_shared<Late>());
    }
    EXPECT_EQ(journal(), (std::vector<std::string>{"late gone", "asked late", "late gone"}));
}

}  // namespace
}  // namespace mulan
