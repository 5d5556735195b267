// The folder scan of the encryption tasks: order, recycle bins, links and cancel.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/os/fake/FakeOs.h"
#include "zelvar/crypt/CryptScan.h"

namespace zelvar::crypt {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class CryptScanTest : public testing::Test {
protected:
    // Every test builds its paths under drive C, so the fixture adds that drive before any file or
    // folder is created.
    CryptScanTest() { system.AddDrive('C'); }
    os::FakeOs system;
    std::vector<std::string> files;
    bool cancel = false;
};

TEST_F(CryptScanTest, CollectsFilesDepthFirstAndNoFolders) {
    system.AddFile("C:\\d\\b.txt");
    system.AddFile("C:\\d\\a\\x.orv", "", os::kAttrHidden | os::kAttrReadOnly);
    system.AddFile("C:\\d\\a\\deep\\y");
    system.AddFile("C:\\d\\c.txt");
    system.AddFolder("C:\\d\\empty");
    // The result holds files only, in name order, with each folder entered where its name sorts:
    // "a" comes before "b.txt", and inside it "deep\\y" comes before "x.orv". Hidden and read-only
    // files are still collected, and the empty folder adds nothing.
    ScanCryptFiles(system, "C:\\d", files, cancel);
    EXPECT_THAT(files, ElementsAre("C:\\d\\a\\deep\\y", "C:\\d\\a\\x.orv", "C:\\d\\b.txt", "C:\\d\\c.txt"));
}

TEST_F(CryptScanTest, SkipsTheRecycleBinOfADriveInAnyCase) {
    system.AddFile("C:\\Recycled\\Dc1.txt");
    system.AddFile("C:\\RECYCLER\\S-1\\Dc2.txt");
    system.AddFile("C:\\keep\\recycled\\ok.txt");
    system.AddFile("C:\\top.txt");
    // Only a recycle bin directly under the drive root is skipped, in any letter case;
    // "keep\\recycled" lies deeper and is scanned like any folder.
    ScanCryptFiles(system, "C:", files, cancel);
    EXPECT_THAT(files, ElementsAre("C:\\keep\\recycled\\ok.txt", "C:\\top.txt"));

    files.clear();
    // Starting the scan inside the bin itself still yields nothing.
    ScanCryptFiles(system, "C:\\RECYCLER", files, cancel);
    EXPECT_THAT(files, IsEmpty());
}

TEST_F(CryptScanTest, NeverEntersAFolderLink) {
    system.AddLink("C:\\d\\link");
    system.AddFile("C:\\d\\link\\elsewhere.txt");
    system.AddFile("C:\\d\\own.txt");
    // The file under the link exists on the fake machine, but the scan does not descend into the
    // link.
    ScanCryptFiles(system, "C:\\d", files, cancel);
    EXPECT_THAT(files, ElementsAre("C:\\d\\own.txt"));
}

TEST_F(CryptScanTest, StopsWhenCancelled) {
    system.AddFile("C:\\d\\a.txt");
    // The flag is already set before the call, so not even the first file is collected.
    cancel = true;
    ScanCryptFiles(system, "C:\\d", files, cancel);
    EXPECT_THAT(files, IsEmpty());
}

}  // namespace
}  // namespace zelvar::crypt
