// Native tests of the wide entry points over the fake file system, and of the one entry-point list against zelvar.def.
#define ZV_ENGINE_PROTOTYPES
#include "wipeengine/WipeEngineApi.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/unit/wipeengine/FakeWipeFs.h"

namespace wipe {

// The fake file system that the entry points in these tests work on; fs() below hands out the same
// one.
testing::FakeWipeFs& TheFakeFs();

namespace {

using testing::Bytes;
using testing::N;

// Copies each UTF-16 code unit as it stands, so a character outside the basic plane arrives as its
// two surrogate units.
std::vector<uint16_t> Units(const std::u16string& text) { return std::vector<uint16_t>(text.begin(), text.end()); }

// Queues one wide path on context c and gives back the entry point's status, 0 when it was taken.
int32_t AddW(ZvContext c, const std::u16string& path) {
    const std::vector<uint16_t> units = Units(path);
    return AddDelItemW_(c, units.data(), static_cast<int32_t>(units.size() + 1));
}

// Starts the job and then polls until the engine reports it inactive; every call must return 0,
// and a failed ASSERT ends only this helper, not the test.
void RunToEnd(ZvContext c) {
    ASSERT_EQ(beginne_(c), 0);
    uint8_t active = 1;
    while (active) ASSERT_EQ(istaktiv_(c, &active), 0);
}

// The buffer is filled with 'x' and has 4 spare units, and the result is cut at the first zero
// unit, so a test sees only what the call itself wrote and terminated; capacity goes in as the
// room given and result is the status expected.
std::u16string FailedW(ZvContext c, uint32_t index, int32_t capacity = 400, int32_t result = 0) {
    std::vector<uint16_t> buffer(static_cast<size_t>(capacity) + 4, 'x');
    EXPECT_EQ(nichterfolgreich_StringW(c, index, buffer.data(), &capacity), result);
    return std::u16string(buffer.begin(), buffer.begin() + static_cast<ptrdiff_t>(std::char_traits<char16_t>::length(
                                                               reinterpret_cast<const char16_t*>(buffer.data()))));
}

class EngineApiWide : public ::testing::Test {
protected:
    // The fake file system outlives a single test, so its nodes and log are emptied before each
    // one.
    void SetUp() override {
        fs().nodes.clear();
        fs().log.clear();
    }
    testing::FakeWipeFs& fs() { return TheFakeFs(); }
};

// The names cover Cyrillic, CJK and Polish letters, a character that needs a surrogate pair and a
// trailing dot; the one locked file is the only expected survivor.
TEST_F(EngineApiWide, NamesOutsideTheAnsiCodePageAreDestroyedAndFailuresGivenBackExactly) {
    const std::u16string names[] = {u"C:\\d\\Привет.txt", u"C:\\d\\报告.txt", u"C:\\d\\Łódź.docx",
                                    u"C:\\d\\\U0001F512.txt", u"C:\\d\\trailing."};
    fs().AddFolder("C:\\d");
    for (const std::u16string& name : names) fs().AddFile(N(name), Bytes("geheim"));
    const std::u16string locked = u"C:\\d\\gesperrt\u0416.txt";
    fs().AddFile(N(locked), Bytes("bleibt"));
    fs().nodes[N(locked)].locked = true;
    ZvContext c = 0;
    ASSERT_EQ(build_Ex(&c, ZV_METHOD_RANDOM, 1, ZV_OPT_SCRUB_NAMES), 0);
    for (const std::u16string& name : names) ASSERT_EQ(AddW(c, name), 0);
    ASSERT_EQ(AddW(c, locked), 0);
    RunToEnd(c);
    for (const std::u16string& name : names) EXPECT_FALSE(fs().Exists(N(name))) << N(name);
    uint32_t count = 0;
    EXPECT_EQ(nichterfolgreich_Count(c, &count), 0);
    ASSERT_EQ(count, 1u);
    EXPECT_EQ(FailedW(c, 0), locked);
    EXPECT_EQ(FailedW(c, 0, 6, ZV_ERR_SMALL_BUFFER), locked.substr(0, 5));  // capacity - 1 code units, terminated
    int32_t needed = 0;
    // A null buffer asks only for the room needed: the name's code units plus one for the
    // terminator.
    EXPECT_EQ(nichterfolgreich_StringW(c, 0, nullptr, &needed), 0);
    EXPECT_EQ(needed, static_cast<int32_t>(locked.size() + 1));
    int32_t reason = 0;
    EXPECT_EQ(nichterfolgreich_Grund(c, 0, &reason), 0);
    EXPECT_EQ(reason, ZV_REASON_LOCKED);
    // The narrow twin spells what it can and writes '?' for the rest, never a look-alike.
    char narrow[64];
    // 64 chars, room enough for the whole name.
    int32_t capacity = sizeof narrow;
    EXPECT_EQ(nichterfolgreich_String(c, 0, narrow, &capacity), 0);
    EXPECT_EQ(std::string(narrow), "C:\\d\\gesperrt?.txt");
    uint16_t unit[4];
    capacity = 4;
    // Index 1 is one past the single failure.
    EXPECT_EQ(nichterfolgreich_StringW(c, 1, unit, &capacity), ZV_ERR_PAST_END);
    EXPECT_EQ(destroybuild_(c), 0);
}

TEST_F(EngineApiWide, BadWideArgumentsAreRefusedAndTheNulWinsOverTheLength) {
    ZvContext c = 0;
    ASSERT_EQ(build_Ex(&c, ZV_METHOD_RANDOM, 1, 0), 0);
    const uint16_t empty[] = {0};
    // A null path and a path that is only its terminator are both refused before the context is
    // used.
    EXPECT_EQ(AddDelItemW_(c, nullptr, 5), ZV_ERR_ARGUMENT);
    EXPECT_EQ(AddDelItemW_(c, empty, 1), ZV_ERR_ARGUMENT);
    EXPECT_EQ(loescheordnerW_(empty, 2, 0), ZV_ERR_ARGUMENT);
    EXPECT_EQ(loeschedateiW_(c, nullptr, 3), ZV_ERR_ARGUMENT);
    // A handle no build_Ex gave out is refused as a context error.
    EXPECT_EQ(AddDelItemW_(c + 100, empty, 2), ZV_ERR_CONTEXT);
    int32_t zero = 0;
    uint16_t buffer[2];
    // A capacity of zero cannot even hold the terminator.
    EXPECT_EQ(nichterfolgreich_StringW(c, 0, buffer, &zero), ZV_ERR_ARGUMENT);
    fs().AddFile("C:\\a.txt", Bytes("eins"));
    // Seventeen units: the 8 of "C:\a.txt", a zero, then a second name; the length of 18 reaches
    // past the zero, yet only the first name is queued, since a queued C:\b.txt, which does not
    // exist, would leave a failure to count.
    const std::vector<uint16_t> longer = Units(std::u16string(u"C:\\a.txt\0C:\\b.txt", 17));
    EXPECT_EQ(AddDelItemW_(c, longer.data(), 18), 0);
    RunToEnd(c);
    EXPECT_FALSE(fs().Exists("C:\\a.txt"));
    // Starts at 9, so a call that wrote nothing could not pass as a count of 0.
    uint32_t count = 9;
    EXPECT_EQ(nichterfolgreich_Count(c, &count), 0);
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(destroybuild_(c), 0);
}

TEST_F(EngineApiWide, LoeschedateiWAndLoescheordnerWTakeWideNames) {
    // A no-break space and a letter outside Latin-1 in the folder's own name.
    const std::u16string folder = u"C:\\Ordner\u00A0\u0141";
    fs().AddFolder(N(folder));
    fs().AddFile(N(folder + u"\\\u62A5.txt"), Bytes("x"));
    ZvContext c = 0;
    ASSERT_EQ(build_Ex(&c, ZV_METHOD_RANDOM, 1, 0), 0);
    const std::vector<uint16_t> file = Units(folder + u"\\\u62A5.txt");
    const std::vector<uint16_t> dir = Units(folder);
    // Refused while the file is still in it; the folder goes only after the file is destroyed.
    EXPECT_EQ(loescheordnerW_(dir.data(), static_cast<int32_t>(dir.size() + 1), c), ZV_ERR_NOT_DONE);  // not empty
    EXPECT_EQ(loeschedateiW_(c, file.data(), static_cast<int32_t>(file.size() + 1)), 0);
    EXPECT_EQ(loescheordnerW_(dir.data(), static_cast<int32_t>(dir.size() + 1), c), 0);
    EXPECT_FALSE(fs().Exists(N(folder)));
    EXPECT_EQ(destroybuild_(c), 0);
}

// The list in the header and the library's export file name the same entry points in the same order.
TEST(EngineEntryPoints, TheListAndZelvarDefAgree) {
    std::vector<std::string> listed;
// Stringizes the first argument of each entry in the header's list, in list order.
#define ZV_NAME(name, type, my) listed.push_back(#name);
    ZV_ENGINE_ENTRY_POINTS(ZV_NAME)
#undef ZV_NAME
    std::ifstream def(ZV_SOURCE_DIR "/wipeengine/zelvar.def");
    ASSERT_TRUE(def);
    std::vector<std::string> exported;
    std::string line;
    bool inExports = false;
    while (std::getline(def, line)) {
        // Leading and trailing spaces, tabs and carriage returns are trimmed; blank lines are
        // skipped.
        const size_t start = line.find_first_not_of(" \t\r");
        if (start == std::string::npos) continue;
        const std::string word = line.substr(start, line.find_last_not_of(" \t\r") + 1 - start);
        // Lines before EXPORTS are ignored, and every trimmed line after it counts as one exported
        // name.
        if (word == "EXPORTS") {
            inExports = true;
        } else if (inExports) {
            exported.push_back(word);
        }
    }
    EXPECT_EQ(exported, listed);
}

}  // namespace
}  // namespace wipe
