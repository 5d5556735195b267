// Answers Kestrun's restart question with Yes, for restart_in_throwaway_prefix.sh only: the
// restart that follows ends every program of the Wine prefix, this one included.
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "tests/e2e/kestrun/E2eSupport.h"

using namespace std::chrono_literals;
using namespace kestrun::e2e;

namespace {

// Present only in a prefix made for this run; anywhere else Yes would end other people's tests.
constexpr const char* kThrowAwayPrefixMark = R"(C:\kestrun-throwaway-prefix)";

int Fail(const char* why) {
    std::fprintf(stderr, "restart driver: %s\n", why);
    return 1;
}

}  // namespace

// Arguments: the case folder (a Windows path) holding Programm\ and Neu\upd\ as the script made them.
int main(int argc, char** argv) {
    if (argc != 2) {
        return Fail("usage: kestrun_restart_driver <case folder>");
    }
    if (!PathExists(kThrowAwayPrefixMark)) {
        return Fail("not in a throw-away prefix; refusing to let Kestrun restart Wine");
    }
    const std::string caseFolder = argv[1];
    const std::string install = caseFolder + R"(\Programm)";
    OwnedHandle lock = LockFile(install + R"(\OrvantaCore.dll)");
    if (!lock.Valid()) {
        return Fail("cannot hold OrvantaCore.dll open");
    }
    const std::string commandLine = "\"" + WindowsPathOf(KESTRUN_EXE) + "\" " + caseFolder + R"(\Neu\upd\;)" + install +
                                    ";OrvantaCore.dll;Liesmich.txt;";
    std::optional<ChildProcess> kestrun = ChildProcess::Start(commandLine);
    if (!kestrun) {
        return Fail("cannot start Kestrun");
    }
    HWND box = nullptr;
    if (!WaitUntil([&] { return (box = FindMessageBoxOf(kestrun->Id())) != nullptr || kestrun->HasExited(); }, 30s) ||
        box == nullptr) {
        return Fail("no restart question");
    }
    // The copy has failed by now; letting go keeps the move at the restart from racing our end.
    lock.Reset();
    WriteFileText(caseFolder + R"(\pressed-yes)", "");
    PressButton(box, IDYES);
    static_cast<void>(WaitUntil([] { return false; }, 60s));
    WriteFileText(caseFolder + R"(\survived)", "");
    return Fail("Wine was not restarted");
}
