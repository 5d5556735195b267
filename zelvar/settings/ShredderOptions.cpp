// Loading the settings with their defaults; masks decoded bit by bit.
#include "zelvar/settings/ShredderOptions.h"

#include <charconv>

#include "zelvar/settings/RegistryStore.h"

namespace zelvar {

namespace {

// An empty mask sets all three bits; otherwise bit i is set only when character i is "1". File
// mask "101" gives 0x01 | 0x04 = 0x05, and wipe mask "011" gives 0x40 | 0x80 = 0xC0. Characters
// past the third are ignored.
std::uint8_t DecodeMask(const std::string& mask, const std::uint8_t (&bits)[3]) {
    if (mask.empty()) return bits[0] | bits[1] | bits[2];
    std::uint8_t flags = 0;
    for (std::size_t i = 0; i < 3 && i < mask.size(); ++i) {
        if (mask[i] == '1') flags |= bits[i];
    }
    return flags;
}

}  // namespace

std::uint8_t DecodeFileMask(const std::string& mask) {
    static constexpr std::uint8_t kBits[3] = {0x01, 0x02, 0x04};
    return DecodeMask(mask, kBits);
}

std::uint8_t DecodeWipeMask(const std::string& mask) {
    static constexpr std::uint8_t kBits[3] = {0x20, 0x40, 0x80};
    return DecodeMask(mask, kBits);
}

// Only the exact text "1" counts as on, so "true", " 1" and the empty text are off.
bool SwitchOn(const std::string& text) { return text == "1"; }

bool ReadVerifyLastPass(os::Os& system) { return SwitchOn(ReadOption(system, kVerifyLastPassValue)); }

std::int32_t StoredNumber(const std::string& text, std::int32_t fallback) {
    std::int32_t number = 0;
    const char* begin = text.data();
    const char* end = text.data() + text.size();
    // from_chars takes no plus sign, so one leading "+" is skipped here.
    if (begin != end && *begin == '+') ++begin;
    const auto [stop, error] = std::from_chars(begin, end, number);
    // The whole text must be a number that fits int32. "", "+", "12a" and "3000000000" give the
    // fallback, while "-5" gives -5.
    if (error != std::errc() || stop != end || begin == end) return fallback;
    return number;
}

// Every option is read as a REG_SZ under the current user, so a value stored as another type reads
// as empty.
std::string ReadOption(os::Os& system, const std::string& name) {
    return ReadReg(system, kCurrentUser, kOptionsKey, name, "s");
}

void WriteOption(os::Os& system, const std::string& name, const std::string& value) {
    WriteReg(system, kCurrentUser, kOptionsKey, name, value, "s");
}

std::string ReadLogFileName(os::Os& system) {
    return system.RegReadText(os::RegRoot::CurrentUser, kOptionsKey, kLogFileValue).value_or("");
}

void WriteLogFileName(os::Os& system, const std::string& utf8) {
    (void)system.RegWriteText(os::RegRoot::CurrentUser, kOptionsKey, kLogFileValue, utf8);
}

// Each value falls back on its own, so a missing method keeps the default even when the pass
// counts are stored.
void LoadMethodSettings(os::Os& system, ShredderOptions& options) {
    options.FileShredMethod = StoredNumber(ReadOption(system, "FileShredMethod"), kDefaultMethodIndex);
    options.WipeShredMethod = StoredNumber(ReadOption(system, "WipeShredMethod"), kDefaultMethodIndex);
    options.PassesPseudoFiles = StoredNumber(ReadOption(system, "PassesPseudoFiles"), kDefaultCustomPasses);
    options.PassesPseudoWipe = StoredNumber(ReadOption(system, "PassesPseudoWipe"), kDefaultCustomPasses);
}

void LoadLogAndActionSettings(os::Os& system, ShredderOptions& options) {
    options.LogEnabled = false;
    options.LogAppend = false;
    options.LogEnabled = SwitchOn(ReadOption(system, "logshredder"));
    options.LogFileName = ReadLogFileName(system);
    options.LogAppend = SwitchOn(ReadOption(system, "logappend"));
    options.ActionAfterWork = 0;
    // A missing value leaves 0, and an unreadable one also gives 0 through StoredNumber's
    // fallback.
    const std::string action = ReadOption(system, "ActionAfterWork");
    if (!action.empty()) options.ActionAfterWork = StoredNumber(action, 0);
}

void LoadSplitSettings(os::Os& system, ShredderOptions& options) {
    const std::string web = ReadOption(system, "batchweb");
    const std::string mail = ReadOption(system, "batchmail");
    options.BatchWebAddress = web.empty() ? kDefaultBatchWebAddress : web;
    options.BatchMailAddress = mail.empty() ? kDefaultBatchMailAddress : mail;
}

std::string ReadInstallLocation(os::Os& system) {
    return system.RegReadText(os::RegRoot::CurrentUser, kFamilyOptionsKey, "InstallLocation").value_or("");
}

// Picks the longest subkey name, and on a tie the first one found, since the comparison is strict.
// A key that cannot be listed gives the empty text.
std::string ReadProfileSid(os::Os& system) {
    const std::optional<std::vector<std::string>> names = system.RegSubkeys(os::RegRoot::LocalMachine, kProfileListKey);
    std::string longest;
    if (!names) return longest;
    for (const std::string& name : *names) {
        if (name.size() > longest.size()) longest = name;
    }
    return longest;
}

}  // namespace zelvar
