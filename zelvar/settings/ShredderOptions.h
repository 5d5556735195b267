// The in-memory copy of all settings and how it is loaded from the registry.
#pragma once

#include <cstdint>
#include <string>

#include "platform/os/Os.h"

namespace zelvar {

// The actions after a shredding job, as the settings store their index ("ActionAfterWork").
enum class AfterWorkAction : std::int32_t { End = 0, ShowReport = 1, LogOff = 2, PowerOff = 3, Restart = 4 };

// The actions of the free-space dialog's own list, by index.
enum class FreeSpaceAfterWork : std::int32_t { Nothing = 0, Restart = 1, PowerOff = 2, LogOff = 3 };

inline constexpr const char* kOptionsKey = "Software\\Orvanta\\Shredder\\Options";
inline constexpr const char* kFamilyOptionsKey = "Software\\Orvanta\\Options";
inline constexpr const char* kProfileListKey = "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\ProfileList";
inline constexpr int kCurrentUser = 1;

inline constexpr int kDefaultMethodIndex = 2;
inline constexpr int kDefaultCustomPasses = 5;
// The product's addresses in the banner of the join batch file.
inline constexpr const char* kDefaultBatchWebAddress = "www.orvanta.de";
inline constexpr const char* kDefaultBatchMailAddress = "info@orvanta.de";

struct ShredderOptions {
    std::int32_t FileShredMethod = 0;
    std::int32_t WipeShredMethod = 0;
    std::int32_t PassesPseudoFiles = 0;
    std::int32_t PassesPseudoWipe = 0;
    std::uint8_t FileOptionFlags = 0;
    std::uint8_t WipeOptionFlags = 0;
    bool LogEnabled = false;
    std::string LogFileName;  // UTF-8: the folder may have any name
    bool LogAppend = false;
    // "Letzten Durchgang prüfen": the engine reads the last pass back (stored as "verifylastpass", off by default).
    bool VerifyLastPass = false;
    std::int32_t ActionAfterWork = 0;
    std::string InstallLocation;  // UTF-8
    std::string BatchWebAddress = kDefaultBatchWebAddress;
    std::string BatchMailAddress = kDefaultBatchMailAddress;
};

// Decodes a stored mask: position n on when its character is "1"; an empty text turns all on.
std::uint8_t DecodeFileMask(const std::string& mask);  // bits 0x01, 0x02, 0x04
std::uint8_t DecodeWipeMask(const std::string& mask);  // bits 0x20, 0x40, 0x80

// The option bit of the engine that reads the last pass back (ZV_OPT_VERIFY), for both flag bytes.
inline constexpr std::uint8_t kVerifyOptionFlag = 0x10;
inline constexpr const char* kVerifyLastPassValue = "verifylastpass";
inline constexpr const char* kLogFileValue = "logfile";

// The stored "Letzten Durchgang prüfen", read fresh as the masks are at every method resolution.
bool ReadVerifyLastPass(os::Os& system);

// Only the exact text "1" is on.
bool SwitchOn(const std::string& text);

// A stored decimal number; `fallback` for an empty text or one that is not a decimal number.
std::int32_t StoredNumber(const std::string& text, std::int32_t fallback);

// Reads a setting of Zelvar's own key as text ("" when missing).
std::string ReadOption(os::Os& system, const std::string& name);
void WriteOption(os::Os& system, const std::string& name, const std::string& value);

// The log file's path ("logfile"), read and written as a wide REG_SZ in UTF-8, so that a name Windows-1252
// cannot spell is kept as chosen. A value an earlier version wrote through the ANSI call reads as it did.
std::string ReadLogFileName(os::Os& system);
void WriteLogFileName(os::Os& system, const std::string& utf8);

// The loading at start-up before method resolution: methods and pass counts.
void LoadMethodSettings(os::Os& system, ShredderOptions& options);
// The loading after method resolution: the log settings and the after-work action.
void LoadLogAndActionSettings(os::Os& system, ShredderOptions& options);

// The split task's settings: the web and e-mail address of the join batch file ("batchweb",
// "batchmail"), each with its default when missing or empty.
void LoadSplitSettings(os::Os& system, ShredderOptions& options);

// The installation folder named by the family's shared key, as UTF-8; empty when missing. The installer
// writes it through the wide calls, and a per-user folder lies in the user's profile, whose name need not be
// spelt in Windows-1252.
std::string ReadInstallLocation(os::Os& system);

// The longest subkey name of the profile list, the first of equal length winning; empty when the
// key cannot be opened.
std::string ReadProfileSid(os::Os& system);

}  // namespace zelvar
