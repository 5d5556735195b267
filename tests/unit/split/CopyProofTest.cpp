// Sources kept until their copies are proven: pieces or a rebuilt file altered on the drive between
// writing and reading back leave the source (or the pieces) off the list to destroy, and nothing goes.
#include <functional>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/os/ErrorCode.h"
#include "tests/unit/split/SplitTestSupport.h"
#include "tests/unit/support/RecordingView.h"
#include "zelvar/split/SplitDescription.h"
#include "zelvar/split/SplitRun.h"

namespace zelvar::split {
namespace {

using split_test::FilesIn;
using split_test::Pattern;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing_support::RecordingView;

// What happens to a file the job wrote, after it was written and before it is read back.
struct Alteration {
    const char* name;
    std::function<void(std::string&)> alter;  // null: the file is left as it was written
    bool unreadable = false;                  // it can no longer be opened
};

const Alteration kAlterations[] = {
    {"Untouched", nullptr},
    {"FlippedByte", [](std::string& b) { b[b.size() / 2] ^= 0x10; }},
    {"Truncated", [](std::string& b) { b.pop_back(); }},
    {"Grown", [](std::string& b) { b += "x"; }},
    {"Unreadable", nullptr, true},
};

class CopyProofTest : public testing::TestWithParam<Alteration> {
protected:
    CopyProofTest() { system.AddDrive('C'); }

    // Alters `path` once, when the job starts reading back what it wrote.
    void AlterOnReadBack(const std::string& path) {
        view.onProcess = [this, path](int) {
            if (altered_ || view.trace.find("Checking the written files") == std::string::npos) return;
            altered_ = true;
            if (GetParam().unreadable) system.FailOperation(os::FsOp::OpenFile, path, os::ErrorCode::kAccessDenied);
            if (!GetParam().alter) return;
            std::string bytes = *system.FileContent(path);
            GetParam().alter(bytes);
            system.AddFile(path, bytes);
        };
    }
    [[nodiscard]] bool Proven() const { return !GetParam().alter && !GetParam().unreadable; }
    [[nodiscard]] bool Altered() const { return altered_; }

    os::FakeOs system;
    bool cancel = false;
    RecordingView view;

private:
    bool altered_ = false;
};

TEST_P(CopyProofTest, ASplitWhosePiecesDoNotReadBackKeepsTheSource) {
    const std::string content = Pattern(25);
    system.AddFile("C:\\d\\a.txt", content);
    AlterOnReadBack("C:\\d\\a.002");
    SplitChoices choices;
    choices.sizeEntry = 6;
    choices.customSize = "10";
    choices.destroySources = true;
    const SplitRunResult result = SplitRun(system, cancel, view).Run({"C:\\d\\a.txt"}, choices);
    ASSERT_TRUE(Altered());
    EXPECT_EQ(system.FileContent("C:\\d\\a.txt"), content);
    if (Proven()) {
        EXPECT_THAT(result.toDestroy, ElementsAre("C:\\d\\a.txt"));
        EXPECT_FALSE(result.anyFailure);
        return;
    }
    EXPECT_THAT(result.toDestroy, IsEmpty());
    EXPECT_TRUE(result.anyFailure);
    EXPECT_THAT(SummaryText(result), HasSubstr("Originaldatei behalten"));
    // Nothing is removed on a doubt: the pieces and the description stay.
    EXPECT_THAT(FilesIn(system, "C:\\d"), ElementsAre("a.001", "a.002", "a.003", "a.split", "a.txt"));
}

TEST_P(CopyProofTest, AJoinWhoseFileDoesNotReadBackKeepsThePieces) {
    const std::string content = Pattern(25);
    system.AddFile("C:\\p\\video.001", content.substr(0, 10));
    system.AddFile("C:\\p\\video.002", content.substr(10, 10));
    system.AddFile("C:\\p\\video.003", content.substr(20));
    system.AddFile("C:\\p\\video.split", FormatDescription("video.avi", 25, 3));
    AlterOnReadBack("C:\\p\\video.avi");
    SplitChoices choices;
    choices.join = true;
    choices.destroySources = true;
    const SplitRunResult result = SplitRun(system, cancel, view).Run({"C:\\p\\video.split"}, choices);
    ASSERT_TRUE(Altered());
    if (Proven()) {
        EXPECT_THAT(result.toDestroy,
                    ElementsAre("C:\\p\\video.001", "C:\\p\\video.002", "C:\\p\\video.003", "C:\\p\\video.split"));
        return;
    }
    EXPECT_THAT(result.toDestroy, IsEmpty());
    EXPECT_TRUE(result.anyFailure);
    EXPECT_THAT(SummaryText(result), HasSubstr("Teildateien behalten"));
    EXPECT_THAT(FilesIn(system, "C:\\p"),
                ElementsAre("video.001", "video.002", "video.003", "video.avi", "video.split"));
}

INSTANTIATE_TEST_SUITE_P(Alterations, CopyProofTest, testing::ValuesIn(kAlterations),
                         [](const testing::TestParamInfo<Alteration>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zelvar::split
