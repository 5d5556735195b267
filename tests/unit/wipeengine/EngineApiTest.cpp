// Native tests of the exported entry points over the fake file system: contexts, getters at any time, stop, failures,
// folders.
#define ZV_ENGINE_PROTOTYPES
#include "wipeengine/WipeEngineApi.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tests/unit/wipeengine/FakeWipeFs.h"
#include "wipeengine/NameScrubber.h"
#include "wipeengine/ContextRegistry.h"
#include "wipeengine/EndNotice.h"

namespace wipe {

// A function-local static, so every test in the process shares one file system; SetUp empties it
// before each test.
testing::FakeWipeFs& TheFakeFs() {
    static testing::FakeWipeFs fs;
    return fs;
}

// The engine's entry points reach files through this function, so all their work lands in the fake
// file system.
WipeFs& SystemWipeFs() { return TheFakeFs(); }

namespace {

using testing::Bytes;

// Lengths passed to the engine count the terminating NUL. For example, "C:\a.txt" has 8 characters
// and is passed as 9.
int32_t Add(ZvContext c, const std::string& path) {
    return AddDelItem_(c, path.c_str(), static_cast<int32_t>(path.size() + 1));
}

// The buffer is prefilled with 'x' so that a getter that writes nothing shows up. The default
// capacity of 255 stays below the 300 bytes the buffer really has.
std::string Text(int32_t (*getter)(ZvContext, char*, int32_t*), ZvContext c, int32_t capacity = 255) {
    char buffer[300];
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(getter(c, buffer, &capacity), 0);
    return buffer;
}

// Reads every getter; they must all answer without fault at any moment.
void ReadAll(ZvContext c) {
    uint8_t b = 0;
    uint32_t u = 0;
    uint64_t q = 0;
    int32_t flags = 0;
    EXPECT_EQ(istaktiv_(c, &b), 0);
    EXPECT_EQ(beendet_(c, &b), 0);
    EXPECT_EQ(endeerreicht_(c, &b), 0);
    EXPECT_EQ(holeprozentuebrig_(c, &b), 0);
    // Both percentages are checked against the 0 to 100 range on every read.
    EXPECT_LE(b, 100);
    EXPECT_EQ(holetotalprozent_(c, &b), 0);
    EXPECT_LE(b, 100);
    EXPECT_EQ(holeaufendenpass_(c, &u), 0);
    EXPECT_EQ(holedelpasses_(c, &u), 0);
    EXPECT_EQ(holezeituebrig_(c, &u), 0);
    EXPECT_EQ(holestatbereich_(c, &q), 0);
    EXPECT_EQ(holestattips_(c, &q), 0);
    EXPECT_EQ(holestatwiped_(c, &q), 0);
    EXPECT_EQ(nichterfolgreich_(c, &b), 0);
    EXPECT_EQ(nichterfolgreich_Count(c, &u), 0);
    EXPECT_EQ(zeigeflags_(c, &flags), 0);
    (void)Text(holeloeschnachricht_, c);
    (void)Text(holeaktuellendatennachricht_, c);
}

bool Active(ZvContext c) {
    uint8_t active = 0;
    EXPECT_EQ(istaktiv_(c, &active), 0);
    return active != 0;
}

// Holds every write of one path until opened.
struct Gate {
    std::mutex mutex;
    std::condition_variable changed;
    bool open = false;
    bool reached = false;
    void Wait() {
        std::unique_lock lock(mutex);
        reached = true;
        changed.notify_all();
        changed.wait(lock, [&] { return open; });
    }
    void AwaitReached() {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return reached; });
    }
    void Open() {
        std::lock_guard lock(mutex);
        open = true;
        changed.notify_all();
    }
};

class EngineApi : public ::testing::Test {
protected:
    // The file system and its write hook are shared, so both are emptied before Init_ runs.
    void SetUp() override {
        fs().nodes.clear();
        fs().log.clear();
        fs().flushed.clear();
        fs().onWrite = nullptr;
        ASSERT_EQ(Init_(), 0);
    }
    // The hook often captures a Gate that lives on the test's stack, so it must not outlive the
    // test.
    void TearDown() override { fs().onWrite = nullptr; }
    testing::FakeWipeFs& fs() { return TheFakeFs(); }
};

