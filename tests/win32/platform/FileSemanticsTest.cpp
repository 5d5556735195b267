// Files and folders through WinOs on a real (Wine) file system, and the same cases against FakeOs, so the
// fake that the logic's tests stand on is held to what Windows does.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "platform/os/SystemOs.h"
#include "platform/os/fake/FakeOs.h"
#include "tests/win32/platform/TempFolder.h"

namespace {

using namespace os;

// A system under test: its name for test output, and a factory that receives the temporary
// folder's path.
struct Subject {
    const char* name;
    std::function<std::unique_ptr<Os>(const std::string& folder)> make;
};

// The real system ignores the folder, which already exists on disk. The fake starts empty, so it
// gets a drive named by the folder's first letter plus the folder itself, matching the real tree.
const Subject kSubjects[] = {
    {"Win", [](const std::string&) { return CreateSystemOs(); }},
    {"Fake",
     [](const std::string& folder) -> std::unique_ptr<Os> {
         auto fake = std::make_unique<FakeOs>();
         fake->AddDrive(folder[0]);
         fake->AddFolder(folder);
         return fake;
     }},
};

// Lets googletest print a parameter by its name instead of dumping its bytes.
void PrintTo(const Subject& subject, std::ostream* out) { *out << subject.name; }

// Drains a listing into a vector. A failed listing is reported with EXPECT, not ASSERT, so the
// helper still returns an empty vector.
std::vector<FindData> List(Os& system, const std::string& pattern) {
    std::vector<FindData> entries;
    auto listing = system.ListDirectory(pattern);
    EXPECT_TRUE(listing) << pattern;
    if (!listing) return entries;
    FindData entry;
    while (listing->Next(entry)) entries.push_back(entry);
    return entries;
}

// ASSERT here returns only from this helper, so callers go on after a failed write. The stream is
// released when the helper returns, before the caller reads the file or changes it.
void WriteFile(Os& system, const std::string& path, const std::string& content) {
    auto file = system.OpenFile(path, FileMode::CreateAlways);
    ASSERT_TRUE(file) << path;
    ASSERT_EQ(file->Write(content.data(), content.size()), content.size());
}

// Sizes the buffer from the file's length, then shrinks it to the bytes actually read. A file that
// cannot be opened gives a sentinel text that no test content equals.
std::string ReadFile(Os& system, const std::string& path) {
    auto file = system.OpenFile(path, FileMode::Read);
    if (!file) return "<cannot open>";
    std::string content(static_cast<std::size_t>(file->Size()), '\0');
    content.resize(file->Read(content.data(), content.size()).bytes);
    return content;
}

// temp is declared before system, so the folder exists when the factory runs, and it outlives the
// system at teardown.
class FileSemanticsTest : public ::testing::TestWithParam<Subject> {
protected:
    ostest::TempFolder temp;
    std::unique_ptr<Os> system = GetParam().make(temp.Path());
    std::string At(const std::string& name) const { return temp / name; }
};

// A new file carries only the archive bit, and a new folder only the directory bit. This holds
// with or without a trailing backslash and in any case of the name. The later checks mask with
// kKept, which leaves the archive bit out.
TEST_P(FileSemanticsTest, NewFilesAreArchiveAndAttributesRoundTrip) {
    WriteFile(*system, At("a.txt"), "x");
    ASSERT_TRUE(system->CreateDirectory(At("Dir")));
    EXPECT_EQ(system->GetAttributes(At("a.txt")), kAttrArchive);
    EXPECT_EQ(system->GetAttributes(At("Dir")), kAttrDirectory);
    EXPECT_EQ(system->GetAttributes(At("Dir") + "\\"), kAttrDirectory);
    EXPECT_EQ(system->GetAttributes(At("A.TXT")), kAttrArchive) << "names ignore case";
    // Wine keeps the archive bit whatever is set (Windows clears it); the fake's own tests check that.
    constexpr std::uint32_t kKept = kAttrReadOnly | kAttrHidden | kAttrSystem | kAttrDirectory;
    ASSERT_TRUE(system->SetAttributes(At("a.txt"), kAttrNormal));
    EXPECT_EQ(system->GetAttributes(At("a.txt")) & kKept, 0u);
    ASSERT_TRUE(system->SetAttributes(At("a.txt"), kAttrHidden | kAttrReadOnly));
    EXPECT_EQ(system->GetAttributes(At("a.txt")) & kKept, kAttrHidden | kAttrReadOnly);
    EXPECT_EQ(system->GetAttributes(At("missing.txt")), kInvalidAttributes);
    EXPECT_EQ(system->LastError(), ErrorCode::kFileNotFound);
}

// The batch answers each path as GetAttributes and LastError do, in order, even on several threads: a
// missing file, a missing folder on the way and a refused name keep their own errors among hundreds.
TEST_P(FileSemanticsTest, AttributesOfEachAnswersEveryPathAsTheSingleCallDoes) {
    WriteFile(*system, At("a.txt"), "x");
    ASSERT_TRUE(system->CreateDirectory(At("Dir")));
    // There are five kinds of path: a file, a folder, a missing file, a file under a missing
    // folder, and a 9-byte name with an embedded NUL.
    const std::vector<std::string> kinds = {At("a.txt"), At("Dir"), At("missing.txt"), At("Gone\\b.txt"),
                                            At(std::string("nul\0.txt", 9))};
    std::vector<std::string> paths;
    // Since 7 and 5 share no factor, i*7 mod 5 visits all five kinds in each run of five. i=0
    // gives a.txt, 1 missing.txt, 2 the NUL name, 3 Dir and 4 Gone\b.txt.
    for (int i = 0; i < 300; ++i) paths.push_back(kinds[(i * 7) % kinds.size()]);
    const std::vector<AttributesAnswer> answers = system->AttributesOfEach(paths);
    ASSERT_EQ(answers.size(), paths.size());
    // Each answer is checked against a single call made afterwards. The error is compared only
    // when the attributes are invalid, since only a failed call sets it.
    for (std::size_t i = 0; i < paths.size(); ++i) {
        const std::uint32_t attributes = system->GetAttributes(paths[i]);
        EXPECT_EQ(answers[i].attributes, attributes) << i;
        if (attributes == kInvalidAttributes) {
            EXPECT_EQ(answers[i].error, system->LastError()) << i;
        }
    }
    EXPECT_EQ(answers[1].error, ErrorCode::kFileNotFound);  // missing.txt
    EXPECT_EQ(answers[3].attributes, kAttrDirectory);       // Dir
}

// Expected order: the two dots first, then names sorted without regard to case, so A.txt precedes
// b.txt and c precedes D whatever their kind. entries[3] is b.txt with its 5 bytes, and entries[5]
// is the folder D.
TEST_P(FileSemanticsTest, ListingGivesDotsFirstThenEntriesByNameIgnoringCase) {
    WriteFile(*system, At("b.txt"), "12345");
    WriteFile(*system, At("A.txt"), "");
    ASSERT_TRUE(system->CreateDirectory(At("c")));
    ASSERT_TRUE(system->CreateDirectory(At("D")));
    const auto entries = List(*system, At("*.*"));
    std::vector<std::string> names;
    for (const auto& entry : entries) names.push_back(entry.name);
    EXPECT_EQ(names, (std::vector<std::string>{".", "..", "A.txt", "b.txt", "c", "D"}));
    ASSERT_EQ(entries.size(), 6u);
    EXPECT_EQ(entries[0].attributes & kAttrDirectory, kAttrDirectory);
    EXPECT_EQ(entries[3].sizeBytes, 5u);
    EXPECT_EQ(entries[3].attributes, kAttrArchive);
    EXPECT_EQ(entries[5].attributes, kAttrDirectory);
    EXPECT_EQ(List(*system, At("*")).size(), 6u);
    EXPECT_EQ(List(*system, At("c\\*.*")).size(), 2u) << "an empty folder still lists its dots";
    EXPECT_EQ(List(*system, At("*.none")).size(), 0u) << "nothing matching is an empty listing";
    EXPECT_EQ(system->ListDirectory(At("missing\\*.*")), nullptr);
    EXPECT_EQ(system->LastError(), ErrorCode::kPathNotFound);
    // The first three characters of the folder path, drive letter, colon and backslash, give the
    // pattern for the drive root.
    const auto root = List(*system, temp.Path().substr(0, 3) + "*.*");
    ASSERT_FALSE(root.empty());
    EXPECT_NE(root[0].name, ".") << "a drive root lists no dots";
}

// One refused operation: its label for failure messages, the call, which returns true on success,
// and the error it must leave behind.
struct Refusal {
    const char* what;
    std::function<bool(Os&, const ostest::TempFolder&)> call;
    std::uint32_t error;
};

// Left out because Wine differs from Windows (the fake follows Windows): opening a read-only file for
// writing succeeds for root, and CREATE_ALWAYS overwrites a hidden or system file.
TEST_P(FileSemanticsTest, RefusalsCarryTheWindowsErrorCodes) {
    // Setup: a read-only file whose content must survive, a plain source file, and a folder that
    // is not empty.
    WriteFile(*system, At("ro.txt"), "keep");
    ASSERT_TRUE(system->SetAttributes(At("ro.txt"), kAttrReadOnly));
    WriteFile(*system, At("a.txt"), "a");
    ASSERT_TRUE(system->CreateDirectory(At("Full")));
    WriteFile(*system, At("Full\\x.txt"), "x");
    // Copying onto an existing file with true as the third argument gives kFileExists, while
    // moving onto it gives kAlreadyExists. The same conflict leaves different codes for the two
    // operations.
    const Refusal refusals[] = {
        {"delete read-only", [](Os& s, auto& t) { return s.DeleteFile(t / "ro.txt"); }, ErrorCode::kAccessDenied},
        {"delete missing", [](Os& s, auto& t) { return s.DeleteFile(t / "none.txt"); }, ErrorCode::kFileNotFound},
        {"mkdir without parent", [](Os& s, auto& t) { return s.CreateDirectory(t / "no\\sub"); },
         ErrorCode::kPathNotFound},
        {"mkdir existing", [](Os& s, auto& t) { return s.CreateDirectory(t / "Full"); }, ErrorCode::kAlreadyExists},
        {"rmdir not empty", [](Os& s, auto& t) { return s.RemoveDirectory(t / "Full"); }, ErrorCode::kDirNotEmpty},
        {"copy onto existing", [](Os& s, auto& t) { return s.CopyFile(t / "a.txt", t / "ro.txt", true); },
         ErrorCode::kFileExists},
        {"move onto existing", [](Os& s, auto& t) { return s.MoveFile(t / "a.txt", t / "ro.txt"); },
         ErrorCode::kAlreadyExists},
        {"read missing", [](Os& s, auto& t) { return s.OpenFile(t / "none.txt", FileMode::Read) != nullptr; },
         ErrorCode::kFileNotFound},
        {"update missing", [](Os& s, auto& t) { return s.OpenFile(t / "none.txt", FileMode::ReadWrite) != nullptr; },
         ErrorCode::kFileNotFound},
        {"create without parent",
         [](Os& s, auto& t) { return s.OpenFile(t / "no\\n.txt", FileMode::CreateAlways) != nullptr; },
         ErrorCode::kPathNotFound},
    };
    // LastError is read right after each call, before any other call could change it.
    for (const auto& refusal : refusals) {
        EXPECT_FALSE(refusal.call(*system, temp)) << refusal.what;
        EXPECT_EQ(system->LastError(), refusal.error) << refusal.what;
    }
    // No refusal changed anything: the read-only file keeps its content, and the file in Full is
    // still there with its attributes.
    EXPECT_EQ(ReadFile(*system, At("ro.txt")), "keep");
    EXPECT_EQ(system->GetAttributes(At("Full\\x.txt")), kAttrArchive);
}

TEST_P(FileSemanticsTest, StreamsWriteReadSeekAndAppend) {
    {
        auto file = system->OpenFile(At("s.bin"), FileMode::CreateAlways);
        ASSERT_TRUE(file);
        // Writing past the end after Seek(8) leaves bytes 6 and 7 as zeros and makes the size 9.
        // Reading 16 bytes from 0 then returns those 9 with EndOfFile.
        EXPECT_EQ(file->Write("abcdef", 6), 6u);
        ASSERT_TRUE(file->Seek(2));
        EXPECT_EQ(file->Write("XY", 2), 2u);
        EXPECT_EQ(file->Position(), 4);
        ASSERT_TRUE(file->Seek(8));
        EXPECT_EQ(file->Write("Z", 1), 1u);
        EXPECT_EQ(file->Size(), 9);
        ASSERT_TRUE(file->Seek(0));
        char buffer[16] = {};
        // Fewer bytes than asked for: the end of the file, not an error; then nothing, still the end.
        const ReadResult whole = file->Read(buffer, sizeof buffer);
        EXPECT_EQ(whole.bytes, 9u);
        EXPECT_EQ(whole.status, ReadStatus::EndOfFile);
        EXPECT_EQ(std::string(buffer, 9), std::string("abXYef\0\0Z", 9));
        const ReadResult after = file->Read(buffer, sizeof buffer);
        EXPECT_EQ(after.bytes, 0u);
        EXPECT_EQ(after.status, ReadStatus::EndOfFile);
        EXPECT_TRUE(file->Flush());
        EXPECT_FALSE(file->Seek(-1));
    }
    {
        // In Append mode a write goes to the end whatever the position, as the final content
        // ending in + shows. Reads still follow the seek, so the first byte is still a.
        auto file = system->OpenFile(At("s.bin"), FileMode::Append);
        ASSERT_TRUE(file);
        ASSERT_TRUE(file->Seek(0));
        EXPECT_EQ(file->Write("+", 1), 1u);
        ASSERT_TRUE(file->Seek(0));
        char first = 0;
        const ReadResult one = file->Read(&first, 1);
        EXPECT_EQ(one.bytes, 1u);
        EXPECT_EQ(one.status, ReadStatus::Ok);
        EXPECT_EQ(first, 'a');
    }
    {
        // ReadWrite opens at position 0 without truncating. Q overwrites a, and the size is the 9
        // bytes plus the appended +, so 10.
        auto file = system->OpenFile(At("s.bin"), FileMode::ReadWrite);
        ASSERT_TRUE(file);
        EXPECT_EQ(file->Write("Q", 1), 1u);
        EXPECT_EQ(file->Size(), 10);
    }
    EXPECT_EQ(ReadFile(*system, At("s.bin")), std::string("QbXYef\0\0Z+", 10));
    WriteFile(*system, At("s.bin"), "new");
    EXPECT_EQ(ReadFile(*system, At("s.bin")), "new") << "CreateAlways empties the file";
    auto appended = system->OpenFile(At("fresh.log"), FileMode::Append);
    ASSERT_TRUE(appended) << "Append creates a missing file";
}

// Two readers may share a file. While a reader is open, opening for writing and deleting both fail
// with a sharing violation. While a writer is open, a reader is refused. Once every stream is
// released, the file can be deleted.
TEST_P(FileSemanticsTest, OpenFilesShareReadingOnly) {
    WriteFile(*system, At("f.txt"), "data");
    auto first = system->OpenFile(At("f.txt"), FileMode::Read);
    auto second = system->OpenFile(At("f.txt"), FileMode::Read);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(system->OpenFile(At("f.txt"), FileMode::ReadWrite), nullptr);
    EXPECT_EQ(system->LastError(), ErrorCode::kSharingViolation);
    EXPECT_FALSE(system->DeleteFile(At("f.txt")));
    EXPECT_EQ(system->LastError(), ErrorCode::kSharingViolation);
    first.reset();
    second.reset();
    auto writer = system->OpenFile(At("f.txt"), FileMode::ReadWrite);
    ASSERT_TRUE(writer);
    EXPECT_EQ(system->OpenFile(At("f.txt"), FileMode::Read), nullptr);
    EXPECT_EQ(system->LastError(), ErrorCode::kSharingViolation);
    writer.reset();
    EXPECT_TRUE(system->DeleteFile(At("f.txt")));
}

// A copy keeps the hidden attribute. Moving works both for a file into a subfolder and for a whole
// folder to a new name, carrying its contents. An empty folder can be removed with a trailing
// backslash on its path.
TEST_P(FileSemanticsTest, CopyMoveAndRemove) {
    WriteFile(*system, At("a.txt"), "0123456789");
    ASSERT_TRUE(system->SetAttributes(At("a.txt"), kAttrHidden));
    ASSERT_TRUE(system->CopyFile(At("a.txt"), At("b.txt"), true));
    EXPECT_EQ(ReadFile(*system, At("b.txt")), "0123456789");
    EXPECT_EQ(system->GetAttributes(At("b.txt")) & kAttrHidden, kAttrHidden);
    ASSERT_TRUE(system->CreateDirectory(At("Sub")));
    ASSERT_TRUE(system->MoveFile(At("b.txt"), At("Sub\\c.txt")));
    EXPECT_EQ(system->GetAttributes(At("b.txt")), kInvalidAttributes);
    EXPECT_EQ(ReadFile(*system, At("Sub\\c.txt")), "0123456789");
    ASSERT_TRUE(system->MoveFile(At("Sub"), At("Moved")));
    EXPECT_EQ(ReadFile(*system, At("Moved\\c.txt")), "0123456789");
    ASSERT_TRUE(system->DeleteFile(At("Moved\\c.txt")));
    ASSERT_TRUE(system->RemoveDirectory(At("Moved\\")));
    EXPECT_EQ(system->GetAttributes(At("Moved")), kInvalidAttributes);
}

// Each test runs once against the real system and once against the fake, named Win and Fake in the
// output by the lambda.
INSTANTIATE_TEST_SUITE_P(WinAndFake, FileSemanticsTest, ::testing::ValuesIn(kSubjects),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
