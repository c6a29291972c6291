#include <gtest/gtest.h>

#include <cstdlib>
#include <clocale>

#include "support/AppHarness.h"

int main(int argc, char** argv) {
    std::setlocale(LC_ALL, "C.UTF-8");
    // Keys of the secret stores the tests make stay in a folder of the test's own, never in the user's keyring or
    // configuration.
    mulan::test::TempDir config;
    ::setenv("XDG_CONFIG_HOME", config.path().c_str(), 1);
    ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
    // The shell's waits are the plain ones whatever the caller's shell stretches them to; a test that wants them
    // stretched says so itself.
    ::unsetenv("MULAN_WAIT_SCALE");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