TEST_F(EngineApi, AJobRunsToItsEndWithGettersSafeBeforeDuringAndAfter) {
    fs().AddFile("C:\\a.txt", Bytes("eins"));
    fs().AddFile("C:\\b.txt", Bytes("zwei"));
    ZvContext c = 0;
    // Three passes are asked for, and holedelpasses_ reports the same 3 before any job has run.
    ASSERT_EQ(build_Ex(&c, ZV_METHOD_DOD_E, 3, 0x07), 0);
    ASSERT_NE(c, 0u);
    ReadAll(c);
    uint32_t passes = 0;
    EXPECT_EQ(holedelpasses_(c, &passes), 0);
    EXPECT_EQ(passes, 3u);
    EXPECT_EQ(setdataaction_(c, ZV_ACTION_FILES), 0);
    EXPECT_EQ(ClearDelItemList_(c), 0);
    EXPECT_EQ(Add(c, "C:\\a.txt"), 0);
    EXPECT_EQ(Add(c, "C:\\b.txt"), 0);
    ASSERT_EQ(beginne_(c), 0);
    while (Active(c)) ReadAll(c);
    ReadAll(c);
    uint8_t flag = 0;
    EXPECT_EQ(beendet_(c, &flag), 0);
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(endeerreicht_(c, &flag), 0);
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(nichterfolgreich_(c, &flag), 0);
    EXPECT_EQ(flag, 0);
    EXPECT_FALSE(fs().Exists("C:\\a.txt"));
    EXPECT_FALSE(fs().Exists("C:\\b.txt"));
    EXPECT_EQ(Text(holeloeschnachricht_, c), "Löschvorgang beendet");
    EXPECT_EQ(destroybuild_(c), 0);
    uint8_t active = 7;
    // A destroyed context is unknown to the engine, yet the getter still zeroes its output.
    EXPECT_EQ(istaktiv_(c, &active), ZV_ERR_CONTEXT);
    EXPECT_EQ(active, 0);
}

TEST_F(EngineApi, TextGettersCutToTheCapacitySayItAndTellTheSizeTheyNeed) {
    fs().AddFile("C:\\a.txt", Bytes("x"));
    ZvContext c = 0;
    ASSERT_EQ(build_Ex(&c, ZV_METHOD_RANDOM, 1, 0), 0);
    ASSERT_EQ(Add(c, "C:\\a.txt"), 0);
    ASSERT_EQ(beginne_(c), 0);
    while (Active(c)) {
    }
    struct Case {
        int32_t capacity;
        std::string expected;
        int32_t result;
    };
    // The result is cut to capacity minus one character plus a terminator. Capacity 8 yields the 7
    // characters "C:\a.tx" and ZV_ERR_SMALL_BUFFER; capacity 9 fits all 8 characters and the NUL,
    // so the call succeeds.
    for (const Case& k :
         {Case{1, "", ZV_ERR_SMALL_BUFFER}, Case{2, "C", ZV_ERR_SMALL_BUFFER}, Case{8, "C:\\a.tx", ZV_ERR_SMALL_BUFFER},
          Case{9, "C:\\a.txt", 0}, Case{255, "C:\\a.txt", 0}}) {
        SCOPED_TRACE(k.capacity);
        char buffer[300];
        std::memset(buffer, 'x', sizeof buffer);
        int32_t capacity = k.capacity;
        EXPECT_EQ(holeaktuellendatennachricht_(c, buffer, &capacity), k.result);
        EXPECT_EQ(std::string(buffer), k.expected);
        EXPECT_EQ(capacity, k.capacity);  // kept even when cut: a caller may reuse it for its buffer
        uint16_t wide[300];
        std::fill(std::begin(wide), std::end(wide), uint16_t{'x'});
        // The wide getter gets the same `capacity`, which the narrow call left unchanged, and must
        // cut at the same place.
        EXPECT_EQ(holeaktuellendatennachrichtW_(c, wide, &capacity), k.result);
        EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(wide)),
                  std::u16string(k.expected.begin(), k.expected.end()));
    }
    // A null buffer asks for the size, terminator included.
    int32_t needed = 0;
    EXPECT_EQ(holeaktuellendatennachricht_(c, nullptr, &needed), 0);
    EXPECT_EQ(needed, 9);
    needed = 0;
    EXPECT_EQ(holeaktuellendatennachrichtW_(c, nullptr, &needed), 0);
    EXPECT_EQ(needed, 9);
    needed = 0;
    EXPECT_EQ(holeloeschnachricht_(c, nullptr, &needed), 0);
    EXPECT_EQ(needed, static_cast<int32_t>(std::strlen("Löschvorgang beendet") + 1));
    // A zero or missing capacity is refused even when a buffer is given. An unknown context still
    // sets `needed` to 1, the size of an empty string.
    int32_t zero = 0;
    char buffer[4];
    EXPECT_EQ(holeloeschnachricht_(c, buffer, &zero), ZV_ERR_ARGUMENT);
    EXPECT_EQ(holeloeschnachricht_(c, buffer, nullptr), ZV_ERR_ARGUMENT);
    EXPECT_EQ(holeloeschnachricht_(12345, nullptr, &needed), ZV_ERR_CONTEXT);
    EXPECT_EQ(needed, 1);
    EXPECT_EQ(destroybuild_(c), 0);
}

