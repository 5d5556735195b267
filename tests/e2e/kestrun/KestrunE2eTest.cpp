// The real Kestrun.exe under Wine: an update of three files into a temporary installation folder.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/e2e/kestrun/E2eSupport.h"

namespace kestrun::e2e {
namespace {

using namespace std::chrono_literals;

constexpr auto kLimit = 30s;  // generous: only a hang ever gets near it
constexpr const char* kQuestion =
    "Einige der zu aktualisierenden Dateien sind geöffnet und werden erst beim nächsten Systemstart "
    "aktualisiert\n\nSystem jetzt neu starten?";

const std::vector<std::string> kUpdateFiles = {"OrvantaCore.dll", "Liesmich.txt", R"(Daten\Sprache.dat)"};
constexpr const char* kInUse = "OrvantaCore.dll";

// The run's work folder (the test prefix's drive W:) when the runner names one.
std::string WorkFolder() {
    const char* work = std::getenv("ZELVAR_E2E_WORK");
    return work != nullptr && *work == '/' ? std::string(work) + "/kestrun" : std::string(KESTRUN_E2E_WORK_DIR);
}

std::string OldContent(const std::string& name) { return "alt: " + name; }
std::string NewContent(const std::string& name) { return "neu: " + name; }

class KestrunUpdate : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        const std::string unixRoot = WorkFolder() + "/" + name;
        root_ = WindowsPathOf(unixRoot);
        RemovePendingRenamesUnder(root_);  // left over by an interrupted earlier run
        RemoveTree(root_);
        install_ = root_ + R"(\Programm)";
        stage_ = root_ + R"(\Neu)";
        source_ = stage_ + R"(\upd)";
        CreateFolders(install_ + R"(\Daten)");
        CreateFolders(source_ + R"(\Daten)");
        for (const std::string& file : kUpdateFiles) {
            WriteFileText(install_ + "\\" + file, OldContent(file));
            WriteFileText(source_ + "\\" + file, NewContent(file));
        }
        // Named on the command line but never to be installed: a skip word, a name leaving the
        // folders, a last name without its closing ";".
        WriteFileText(source_ + R"(\Setup.exe)", "setup");
        WriteFileText(stage_ + R"(\Entkommen.txt)", "escaped");
        WriteFileText(source_ + R"(\Nachzuegler.dll)", "late");
        CopyFileOver(WindowsPathOf(ORVANTA_STANDIN_EXE), install_ + R"(\Orvanta.exe)");
        // Kestrun inherits this; Wine keeps its recycle bin there, and uses it only if it exists.
        CreateFolders(root_ + R"(\xdg\Trash\files)");
        CreateFolders(root_ + R"(\xdg\Trash\info)");
        SetEnvironmentVariableA("XDG_DATA_HOME", (unixRoot + "/xdg").c_str());
    }

    void TearDown() override {
        lock_.Reset();
        RemovePendingRenamesUnder(root_);
        if (!HasFailure()) {
            RemoveTree(root_);
        }
    }

    std::optional<ChildProcess> StartKestrun(const std::string& sourceField, HANDLE token = nullptr) {
        const std::string commandLine = "\"" + WindowsPathOf(KESTRUN_EXE) + "\" " + sourceField + ";" + install_ +
                                        ";OrvantaCore.dll;Liesmich.txt;Daten\\Sprache.dat;Setup.exe;"
                                        "..\\Entkommen.txt;Nachzuegler.dll";
        return ChildProcess::Start(commandLine, token);
    }

    HWND WaitForQuestion(const ChildProcess& kestrun) {
        HWND box = nullptr;
        static_cast<void>(WaitUntil(
            [&] {
                box = FindMessageBoxOf(kestrun.Id());
                return box != nullptr || kestrun.HasExited();
            },
            kLimit));
        return box;
    }

