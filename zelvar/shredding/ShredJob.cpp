// The shredding job of the main form: hand the files to the engine, show its progress while it
// works, remove the folders innermost first, then the end of the job.
#include <cstring>

#include "platform/ui/PathEllipsis.h"
#include "zelvar/shell/Unit1.h"

namespace zelvar {

namespace {

constexpr std::int32_t kTextCapacity = 255;
constexpr std::uint32_t kEngineStartWaitMs = 50;
constexpr std::uint32_t kPollBreakMs = 1;

// What a job writes for a file before handing it over: normal attributes, so the engine can open it.
std::uint32_t ResetAttributes(std::uint32_t attributes) {
    const std::uint32_t kept = attributes & os::kAttrNormal;
    return kept ? kept : os::kAttrNormal;
}

}  // namespace

void TForm1::StartShredJob() {
    Button3->SetEnabled(false);
    PageControl1->SetActivePage(TabSheet2.get());
    ProgressBar2->SetPosition(0);
    Button1->SetEnabled(false);
    Button2->SetEnabled(true);
    Button2->SetCaption("&Abbrechen");
    Button4->SetEnabled(false);
    CancelRequested = false;
    FreeSpaceJob = false;
    JobStartTime = System.Now();
    GetEraserDelMethod();
    if (WipeEngine.BuildEx(&WipeContext, Method.EngineMethodCode, Method.PassCount, Options.FileOptionFlags) != 0) {
        App().ShowMessage("!ERASER_mybuild_Ex");
    }
}

void TForm1::ResetAttributesOf(const std::string& path) {
    const std::uint32_t attributes = System.GetAttributes(path);
    if (attributes != os::kInvalidAttributes) (void)System.SetAttributes(path, ResetAttributes(attributes));
}

void TForm1::HandOverAndPoll() {
    if (WipeEngine.SetDataAction(WipeContext, ZV_ACTION_FILES) != 0) App().ShowMessage("mysetdataaction_");
    (void)WipeEngine.ClearDelItemList(WipeContext);
    ProgressBar1->SetRange(0, 100);
    ProgressBar2->SetMax(static_cast<int>(FileList.size() + FolderList.size()));
    ProgressBar2->SetPosition(1);
    for (const std::string& path : FileList) {
        ResetAttributesOf(path);
        (void)WipeEngine.AddDelItem(WipeContext, path);
    }
    if (FileList.empty()) return;
    const std::int32_t started = WipeEngine.Start(WipeContext);
    System.Sleep(kEngineStartWaitMs);
    if (started == 0) PollEngine(FileList.front());
}

void TForm1::PollEngine(std::string previousItem) {
    char buffer[kTextCapacity + 1] = {};
    std::int32_t capacity = kTextCapacity;
    std::string shownItem;
    std::uint8_t active = 0;
    do {
        capacity = kTextCapacity;
        (void)WipeEngine.StatusText(WipeContext, buffer, &capacity);
        buffer[kTextCapacity] = 0;
        Label4->SetCaption(buffer);

        (void)WipeEngine.CurrentItem(WipeContext, buffer, &capacity);
        buffer[kTextCapacity] = 0;
        const std::string item = buffer;
        if (item != previousItem) {
            previousItem = item;
            ProgressBar2->StepBy(1);
        }
        if (item != shownItem) {
            // Shortening measures text, so it runs only when the item changes.
            shownItem = item;
            Memo2->SetText(ui::MinimizeName(item, Memo2->Width(), [this](const std::string& text) {
                return App().TextWidth(GetFont(), text);
            }));
        }

        std::uint8_t percent = 0;
        (void)WipeEngine.ItemPercent(WipeContext, &percent);
        ProgressBar1->SetPosition(percent);
        std::uint32_t pass = 0, passes = 0, secondsLeft = 0;
        (void)WipeEngine.CurrentPass(WipeContext, &pass);
        (void)WipeEngine.Passes(WipeContext, &passes);
        (void)WipeEngine.SecondsLeft(WipeContext, &secondsLeft);
        Label5->SetCaption("Durchgang " + std::to_string(pass) + " von " + std::to_string(passes) + ", Restdauer " +
                           std::to_string(secondsLeft) + " sec");

        App().ProcessMessages();
        // Polling flat out takes a fifth of the engine's throughput under load; one millisecond
        // between polls costs nothing measurable and still answers a click at once.
        System.Sleep(kPollBreakMs);
        active = 0;
        (void)WipeEngine.IsActive(WipeContext, &active);
    } while (!CancelRequested && active != 0);
}

void TForm1::RemoveFolders(bool advanceBar) {
    if (CancelRequested) return;
    for (auto it = FolderList.rbegin(); it != FolderList.rend(); ++it) {
        ResetAttributesOf(*it);
        (void)WipeEngine.DeleteFolder(*it);
        if (advanceBar) ProgressBar2->StepBy(1);
    }
}

void TForm1::WipeFilesAndFolders() {
    HandOverAndPoll();
    RemoveFolders(true);
    WipeEnde();
}

void TForm1::WipeFiles() {
    StartShredJob();
    WipeFilesAndFolders();
}

void TForm1::BeendeWipe() {
    (void)WipeEngine.Stop(WipeContext);
    CancelRequested = true;
    App().ProcessMessages();
}

void TForm1::LoescheDatei(const std::string& path) {
    if (!TestFileExists(path)) return;
    // A second request while the engine still works on the previous one waits for it: the engine
    // takes no new items on a working context.
    std::uint8_t active = 1;
    while (WipeEngine.IsActive(LogShredContext, &active) == 0 && active != 0) {
        App().ProcessMessages();
        System.Sleep(10);
        active = 1;
    }
    if (WipeEngine.ClearDelItemList(LogShredContext) != 0) App().ShowMessage("ZELVAR_OK2");
    if (WipeEngine.SetDataAction(LogShredContext, ZV_ACTION_FILES) != 0) App().ShowMessage("ZELVAR_OK3");
    if (WipeEngine.AddDelItem(LogShredContext, path) != 0) App().ShowMessage("ZELVAR_OK4");
    if (WipeEngine.Start(LogShredContext) != 0) App().ShowMessage("ZELVAR_OK7");
}

}  // namespace zelvar