TEST_F(EngineApi, BadArgumentsAreRefused) {
    ZvContext c = 99;
    // A refused build_Ex zeroes the context it was handed. Method 0, 1000 passes and a null
    // out-pointer are all refused; beginne_ on an empty item list reports ZV_ERR_NOTHING.
    EXPECT_EQ(build_Ex(&c, 0, 0, 0), ZV_ERR_ARGUMENT);
    EXPECT_EQ(c, 0u);
    EXPECT_EQ(build_Ex(&c, ZV_METHOD_RANDOM, 1000, 0), ZV_ERR_ARGUMENT);
    EXPECT_EQ(build_Ex(nullptr, ZV_METHOD_RANDOM, 1, 0), ZV_ERR_ARGUMENT);
    ASSERT_EQ(build_Ex(&c, ZV_METHOD_RANDOM, 1, 0), 0);
    EXPECT_EQ(beginne_(c), ZV_ERR_NOTHING);
    EXPECT_EQ(setdataaction_(c, 7), ZV_ERR_ARGUMENT);
    EXPECT_EQ(AddDelItem_(c, nullptr, 5), ZV_ERR_ARGUMENT);
    EXPECT_EQ(AddDelItem_(c, "", 1), ZV_ERR_ARGUMENT);
    EXPECT_EQ(beginne_(12345), ZV_ERR_CONTEXT);
    EXPECT_EQ(ende_(12345), ZV_ERR_CONTEXT);
    uint32_t value = 5;
    EXPECT_EQ(holeaufendenpass_(12345, &value), ZV_ERR_CONTEXT);
    EXPECT_EQ(value, 0u);
    char text[8];
    EXPECT_EQ(nichterfolgreich_String(c, 0, text, nullptr), ZV_ERR_ARGUMENT);
    int32_t capacity = 8;
    // Reading past the end of the failure list clears the text and reason outputs. A second
    // destroybuild_ on the same context reports ZV_ERR_CONTEXT.
    EXPECT_EQ(nichterfolgreich_String(c, 0, text, &capacity), ZV_ERR_PAST_END);
    EXPECT_STREQ(text, "");
    int32_t reason = 9;
    EXPECT_EQ(nichterfolgreich_Grund(c, 0, &reason), ZV_ERR_PAST_END);
    EXPECT_EQ(reason, 0);
    EXPECT_EQ(nichterfolgreich_Grund(c, 0, nullptr), ZV_ERR_ARGUMENT);
    reason = 9;
    EXPECT_EQ(nichterfolgreich_Grund(12345, 0, &reason), ZV_ERR_CONTEXT);
    EXPECT_EQ(reason, 0);
    EXPECT_EQ(destroybuild_(c), 0);
    EXPECT_EQ(destroybuild_(c), ZV_ERR_CONTEXT);
}