    void ExpectTheRestartQuestion(HWND box) {
        EXPECT_EQ(WindowTextOf(box), L"Orvanta");
        EXPECT_EQ(WindowTextOf(GetDlgItem(box, 0xFFFF)), FromWindows1252(kQuestion));
        EXPECT_TRUE(IsWindowVisible(GetDlgItem(box, IDYES)));
        EXPECT_TRUE(IsWindowVisible(GetDlgItem(box, IDNO)));
        const HWND cancel = GetDlgItem(box, IDCANCEL);
        EXPECT_TRUE(cancel == nullptr || !IsWindowVisible(cancel));
        EXPECT_NE(GetWindowLongW(box, GWL_EXSTYLE) & WS_EX_TOPMOST, 0) << "not system-modal";
    }

    // What must hold when the question shows: every file was tried, the one in use is scheduled.
    void ExpectStateAtTheQuestion() {
        for (const std::string& file : kUpdateFiles) {
            if (file != kInUse) {
                EXPECT_EQ(ReadFileText(install_ + "\\" + file), NewContent(file)) << file;
            }
        }
        const std::vector<PendingRename> pending = PendingRenamesUnder(root_);
        ASSERT_EQ(pending.size(), 1u);
        EXPECT_EQ(pending[0].source, ComparablePath(source_ + "\\" + kInUse));
        EXPECT_EQ(pending[0].destination, ComparablePath(install_ + "\\" + kInUse));
        EXPECT_TRUE(pending[0].replacesExisting);
    }

    void ExpectOnlyTheNamedFilesInstalled() {
        EXPECT_FALSE(PathExists(install_ + R"(\Setup.exe)"));
        EXPECT_FALSE(PathExists(install_ + R"(\Nachzuegler.dll)"));
        EXPECT_FALSE(PathExists(root_ + R"(\Entkommen.txt)"));
    }

    void ExpectOrvantaStartedWithoutArguments() {
        const std::string marker = install_ + R"(\orvanta-started.txt)";
        ASSERT_TRUE(WaitUntil([&] { return PathExists(marker); }, kLimit)) << "Orvanta.exe was not started";
        EXPECT_EQ(ReadFileText(marker), "");
    }

    // The run with the file in use, up to the answer; returns Kestrun's exit code.
    std::optional<DWORD> RunWithFileInUse(int answer, HANDLE token = nullptr) {
        lock_ = LockFile(install_ + "\\" + kInUse);
        EXPECT_TRUE(lock_.Valid());
        std::optional<ChildProcess> kestrun = StartKestrun(source_ + "\\", token);
        EXPECT_TRUE(kestrun.has_value());
        if (!kestrun) {
            return std::nullopt;
        }
        const HWND box = WaitForQuestion(*kestrun);
        EXPECT_NE(box, nullptr) << "no restart question";
        if (box == nullptr) {
            return std::nullopt;
        }
        ExpectTheRestartQuestion(box);
        ExpectStateAtTheQuestion();
        if (token != nullptr && TokenOfHoldsShutdownPrivilege(kestrun->Handle())) {
            ADD_FAILURE() << "Kestrun could restart Wine; answering No instead";
            answer = IDNO;
        }
        PressButton(box, answer);
        return kestrun->WaitForExit(kLimit);
    }

    // The source stays (the scheduled move needs it), the file in use is untouched until a restart.
    void ExpectDeferredOutcome() {
        lock_.Reset();
        EXPECT_EQ(ReadFileText(install_ + "\\" + kInUse), OldContent(kInUse));
        for (const std::string& file : kUpdateFiles) {
            EXPECT_EQ(ReadFileText(source_ + "\\" + file), NewContent(file)) << file;
        }
        ExpectOnlyTheNamedFilesInstalled();
        ExpectOrvantaStartedWithoutArguments();
    }

    static bool TokenOfHoldsShutdownPrivilege(HANDLE process) {
        HANDLE token = nullptr;
        if (!OpenProcessToken(process, TOKEN_QUERY, &token)) {
            return true;
        }
        const OwnedHandle owned(token);
        return TokenHoldsShutdownPrivilege(owned.Get());
    }

