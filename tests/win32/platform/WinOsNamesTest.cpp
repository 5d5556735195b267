// WinOs with real files under names no code page spells, look-alike separators and paths past MAX_PATH:
// every name is listed, stat'ed, read, written, moved and deleted as itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <set>

#include "platform/os/SystemOs.h"
#include "platform/os/ErrorCode.h"
#include "platform/os/win32/WinHandles.h"
#include "platform/os/win32/WinText.h"
#include "tests/win32/platform/TempFolder.h"

namespace {

using namespace os;

// The u8 literal's bytes are already UTF-8; only the pointer type changes.
std::string U8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

// Pairs a name as passed to Os with the UTF-16 form the wide listing must show. The comparison
// uses no conversion by the code under test.
struct Name {
    const char8_t* utf8;
    const char16_t* utf16;  // the same name as the system must hold it
};

// Every name carries characters that one single-byte code page can't hold. One is a surrogate pair
// in UTF-16, and one holds a character that looks like a backslash.
const Name kNames[] = {
    {u8"Привет.txt", u"Привет.txt"}, {u8"报告.txt", u"报告.txt"},     {u8"Łódź.docx", u"Łódź.docx"},
    {u8"Dvořák", u"Dvořák"},         {u8"😀 Foto.jpg", u"😀 Foto.jpg"}, {u8"..＼keep", u"..＼keep"},
    {u8"Müll äöüß", u"Müll äöüß"},
};

// The names in a folder, read with the wide API straight from the system (no conversion of ours).
std::set<std::u16string> HostNames(const std::string& folder) {
    std::set<std::u16string> names;
    WIN32_FIND_DATAW entry{};
    const win::FindHandle find(FindFirstFileW((win::WidePath(folder) + L"\\*").c_str(), &entry));
    // A folder that can't be opened gives an empty set, so a missing folder compares as having no
    // names.
    if (!find.Valid()) return names;
    do {
        const std::u16string name(reinterpret_cast<const char16_t*>(entry.cFileName));
        if (name != u"." && name != u"..") names.insert(name);
    } while (FindNextFileW(find.Get(), &entry));
    return names;
}

std::vector<std::string> Listed(Os& system, const std::string& folder) {
    std::vector<std::string> names;
    // The "\\*" pattern asks for every entry. A failed listing both records a test failure and
    // returns no names.
    auto listing = system.ListDirectory(folder + "\\*");
    EXPECT_TRUE(listing) << folder;
    if (!listing) return names;
    FindData entry;
    while (listing->Next(entry)) {
        if (entry.name != "." && entry.name != "..") names.push_back(entry.name);
    }
    // Sorting makes the result comparable with a sorted expectation, whatever order the system
    // lists in.
    std::sort(names.begin(), names.end());
    return names;
}

void Write(Os& system, const std::string& path, const std::string& content) {
    auto file = system.OpenFile(path, FileMode::CreateAlways);
    // The system's last error is added to the failure message to tell which step failed for which
    // name.
    ASSERT_TRUE(file) << path << " error " << system.LastError();
    ASSERT_EQ(file->Write(content.data(), content.size()), content.size());
}

std::string Read(Os& system, const std::string& path) {
    auto file = system.OpenFile(path, FileMode::Read);
    if (!file) return "<cannot open>";
    // The buffer is sized from the file size and then cut to the bytes actually read. The "<cannot
    // open>" marker tells a missing file apart from an empty one.
    std::string content(static_cast<std::size_t>(file->Size()), '\0');
    content.resize(file->Read(content.data(), content.size()).bytes);
    return content;
}

// Members are destroyed in reverse order, so the Os goes before the temp folder and its tree are
// removed.
class WinOsNamesTest : public ::testing::Test {
protected:
    ostest::TempFolder temp;
    std::unique_ptr<Os> system = CreateSystemOs();
};

// One file through its whole life: written, listed, stat'ed, read, moved and deleted under its own name.
void FileLifeCycle(Os& system, const std::string& folder, const std::string& name) {
    const std::string path = folder + "\\" + name;
    Write(system, path, "content of " + name);
    const std::vector<std::string> listed = Listed(system, folder);
    // The name must come back from the listing byte for byte in UTF-8.
    EXPECT_NE(std::find(listed.begin(), listed.end(), name), listed.end()) << name;
    EXPECT_EQ(system.GetAttributes(path) & kAttrDirectory, 0u) << name;
    EXPECT_EQ(Read(system, path), "content of " + name);
    // The target keeps the special name as its suffix, so the move converts an unusual name on
    // both sides.
    const std::string moved = folder + "\\moved " + name;
    ASSERT_TRUE(system.MoveFile(path, moved)) << name << " error " << system.LastError();
    // After the move the old name must be gone: GetAttributes reports kInvalidAttributes for a
    // missing path.
    EXPECT_EQ(system.GetAttributes(path), kInvalidAttributes) << name;
    EXPECT_EQ(Read(system, moved), "content of " + name);
    ASSERT_TRUE(system.DeleteFile(moved)) << name << " error " << system.LastError();
    EXPECT_EQ(system.GetAttributes(moved), kInvalidAttributes) << name;
}

TEST_F(WinOsNamesTest, EveryNameIsHeldByTheSystemAsItselfAndListedBack) {
    const std::string folder = temp / U8(u8"Ordner Łódź 报告");
    ASSERT_TRUE(system->CreateDirectory(folder));
    std::set<std::u16string> expected;
    std::vector<std::string> expectedUtf8;
    for (const Name& name : kNames) {
        // Each file's content is its own name, so a mix-up between two files would show in what is
        // read back.
        Write(*system, folder + "\\" + U8(name.utf8), U8(name.utf8));
        expected.insert(name.utf16);
        expectedUtf8.push_back(U8(name.utf8));
    }
    // The names are compared with what the system holds in UTF-16. A conversion that is wrong the
    // same way in both directions would still be caught here, though the UTF-8 listing might
    // round-trip.
    EXPECT_TRUE(HostNames(folder) == expected) << "the system holds other names than the ones given";
    std::sort(expectedUtf8.begin(), expectedUtf8.end());
    EXPECT_EQ(Listed(*system, folder), expectedUtf8);
    for (const Name& name : kNames) {
        SCOPED_TRACE(U8(name.utf8));
        // The file is deleted first so FileLifeCycle creates it anew; its last step deletes the
        // moved copy, which leaves nothing behind.
        ASSERT_TRUE(system->DeleteFile(folder + "\\" + U8(name.utf8)));
        FileLifeCycle(*system, folder, U8(name.utf8));
    }
    // Every file ended deleted in FileLifeCycle, so the folder must be empty, and RemoveDirectory
    // only succeeds on an empty folder.
    EXPECT_TRUE(HostNames(folder).empty());
    EXPECT_TRUE(system->RemoveDirectory(folder));
}

TEST_F(WinOsNamesTest, PathsPastMaxPathWorkThroughEveryFileCall) {
    std::string folder = temp.Path();
    // The size counts UTF-8 bytes; each level adds 39, the Cyrillic letters taking two bytes each.
    // For a 40-byte temp path the loop stops after seven levels at 313 bytes. Each level is
    // created at once because the next needs its parent.
    for (int level = 0; folder.size() < 300; ++level) {
        folder += U8(u8"\\Verzeichnis-Привет-") + std::to_string(level) + std::string(12, 'x');
        ASSERT_TRUE(system->CreateDirectory(folder)) << folder.size() << " error " << system->LastError();
        EXPECT_EQ(system->GetAttributes(folder), kAttrDirectory);
    }
    ASSERT_GT(folder.size(), 300u);
    FileLifeCycle(*system, folder, U8(u8"报告.txt"));
    const std::string copy = folder + "\\copy.bin";
    Write(*system, folder + "\\original.bin", "bytes");
    ASSERT_TRUE(system->CopyFile(folder + "\\original.bin", copy, true));
    ASSERT_TRUE(system->SetAttributes(copy, kAttrReadOnly));
    EXPECT_EQ(system->GetAttributes(copy) & kAttrReadOnly, kAttrReadOnly);
    // The read-only attribute must make DeleteFile fail; only after it is reset to normal does the
    // deletion succeed.
    EXPECT_FALSE(system->DeleteFile(copy)) << "read-only files stay";
    ASSERT_TRUE(system->SetAttributes(copy, kAttrNormal));
    ASSERT_TRUE(system->DeleteFile(copy));
    ASSERT_TRUE(system->DeleteFile(folder + "\\original.bin"));
    // Both files are gone by now, so the deepest folder is empty and can be removed.
    EXPECT_TRUE(system->RemoveDirectory(folder));
    EXPECT_EQ(system->GetAttributes(folder), kInvalidAttributes);
}

TEST_F(WinOsNamesTest, LookAlikeSeparatorIsListedAsItselfAndLeadsNowhereElse) {
    const std::string lookAlike = U8(u8"..＼keep");
    ASSERT_TRUE(system->CreateDirectory(temp / "target"));
    ASSERT_TRUE(system->CreateDirectory(temp / "keep"));
    Write(*system, temp / "keep\\precious.txt", "must survive");
    // If the look-alike were turned into a real backslash, "target\\..\\keep" would lead to the
    // sibling "keep" folder.
    ASSERT_TRUE(system->CreateDirectory(temp / "target\\" + lookAlike));
    // The file has the same name as the one in "keep", so a removal that went the wrong way would
    // hit the file that must survive.
    Write(*system, temp / "target\\" + lookAlike + "\\precious.txt", "inside the target");

    const std::vector<std::string> listed = Listed(*system, temp / "target");
    // Exactly one entry: the look-alike name was not split into path parts.
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0], lookAlike);
    const std::set<std::u16string> held{u"..＼keep"};
    EXPECT_TRUE(HostNames(temp / "target") == held);
    // Removing what the listing named removes only what lies inside the target.
    const std::string inner = temp / "target\\" + listed[0];
    // The name as listed is used for the removal, the way a caller would use it.
    ASSERT_TRUE(system->DeleteFile(inner + "\\precious.txt"));
    ASSERT_TRUE(system->RemoveDirectory(inner));
    EXPECT_EQ(Read(*system, temp / "keep\\precious.txt"), "must survive");
    EXPECT_EQ(system->GetAttributes(temp / "keep"), kAttrDirectory);
}