TEST_F(EngineApi, EndeStopsTheJobAndListsTheItemInWorkAsPartialAndThoseAfterItAsNotReached) {
    // Not a whole number of clusters: the first pass also overwrites the tip beyond the end.
    const size_t bigSize = (10u << 20) + 3;
    fs().AddFile("C:\\big.bin", std::vector<uint8_t>(bigSize, 'b'));
    fs().AddFile("C:\\later.txt", Bytes("later"));
    Gate gate;
    int writes = 0;
    int passStarts = 0;
    // Held at the first write of the second pass: the first one has grown the file to its cluster.
    fs().onWrite = [&](const std::string&, uint64_t offset, size_t) {
        ++writes;
        if (offset == 0 && ++passStarts == 2) gate.Wait();
    };
    ZvContext c = 0;
    ASSERT_EQ(build_Ex(&c, ZV_METHOD_GUTMANN, 35, ZV_OPT_CLUSTER_TIPS | ZV_OPT_SCRUB_NAMES), 0);
    ASSERT_EQ(Add(c, "C:\\big.bin"), 0);
    ASSERT_EQ(Add(c, "C:\\later.txt"), 0);
    ASSERT_EQ(beginne_(c), 0);
    // The worker is now blocked inside a write. The job is therefore active, and both a second
    // beginne_ and optionen_ report ZV_ERR_BUSY.
    gate.AwaitReached();
    EXPECT_TRUE(Active(c));
    EXPECT_EQ(beginne_(c), ZV_ERR_BUSY);
    EXPECT_EQ(optionen_(c, 0), ZV_ERR_BUSY);
    EXPECT_EQ(Text(holeaktuellendatennachricht_, c), "C:\\big.bin");
    EXPECT_GT(fs().Data("C:\\big.bin")->size(), bigSize);
    ReadAll(c);
    // The stop request goes in while a write is under way; ende_ then waits for idle.
    const int writesBeforeStop = writes;
    // A 0 ms timeout only files the stop request without waiting. ende_ then waits for the job to
    // go idle, and the unchanged `writes` shows that no write started after the stop.
    Registry().Find(c)->Stop(std::chrono::milliseconds(0));
    gate.Open();
    EXPECT_EQ(ende_(c), 0);
    EXPECT_FALSE(Active(c));
    EXPECT_EQ(writes, writesBeforeStop);
    uint8_t flag = 9;
    EXPECT_EQ(beendet_(c, &flag), 0);
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(endeerreicht_(c, &flag), 0);
    EXPECT_EQ(flag, 1);
    uint32_t count = 0;
    EXPECT_EQ(nichterfolgreich_Count(c, &count), 0);
    // Exactly two entries are listed: the item that was in work as partial, and the untouched item
    // after it as not reached.
    ASSERT_EQ(count, 2u);
    char text[255];
    int32_t capacity = sizeof text;
    int32_t reason = 0;
    EXPECT_EQ(nichterfolgreich_String(c, 0, text, &capacity), 0);
    EXPECT_STREQ(text, "C:\\big.bin");
    EXPECT_EQ(nichterfolgreich_Grund(c, 0, &reason), 0);
    EXPECT_EQ(reason, ZV_REASON_PARTIAL);
    EXPECT_EQ(nichterfolgreich_String(c, 1, text, &capacity), 0);
    EXPECT_STREQ(text, "C:\\later.txt");
    EXPECT_EQ(nichterfolgreich_Grund(c, 1, &reason), 0);
    EXPECT_EQ(reason, ZV_REASON_NOT_REACHED);
    // The one in work: overwritten, at its old length again; the one after it as it was.
    ASSERT_TRUE(fs().Exists("C:\\big.bin"));
    // The file is cut back to its old length. Fewer than 1,000,000 of its roughly ten million
    // bytes may still be 'b', which shows the first pass overwrote it.
    EXPECT_EQ(fs().Data("C:\\big.bin")->size(), bigSize);
    const std::vector<uint8_t>& big = *fs().Data("C:\\big.bin");
    EXPECT_LT(std::count(big.begin(), big.end(), 'b'), 1000000);
    EXPECT_EQ(*fs().Data("C:\\later.txt"), Bytes("later"));
    EXPECT_EQ(Text(holeloeschnachricht_, c), "Löschvorgang abgebrochen");
    EXPECT_EQ(destroybuild_(c), 0);
}

