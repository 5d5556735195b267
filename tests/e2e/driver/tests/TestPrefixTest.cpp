// The prefix the tests run in cannot reach the machine: no drive names the host's root, and the run's
// work folder is a drive of its own.
#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/e2e/driver/Driver.h"

namespace e2e::testing {
namespace {

bool IsDriveRoot(const std::string& path) {
    return (path.size() == 2 || (path.size() == 3 && path[2] == '\\')) && path[1] == ':';
}

TEST(TestPrefix, MapsNoDriveToTheHostRoot) {
    ASSERT_TRUE(IsWine());
    // Wine names a host path by the drive whose folder holds it: "/" gets a drive letter only when a
    // drive is mapped to the root itself.
    const std::optional<std::string> root = WindowsPath("/");
    ASSERT_TRUE(root);
    EXPECT_FALSE(IsDriveRoot(*root)) << "drive " << *root << " is the host's root";
    const std::optional<std::string> system = WindowsPath("/usr/bin");
    ASSERT_TRUE(system);
    EXPECT_NE(system->size() > 1 ? system->at(1) : '\0', ':') << "the host's /usr/bin is reachable as " << *system;
}

TEST(TestPrefix, TheRunnersWorkFolderIsADriveOfItsOwn) {
    const char* work = std::getenv("ZELVAR_E2E_WORK");
    if (work == nullptr || *work != '/') GTEST_SKIP() << "not started by run-e2e.sh";
    EXPECT_TRUE(IsDriveRoot(WorkRoot())) << WorkRoot();
    std::optional<std::string> folder = MakeWorkFolder("laufwerk");
    ASSERT_TRUE(folder);
    EXPECT_EQ(folder->rfind(WorkRoot() + '\\', 0), 0u) << *folder;
    EXPECT_TRUE(RemoveFolderTree(*folder));
}

}  // namespace
}  // namespace e2e::testing