TEST_F(WinOsNamesTest, NamesAreExactAndPathsAreNormalisedBeforeThePrefix) {
    // "." and ".." and '/' still work as the user means them, though the prefix switches the system's
    // own handling off.
    ASSERT_TRUE(system->CreateDirectory(temp / "sub"));
    // "sub/../sub/./a.txt" must resolve to "sub\\a.txt" before the prefix is added, because the
    // prefix stops the system from doing it.
    Write(*system, temp / "sub/../sub/./a.txt", "a");
    EXPECT_EQ(Read(*system, temp / "sub\\a.txt"), "a");
    // "sub/." must list the contents of "sub" itself.
    EXPECT_EQ(Listed(*system, temp / "sub/."), std::vector<std::string>{"a.txt"});
    // Trailing dots and blanks are part of a name (the system's own stripping is off): two files each.
    Write(*system, temp / "Punkt.", "dot");
    Write(*system, temp / "Punkt", "plain");
    Write(*system, temp / "Blank ", "blank");
    EXPECT_EQ(Read(*system, temp / "Punkt."), "dot");
    EXPECT_EQ(Read(*system, temp / "Punkt"), "plain");
    // "Blank" without its trailing blank was never created, so it can't be opened.
    EXPECT_EQ(Read(*system, temp / "Blank"), "<cannot open>");
    ASSERT_TRUE(system->DeleteFile(temp / "Punkt."));
    // Deleting "Punkt." must leave "Punkt" alone.
    EXPECT_EQ(Read(*system, temp / "Punkt"), "plain");
    EXPECT_TRUE(system->DeleteFile(temp / "Blank "));
    // A NUL would cut the path short and act on "sub\a.txt": refused.
    const std::string withNul = temp / std::string("sub\\a.txt\0.bak", 14);
    // A path with an embedded NUL is refused with kInvalidName instead of being cut short at the
    // NUL.
    EXPECT_FALSE(system->DeleteFile(withNul));
    EXPECT_EQ(system->LastError(), ErrorCode::kInvalidName);
    // CreateAlways is refused too; otherwise it would replace "sub\\a.txt", which the next line
    // checks is unchanged.
    EXPECT_FALSE(system->OpenFile(withNul, FileMode::CreateAlways));
    EXPECT_EQ(Read(*system, temp / "sub\\a.txt"), "a");
}