// Four contexts with three 100000-byte files each are all started before any is awaited.
// Afterwards no node may be left in the file system, and destroybuild_ still succeeds after
// Close_.
TEST_F(EngineApi, SeveralContextsWorkAtTheSameTime) {
    std::vector<ZvContext> contexts;
    for (int i = 0; i < 4; ++i) {
        ZvContext c = 0;
        ASSERT_EQ(build_Ex(&c, ZV_METHOD_DOD_ECE, 7, 0x03), 0);
        for (int k = 0; k < 3; ++k) {
            const std::string path = "C:\\f" + std::to_string(i) + "_" + std::to_string(k) + ".bin";
            fs().AddFile(path, std::vector<uint8_t>(100000, 'q'));
            ASSERT_EQ(Add(c, path), 0);
        }
        contexts.push_back(c);
    }
    for (ZvContext c : contexts) ASSERT_EQ(beginne_(c), 0);
    for (ZvContext c : contexts) {
        while (Active(c)) ReadAll(c);
        uint8_t failed = 1;
        EXPECT_EQ(nichterfolgreich_(c, &failed), 0);
        EXPECT_EQ(failed, 0);
    }
    for (const auto& [path, node] : fs().nodes) ADD_FAILURE() << path << " is left";
    EXPECT_EQ(Close_(), 0);
    for (ZvContext c : contexts) EXPECT_EQ(destroybuild_(c), 0);
}

TEST_F(EngineApi, FoldersAreRemovedEmptyOnlyAndScrubbedWithTheLastStartedContextsFlag) {
    struct Case {
        const char* name;
        int32_t options;
        size_t renames;
    };
    // With options 0x07, removing the empty folder performs kScrubRenames renames; with 0x01 it
    // performs none. loescheordner_ takes no context, so the flag comes from the context started
    // last.
    for (const Case& k : {Case{"scrubbing", 0x07, size_t{kScrubRenames}}, Case{"plain", 0x01, 0}}) {
        SCOPED_TRACE(k.name);
        fs().nodes.clear();
        fs().log.clear();
        fs().AddFile("C:\\x.txt", Bytes("x"));
        fs().AddFolder("C:\\empty");
        fs().AddFolder("C:\\full");
        fs().AddFile("C:\\full\\f.txt", Bytes("f"));
        ZvContext c = 0;
        ASSERT_EQ(build_Ex(&c, ZV_METHOD_RANDOM, 1, k.options), 0);
        ASSERT_EQ(Add(c, "C:\\x.txt"), 0);
        ASSERT_EQ(beginne_(c), 0);
        while (Active(c)) {
        }
        // The log is cleared so that only renames made by loescheordner_ are counted.
        fs().log.clear();
        const std::string empty = "C:\\empty\\";
        // A trailing backslash is accepted. The non-empty folder and the drive root are both
        // refused with ZV_ERR_NOT_DONE, and no further rename is logged.
        EXPECT_EQ(loescheordner_(empty.c_str(), static_cast<int32_t>(empty.size() + 1), 0), 0);
        EXPECT_FALSE(fs().Exists("C:\\empty"));
        EXPECT_EQ(fs().CountLog("rename "), k.renames);
        EXPECT_EQ(loescheordner_("C:\\full", 8, 0), ZV_ERR_NOT_DONE);
        EXPECT_TRUE(fs().Exists("C:\\full\\f.txt"));
        EXPECT_EQ(fs().CountLog("rename "), k.renames);
        EXPECT_EQ(loescheordner_("C:\\", 4, 0), ZV_ERR_NOT_DONE);
        EXPECT_EQ(destroybuild_(c), 0);
    }
}

