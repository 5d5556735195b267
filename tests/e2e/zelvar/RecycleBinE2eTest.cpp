// The recycle-bin task at start-up: Wine keeps the recycle bin in the host's trash folder.
#include "tests/e2e/zelvar/ZelvarFixture.h"

namespace zelvar_e2e {
namespace {

constexpr DWORD kExitTimeoutMs = 20000;

class RecycleBinE2eTest : public ZelvarTest {
protected:
    // A trash folder of our own, with `items` entries, named for the program we start.
    void UseTrash(int items) {
        const std::string xdg = DataFolder() + "\\xdg";
        // Writing and then deleting a .keep file in each of Trash\files and Trash\info leaves both
        // folders present but empty, so with 0 items the bin exists yet holds nothing.
        for (const char* sub : {"\\Trash\\files", "\\Trash\\info"}) WriteFile(xdg + sub + "\\.keep", "");
        DeleteFileA((xdg + "\\Trash\\files\\.keep").c_str());
        DeleteFileA((xdg + "\\Trash\\info\\.keep").c_str());
        // Each item is a file under files plus a .trashinfo of the same name under info; for
        // example, 2 items give weg0.txt and weg1.txt, with weg0.txt.trashinfo and
        // weg1.txt.trashinfo.
        for (int i = 0; i < items; ++i) {
            const std::string name = "weg" + std::to_string(i) + ".txt";
            WriteFile(xdg + "\\Trash\\files\\" + name, "alt");
            WriteFile(xdg + "\\Trash\\info\\" + name + ".trashinfo",
                      "[Trash Info]\nPath=/tmp/" + name + "\nDeletionDate=2026-12-01T10:00:00\n");
        }
        // XDG_DATA_HOME must name the folder as the host sees it rather than as a Windows path, so
        // the folder is converted first, and the assertion fails if it has no host path.
        const std::optional<std::string> host = e2e::HostPath(xdg);
        ASSERT_TRUE(host);
        environment = {{"XDG_DATA_HOME", *host}};
    }
    // Uses the environment set by UseTrash, so UseTrash has to run first.
    void StartWithTrash() { ASSERT_TRUE(zelvar.Start(ZELVAR_EXE, "/recyclebin", {}, environment)) << zelvar.Error(); }

    std::vector<e2e::EnvironmentVariable> environment;
};

TEST_F(RecycleBinE2eTest, EmptyBinsEndWithTheNotice) {
    UseTrash(0);
    StartWithTrash();
    const std::optional<e2e::MessageBoxInfo> box = e2e::WaitForMessageBox(zelvar.Pid());
    ASSERT_TRUE(box);
    EXPECT_EQ(box->text, "Papierkorb ist leer");
    EXPECT_EQ(box->caption, "Hinweis  ");
    // While the notice is up, no main window appears within the short wait.
    EXPECT_EQ(MainWindow(300), nullptr);
    ASSERT_TRUE(e2e::Answer(*box, IDOK));
    EXPECT_EQ(zelvar.WaitForExit(kExitTimeoutMs), 0u);
}

TEST_F(RecycleBinE2eTest, FullBinsAreNamedInTheQuestion) {
    UseTrash(2);
    StartWithTrash();
    HWND window = MainWindow();
    ASSERT_NE(window, nullptr);
    const std::string question = e2e::WindowText(Control(window, kMemo1));
    // rfind at position 0 checks only the prefix; the count between "Inhalt " and " Elemente)" is
    // not pinned to a value.
    EXPECT_EQ(question.rfind("Sind Sie sicher, dass Sie den Papierkorb (Inhalt ", 0), 0u) << question;
    EXPECT_NE(question.find(" Elemente) mit der Methode \"US DoD 5220.22-M (8-306. / E) - 3 Durchgänge\" leeren "
                            "wollen?"),
              std::string::npos)
        << question;
    // The second button on the question page ends the program with code 0.
    ASSERT_TRUE(e2e::Click(Control(window, kButton2)));
    EXPECT_EQ(zelvar.WaitForExit(kExitTimeoutMs), 0u);
}

}  // namespace
}  // namespace zelvar_e2e