TEST_F(WinOsNamesTest, ClipboardCarriesCyrillicTextBothWays) {
    // The text mixes scripts and CRLF line ends, which must both survive the round trip.
    const std::string text = U8(u8"C:\\Привет\\报告.txt\r\nC:\\Łódź\r\n");
    ASSERT_TRUE(system->ClipboardSetText(text));
    EXPECT_EQ(system->ClipboardText(), text);
    {
        // Other programs read the Unicode form as set.
        const win::ClipboardSession clipboard(nullptr);
        ASSERT_TRUE(clipboard.IsOpen());
        // CF_UNICODETEXT data is NUL-terminated UTF-16; the view gives access to it while the
        // session is open.
        const win::GlobalView view(GetClipboardData(CF_UNICODETEXT));
        ASSERT_NE(view.Data(), nullptr);
        const std::u16string expected = u"C:\\Привет\\报告.txt\r\nC:\\Łódź\r\n";
        EXPECT_TRUE(std::u16string(static_cast<const char16_t*>(view.Data())) == expected);
    }
    // Text put there in the ANSI form only comes back as UTF-8.
    {
        win::GlobalMemory memory(GlobalAlloc(GMEM_MOVEABLE, 6));
        ASSERT_TRUE(memory.Valid());
        {
            // The view is closed in its own scope, before the memory is handed to the clipboard.
            const win::GlobalView view(memory.Get());
            std::memcpy(view.Data(), "M\xFCll\x80", 6);
        }
        // A message-only window serves as the clipboard owner, so SetClipboardData after
        // EmptyClipboard has a window that owns the clipboard.
        const win::WindowHandle owner(
            CreateWindowExA(0, "STATIC", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, GetModuleHandleA(nullptr), nullptr));
        const win::ClipboardSession clipboard(owner.Get());
        ASSERT_TRUE(clipboard.IsOpen());
        ASSERT_TRUE(EmptyClipboard());
        ASSERT_NE(SetClipboardData(CF_TEXT, memory.Get()), nullptr);
        // Once SetClipboardData succeeds the system owns the memory, so Release keeps GlobalMemory
        // from freeing it.
        memory.Release();
    }
    const std::string ansi = U8(u8"Müll€");
    // Only CF_TEXT was put there, so ClipboardText must convert the ANSI bytes to UTF-8 itself.
    EXPECT_EQ(system->ClipboardText(), ansi);
    // Leaves the clipboard empty so the test's data doesn't stay behind.
    system->ClipboardEmpty();
}

}  // namespace