    std::string root_;
    std::string install_;
    std::string stage_;
    std::string source_;
    OwnedHandle lock_;
};

TEST_F(KestrunUpdate, EveryFileReplacedWithoutQuestionThenNewFilesRecycledAndOrvantaStarted) {
    std::optional<ChildProcess> kestrun = StartKestrun(source_);  // no trailing "\": its parent goes
    ASSERT_TRUE(kestrun.has_value());
    const HWND box = WaitForQuestion(*kestrun);
    if (box != nullptr) {
        PressButton(box, IDNO);
        FAIL() << "asked although every copy succeeded";
    }
    EXPECT_EQ(kestrun->WaitForExit(kLimit), 0u);

    for (const std::string& file : kUpdateFiles) {
        EXPECT_EQ(ReadFileText(install_ + "\\" + file), NewContent(file)) << file;
    }
    ExpectOnlyTheNamedFilesInstalled();
    EXPECT_TRUE(PendingRenamesUnder(root_).empty());
    EXPECT_FALSE(PathExists(stage_));
    const std::string trash = root_ + R"(\xdg\Trash)";
    EXPECT_EQ(ReadFileText(trash + R"(\files\Neu\upd\Liesmich.txt)"), NewContent("Liesmich.txt"))
        << "the new files did not go to the recycle bin";
    EXPECT_TRUE(PathExists(trash + R"(\info\Neu.trashinfo)"));
    ExpectOrvantaStartedWithoutArguments();
}

// The update folder inside the installation, named without a trailing "\": the removal target is the
// installation itself. It must stay where it is, with the update installed and Orvanta started,
// and the exit code must say that something was refused.
TEST_F(KestrunUpdate, RemovalTargetThatIsTheInstallationIsRefused) {
    const std::string inside = install_ + R"(\update)";
    CreateFolders(inside + R"(\Daten)");
    for (const std::string& file : kUpdateFiles) {
        WriteFileText(inside + "\\" + file, NewContent(file));
    }
    std::optional<ChildProcess> kestrun = StartKestrun(inside);
    ASSERT_TRUE(kestrun.has_value());
    EXPECT_EQ(kestrun->WaitForExit(kLimit), 2u) << "a refused removal must not end as success";

    for (const std::string& file : kUpdateFiles) {
        EXPECT_EQ(ReadFileText(install_ + "\\" + file), NewContent(file)) << file;
        EXPECT_EQ(ReadFileText(inside + "\\" + file), NewContent(file)) << file;
    }
    EXPECT_TRUE(PathExists(install_ + R"(\Orvanta.exe)"));
    EXPECT_FALSE(PathExists(root_ + R"(\xdg\Trash\info\Programm.trashinfo)"));
    ExpectOrvantaStartedWithoutArguments();
}

TEST_F(KestrunUpdate, FileInUseIsScheduledAndNoKeepsTheNewFiles) {
    EXPECT_EQ(RunWithFileInUse(IDNO), 0u);
    ExpectDeferredOutcome();
}

// Yes must not restart this shared prefix (Wine would end every process in it). Kestrun runs with
// a token that lacks SeShutdownPrivilege, so its privilege step fails as on a locked-down Windows
// and the run goes on as after No. Both the token and Kestrun's own token are checked before Yes.
// The real restart is tried by restart_in_throwaway_prefix.sh, in a prefix of its own.
TEST_F(KestrunUpdate, YesWithoutShutdownPrivilegeGoesOnAsAfterNo) {
    const OwnedHandle token = TokenWithoutShutdownPrivilege();
    ASSERT_TRUE(token.Valid());
    ASSERT_FALSE(TokenHoldsShutdownPrivilege(token.Get()));
    ASSERT_TRUE(EnablingShutdownPrivilegeIsRefused(token.Get()));
    EXPECT_EQ(RunWithFileInUse(IDYES, token.Get()), 0u);
    ExpectDeferredOutcome();
}

}  // namespace
}  // namespace kestrun::e2e
