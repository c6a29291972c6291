/*
 * Checks that the first shareInstance call creates the global state. It creates the public
 * database file in the documents folder, keeps that file open, and starts the session and location
 * fields empty. A restart of the harness then gives a new singleton.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "Services/Database/LocalDatabases.h"
#include "Services/Singleton/JXSingleton.h"
#include "support/AppHarness.h"

namespace mulan {
namespace {

TEST(JXSingletonTest, CreationMakesTheGlobalStateAndOpensThePublicDatabase) {
    test::AppHarness app;
    const auto working = app.services().home().documents() / LocalDatabases::kPublicDatabaseName;
    // The harness alone does not create the file; asking for the singleton does.
    EXPECT_FALSE(std::filesystem::exists(working));
    auto& singleton = JXSingleton::shareInstance();
    EXPECT_EQ(&singleton, &JXSingleton::shareInstance());
    EXPECT_TRUE(std::filesystem::exists(working));
    EXPECT_TRUE(singleton.publicDB());
    EXPECT_FALSE(singleton.global.userModel.token.has_value());
    EXPECT_EQ(singleton.global.currentLocation.at("longitude"), "");
    EXPECT_EQ(singleton.global.currentLocation.at("latitude"), "");
    EXPECT_FALSE(singleton.global.isShowLoginAlert);
    EXPECT_EQ(singleton.loadingCount, 0u);

    // A restart of the client is a new run with a new singleton.
    singleton.global.channel = "9101";
    // The channel set before the restart does not survive it.
    app.restart();
    EXPECT_FALSE(JXSingleton::shareInstance().global.channel.has_value());
}

}  // namespace
}  // namespace mulan