// The file is gone as soon as the call returns, with no polling needed. Shredding it a second time
// reports ZV_ERR_NOT_DONE.
TEST_F(EngineApi, LoeschedateiShredsOneFileOnTheCallersThread) {
    fs().AddFile("C:\\log.txt", Bytes("Protokoll"));
    ZvContext c = 0;
    ASSERT_EQ(build_Ex(&c, ZV_METHOD_RANDOM, 1, 0), 0);
    EXPECT_EQ(loeschedatei_(c, "C:\\log.txt", 11), 0);
    EXPECT_FALSE(fs().Exists("C:\\log.txt"));
    EXPECT_EQ(loeschedatei_(c, "C:\\log.txt", 11), ZV_ERR_NOT_DONE);
    EXPECT_EQ(destroybuild_(c), 0);
}

// The posts of meldeende_, as the hook sees them (from the worker or the caller's thread).
struct PostedEnd {
    uintptr_t window;
    uint32_t message;
    uintptr_t context;
};
struct EndPosts {
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<PostedEnd> posts;
    // Hook is a plain function pointer with no captures, so the posts are recorded in a
    // process-wide instance.
    static EndPosts& Get() {
        static EndPosts recorder;
        return recorder;
    }
    static void Hook(uintptr_t window, uint32_t message, uintptr_t context) {
        EndPosts& r = Get();
        std::lock_guard lock(r.mutex);
        r.posts.push_back({window, message, context});
        r.changed.notify_all();
    }
    void Clear() {
        std::lock_guard lock(mutex);
        posts.clear();
    }
    void AwaitCount(size_t count) {
        std::unique_lock lock(mutex);
        // The wait is capped at 10 seconds so that a missing post fails the size checks instead of
        // hanging the test.
        changed.wait_for(lock, std::chrono::seconds(10), [&] { return posts.size() >= count; });
    }
    std::vector<PostedEnd> Taken() {
        std::lock_guard lock(mutex);
        return posts;
    }
};

class EngineEndPosts : public EngineApi {
protected:
    void SetUp() override {
        EngineApi::SetUp();
        EndPosts::Get().Clear();
        SetJobEndHook(&EndPosts::Hook);
    }
    // The hook is removed before the base teardown, so later tests record no posts.
    void TearDown() override {
        SetJobEndHook(nullptr);
        EngineApi::TearDown();
    }
    // Destroys the context (which joins its worker: every post it makes is made) and gives the posts.
    std::vector<PostedEnd> PostsAfterDestroying(ZvContext c) {
        EXPECT_EQ(destroybuild_(c), 0);
        return EndPosts::Get().Taken();
    }
};

constexpr uintptr_t kWindow = 0x1234;
constexpr uint32_t kMessage = 0x8020;

TEST_F(EngineEndPosts, TheEndOfEveryKindOfJobIsPostedExactlyOnce) {
    enum class Ending { Finished, Failed, Stopped, RegisteredAfterTheEnd };
    for (const Ending ending : {Ending::Finished, Ending::Failed, Ending::Stopped, Ending::RegisteredAfterTheEnd}) {
        SCOPED_TRACE(static_cast<int>(ending));
        EndPosts::Get().Clear();
        fs().AddFile("C:\\a.txt", Bytes("eins"));
        Gate gate;
        // Held in its first write, so that the registration comes before the end.
        if (ending != Ending::RegisteredAfterTheEnd) {
            fs().onWrite = [&](const std::string&, uint64_t, size_t) { gate.Wait(); };
        }
        ZvContext c = 0;
        ASSERT_EQ(build_Ex(&c, ZV_METHOD_RANDOM, 1, 0), 0);
        ASSERT_EQ(Add(c, "C:\\a.txt"), 0);
        if (ending == Ending::Failed) {
            // A missing item is what makes the job fail.
            ASSERT_EQ(Add(c, "C:\\missing.txt"), 0);
        }
        ASSERT_EQ(beginne_(c), 0);
        if (ending == Ending::RegisteredAfterTheEnd) {
            while (Active(c)) std::this_thread::yield();
            EXPECT_TRUE(EndPosts::Get().Taken().empty());
            ASSERT_EQ(meldeende_(c, kWindow, kMessage), 0);
            // Posted by the call itself: nothing is left to wait for.
            EXPECT_EQ(EndPosts::Get().Taken().size(), 1u);
        } else {
            gate.AwaitReached();
            ASSERT_EQ(meldeende_(c, kWindow, kMessage), 0);
            // The registration was made mid-job, so nothing is posted until the job actually ends.
            EXPECT_TRUE(EndPosts::Get().Taken().empty());
            if (ending == Ending::Stopped) Registry().Find(c)->Stop(std::chrono::milliseconds(0));
            gate.Open();
            if (ending == Ending::Stopped) {
                EXPECT_EQ(ende_(c), 0);
            }
            EndPosts::Get().AwaitCount(1);
            // The post comes after idle: whoever it wakes finds the job over.
            EXPECT_FALSE(Active(c));
        }
        uint8_t failed = 0;
        EXPECT_EQ(nichterfolgreich_(c, &failed), 0);
        // The failed flag is not asserted for a stopped job.
        if (ending != Ending::Stopped) {
            EXPECT_EQ(failed != 0, ending == Ending::Failed);
        }
        // The hook is cleared before `gate` goes out of scope.
        fs().onWrite = nullptr;
        const std::vector<PostedEnd> posts = PostsAfterDestroying(c);
        // destroybuild_ joins the worker, so a count of exactly one rules out a late second post.
        ASSERT_EQ(posts.size(), 1u);
        EXPECT_EQ(posts[0].window, kWindow);
        EXPECT_EQ(posts[0].message, kMessage);
        EXPECT_EQ(posts[0].context, c);
    }
}

