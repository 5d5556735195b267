// The split task's run: every file of the list split or joined in turn, and what the run leaves to shred.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/os/Os.h"
#include "zelvar/split/JoinFileJob.h"
#include "zelvar/split/SplitFileJob.h"
#include "zelvar/split/SplitView.h"

namespace zelvar::split {

// The choices of the wizard's split pages, read when the run starts.
struct SplitChoices {
    bool join = false;            // "Dateien wieder zusammensetzen"
    bool destroySources = false;  // "Originaldateien vernichten"
    bool bySize = true;           // "Aufspalten nach Größe", else "Aufspalten nach Anzahl"
    int sizeEntry = 0;            // the item index of the size list
    std::string customSize;       // the custom size field (Windows-1252 as typed)
    int wantedPieces = 2;
    bool batchMode = false;
    bool chosenFolder = false;  // "gewählten Verzeichnis"
    std::string folder;         // the chosen folder (UTF-8)
    std::string webAddress;     // the batch file's banner (Windows-1252)
    std::string mailAddress;
};

struct SplitRunResult {
    bool stoppedEarly = false;  // a message ended the run (folder, extension): nothing more happens
    bool cancelled = false;
    // Completed sources, or the pieces and description of good joins. When the sources are to be destroyed,
    // never a file the run wrote itself.
    std::vector<std::string> toDestroy;
    std::vector<std::string> summary;  // one line per file, UTF-8 (names as they are)
    bool anyFailure = false;
};

// Message styles of the run: topmost, task- and system-modal, with the information or warning icon.
inline constexpr std::uint32_t kInformationStyle = 0x43040;
inline constexpr std::uint32_t kWarningStyle = 0x43030;

class SplitRun {
public:
    SplitRun(os::Os& system, const bool& cancelRequested, SplitView& view);
    SplitRunResult Run(const std::vector<std::string>& files, const SplitChoices& choices);

    // The piece size for one file; nullopt when the custom text is no number.
    static std::optional<std::int64_t> PieceSizeFor(const SplitChoices& choices, std::int64_t fileSize,
                                                    char decimalSeparator);

private:
    void Message(const std::string& text, std::uint32_t style);
    void RunList(const std::vector<std::string>& files, const SplitChoices& choices, SplitRunResult& result);
    void KeepOutputs(SplitRunResult& result);
    // One file of the list as the action asks: SplitFile splits it, CombineFile joins the pieces its description
    // names.
    void DoSplitWork(const std::string& path, const std::string& destination, const SplitChoices& choices,
                     SplitRunResult& result);
    void SplitFile(const std::string& path, const std::string& destination, const SplitChoices& choices,
                   SplitRunResult& result);
    void CombineFile(const std::string& path, const std::string& destination, SplitRunResult& result);

    os::Os& system_;
    const bool& cancelRequested_;
    SplitView& view_;
    SplitFileJob splitJob_;
    JoinFileJob joinJob_;
    std::vector<os::ObjectIdentity> outputs_;  // every file the run made and kept
    bool proveCopies_ = false;                 // sources are destroyed after the run: prove what replaces them
};

// The text the user sees when the run is over (UTF-8): one line per file, failures named with their reason.
std::string SummaryText(const SplitRunResult& result);

}  // namespace zelvar::split
