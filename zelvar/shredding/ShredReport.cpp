// The end of a shredding job: failures by existence, the finished state, the report and the log.
#include "zelvar/shell/Unit1.h"
#include "zelvar/shredding/Report.h"

namespace zelvar {

// Shows the finished state first, then lets TestFailures rebuild ObjectList from what still
// exists, and only then picks the closing message from it, so the check sees this job's survivors.
void TForm1::WipeEnde() {
    ProgressBar1->SetPosition(ProgressBar1->Max());
    ProgressBar2->SetPosition(ProgressBar2->Max());
    Button1->SetEnabled(true);
    Button1->SetCaption("&Details >> ");
    Button3->SetEnabled(true);
    Button2->SetCaption("&Schliessen");
    JobFinished = true;
    Label1->Hide();
    Label5->Hide();
    Button4->SetEnabled(true);
    Label4->SetCaption("Löschvorgang beendet");
    SetCaption("Löschvorgang beendet");
    TestFailures();
    if (ObjectList.empty()) {
        Memo2->SetText("Es wurden alle Aufgaben erfolgreich beendet!");
    } else {
        Image2->Show();
        Memo2->SetText("Es konnten nicht alle Aufgaben erfolgreich beendet werden !");
    }
    DoExitAction();
}

// Moves every file and folder that still exists from FileList or FolderList into ObjectList (files
// first, each list in reverse order). Afterwards the two lists hold only what is gone, and the
// report is built from all three.
void TForm1::TestFailures() {
    ObjectList.clear();
    // Counting down with "i-- > 0" visits size-1 down to 0 and does nothing on an empty list.
    // Erasing at i shifts only entries already visited, so none is skipped.
    for (std::size_t i = FileList.size(); i-- > 0;) {
        if (TestFileExists(FileList[i])) {
            ObjectList.push_back(FileList[i]);
            FileList.erase(FileList.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    for (std::size_t i = FolderList.size(); i-- > 0;) {
        if (TestDirectoryExists(FolderList[i])) {
            ObjectList.push_back(FolderList[i]);
            FolderList.erase(FolderList.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    ReportInput input;
    input.start = JobStartTime;
    input.startText = System.DateTimeText(JobStartTime);
    input.methodLabel = Method.MethodLabel;
    // After the loops above, these lists hold only the objects that no longer exist.
    input.deletedFiles = FileList;
    input.deletedFolders = FolderList;
    input.failures = ObjectList;
    input.endText = System.DateTimeText(System.Now());
    ReportLines = BuildReportLines(input);
    Memo8->SetLines(ReportLines);
}

// Options.LogAppend chooses between appending and replacing. The result is -1 only when the file
// cannot be opened, else 0.
int TForm1::WriteLogFile(const std::string& path) {
    std::unique_ptr<os::File> file =
        System.OpenFile(path, Options.LogAppend ? os::FileMode::Append : os::FileMode::CreateAlways);
    if (!file) return -1;
    const std::string text = LogFileText(ReportLines);
    (void)file->Write(text.data(), text.size());
    (void)file->Flush();
    return 0;
}

}  // namespace zelvar