// Registering just after beginne_ races the end of a short job: either the worker or the registration
// posts it, never both, never neither.
TEST_F(EngineEndPosts, ARegistrationRacingTheEndPostsItOnce) {
    // Fifty rounds give the race between the worker's end and the registration many chances to
    // show a double or a lost post.
    for (int round = 0; round < 50; ++round) {
        EndPosts::Get().Clear();
        fs().AddFile("C:\\r.txt", Bytes("x"));
        ZvContext c = 0;
        ASSERT_EQ(build_Ex(&c, ZV_METHOD_RANDOM, 1, 0), 0);
        ASSERT_EQ(Add(c, "C:\\r.txt"), 0);
        ASSERT_EQ(beginne_(c), 0);
        ASSERT_EQ(meldeende_(c, kWindow, kMessage), 0);
        EndPosts::Get().AwaitCount(1);
        ASSERT_EQ(PostsAfterDestroying(c).size(), 1u) << "round " << round;
    }
}

TEST_F(EngineEndPosts, TheRegistrationServesLaterJobsUntilWithdrawn) {
    ZvContext c = 0;
    ASSERT_EQ(build_Ex(&c, ZV_METHOD_RANDOM, 1, 0), 0);
    // Before any job: nothing has ended, nothing is posted.
    ASSERT_EQ(meldeende_(c, kWindow, kMessage), 0);
    EXPECT_TRUE(EndPosts::Get().Taken().empty());
    for (int job = 1; job <= 2; ++job) {
        fs().AddFile("C:\\j.txt", Bytes("x"));
        ASSERT_EQ(ClearDelItemList_(c), 0);
        ASSERT_EQ(Add(c, "C:\\j.txt"), 0);
        ASSERT_EQ(beginne_(c), 0);
        // The counts are cumulative: job 1 waits for one post, job 2 for two.
        EndPosts::Get().AwaitCount(static_cast<size_t>(job));
    }
    EXPECT_EQ(EndPosts::Get().Taken().size(), 2u);
    // Withdrawn: the third job ends unposted.
    ASSERT_EQ(meldeende_(c, 0, kMessage), 0);
    fs().AddFile("C:\\j.txt", Bytes("x"));
    ASSERT_EQ(ClearDelItemList_(c), 0);
    ASSERT_EQ(Add(c, "C:\\j.txt"), 0);
    ASSERT_EQ(beginne_(c), 0);
    // The third job is not awaited, but destroying the context joins its worker, so a total of 2
    // shows that the third job ended without a post.
    EXPECT_EQ(PostsAfterDestroying(c).size(), 2u);
    // The destroyed context is unknown, so registering on it is refused.
    EXPECT_EQ(meldeende_(c, kWindow, kMessage), ZV_ERR_CONTEXT);
}

}  // namespace
}  // namespace wipe
