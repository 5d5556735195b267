// What ZelvarSend makes of its command line: the task's switch and the paths for the clipboard.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace zelvar_send {

enum class SendStatus {
    Ok,
    NoSwitch,       // nothing on the command line at all
    UnknownSwitch,  // the first argument names no task of Zelvar's
    NoPaths,        // a switch, but no object to hand over
    BadPath,        // an argument that cannot be a path: a control character would break the line list, and
                    // half a surrogate pair would reach Zelvar as U+FFFD, the name of another file
    BadDrive,       // the free-space task without exactly one drive root ("D:\"), or the recycle bins with
                    // anything behind their switch
};

struct SendRequest {
    SendStatus status = SendStatus::NoSwitch;
    // Exactly what follows Zelvar's path on its command line: the switch with its closing slash, and for the
    // free-space task the drive behind it ("/wipethedrive/D:\").
    std::wstring switchText;
    std::vector<std::wstring> paths;  // in the order Explorer passed them; empty when no clipboard is used
    bool usesClipboard = false;       // the task takes its objects from the clipboard
};

// Reads the arguments behind the program name: the switch first, then one path per argument, or for the
// free-space task one drive root. Empty arguments are dropped; nothing is trimmed or unquoted beyond what
// the command-line split did.
[[nodiscard]] SendRequest ParseSendArguments(const std::vector<std::wstring>& arguments);

// The drive root of the free-space task, in the one spelling Zelvar gets: an upper-case letter, a colon and
// a backslash. Anything else is refused, since the text goes onto Zelvar's command line behind the switch.
[[nodiscard]] std::optional<std::wstring> DriveRootArgument(const std::wstring& argument);

// The clipboard text Zelvar reads: every path followed by CR LF.
[[nodiscard]] std::wstring ClipboardText(const std::vector<std::wstring>& paths);

// True for a path that must not be made absolute: the long-path and device forms already are.
[[nodiscard]] bool IsVerbatimPath(const std::wstring& path);

// The current folder of a drive other than the caller's ('C' for "C:a"); nullopt when there is none.
using DriveFolder = std::function<std::optional<std::wstring>(wchar_t drive)>;

// The path made full against the caller's current folder (a full path) without the system's clean-up:
// names are kept exactly, so "report." stays "report." (not "report", another file) and a name like
// ".. " (dot, dot, blank) stays a name instead of becoming a step up. Only "." and ".." themselves are
// resolved, as Zelvar itself resolves them, and '/' becomes '\'. Verbatim paths come back unchanged;
// nullopt for what names no file ("\\server" without a share, the system's other namespaces).
[[nodiscard]] std::optional<std::wstring> MakeFullPath(const std::wstring& path, const std::wstring& currentFolder,
                                                       const DriveFolder& driveFolder);

}  // namespace zelvar_send
