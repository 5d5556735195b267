// Fuzz target: the one reading of Windows paths under every policy, and the callers built on it. The input
// spells two paths from roots of every kind (drives, shares, long, device and NT prefixes, relative and
// rooted names), names in any case (code-page letters too), dots, blanks and both separators. Where the
// policies differ only by a meant difference they may answer differently; everywhere else the "inside"
// answers of all four agree, each caller answers as its policy does, and the drive-path answers match an
// independent model of Windows' own resolution.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "kestrun/ComparablePath.h"
#include "platform/os/WinPath.h"
#include "platform/text/Encoding.h"
#include "tests/fuzz/FuzzSupport.h"
#include "wipeengine/Paths.h"
#include "zelvar/shredding/Targets.h"

namespace {

using winpath::Policy;

// Roots of every kind; the last ones no policy takes as fully qualified.
const std::vector<std::string> kRoots = {"C:\\",
                                         "c:/",
                                         "D:\\",
                                         "\\\\srv\\share\\",
                                         "//SRV/Share/",
                                         "\\\\?\\C:\\",
                                         "\\\\?\\c:\\",
                                         "\\\\?\\UNC\\srv\\share\\",
                                         "\\\\.\\C:\\",
                                         "//?/c:/",
                                         "\\??\\C:\\",
                                         "\\\\.\\UNC\\srv\\share\\",
                                         "C:",
                                         "",
                                         "\\",
                                         "\\\\srv\\",
                                         "\\\\..\\share\\",
                                         "\\\\?\\Volume{1}\\"};

// Names in UTF-8: letters in both cases (ä Ä ÿ Ÿ š Š), dots and blanks in and at the end of names.
const std::vector<std::string> kNames = {"a",        "A",        "dir",      "DIR",      ".",       "..",
                                         "a.",       "a ",       "...",      ". .",      "x.y",     "\xC3\xA4",
                                         "\xC3\x84", "\xC3\xBF", "\xC5\xB8", "\xC5\xA1", "\xC5\xA0"};
const std::vector<std::string> kSeparators = {"\\", "/", "\\\\"};

std::string Path(FuzzedDataProvider& input) {
    std::string path = kRoots[input.ConsumeIntegralInRange<std::size_t>(0, kRoots.size() - 1)];
    const int names = input.ConsumeIntegralInRange(0, 5);
    for (int i = 0; i < names; ++i) {
        if (i > 0) path += kSeparators[input.ConsumeIntegralInRange<std::size_t>(0, kSeparators.size() - 1)];
        path += kNames[input.ConsumeIntegralInRange<std::size_t>(0, kNames.size() - 1)];
    }
    if (input.ConsumeBool()) path += "\\";
    return path;
}

// The first part of a path, cut between characters.
std::string FirstPart(const std::string& path, std::size_t length) {
    while (length > 0 && length < path.size() && (static_cast<unsigned char>(path[length]) & 0xC0) == 0x80) --length;
    return path.substr(0, length);
}

// The same text with every letter in the other case, code-page letters included.
std::string OtherCase(const std::string& path) {
    static const std::vector<std::pair<std::string, std::string>> kPairs = {
        {"\xC3\xA4", "\xC3\x84"}, {"\xC3\xBF", "\xC5\xB8"}, {"\xC5\xA1", "\xC5\xA0"}};
    std::string swapped;
    for (std::size_t i = 0; i < path.size();) {
        bool paired = false;
        for (const auto& [lower, upper] : kPairs) {
            for (const auto& [from, to] : {std::pair(lower, upper), std::pair(upper, lower)}) {
                if (!paired && path.compare(i, from.size(), from) == 0) {
                    swapped += to;
                    i += from.size();
                    paired = true;
                }
            }
        }
        if (paired) continue;
        const char c = path[i++];
        swapped += (c >= 'a' && c <= 'z')   ? static_cast<char>(c - 32)
                   : (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32)
                                            : c;
    }
    return swapped;
}

// A name that the plain calls would shorten: it ends in a dot or a blank and is not "." or "..".
bool HasShortenedName(const std::string& path) {
    std::size_t start = 0;
    for (std::size_t i = 0; i <= path.size(); ++i) {
        if (i < path.size() && path[i] != '\\' && path[i] != '/') continue;
        const std::string name = path.substr(start, i - start);
        if (!name.empty() && name != "." && name != ".." && (name.back() == '.' || name.back() == ' ')) return true;
        start = i + 1;
    }
    return false;
}

bool IsAscii(const std::string& path) {
    for (char c : path) {
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    }
    return true;
}

// The path in the policy's own encoding, asked there.
bool InsideAs(const Policy& policy, const std::string& inner, const std::string& outer) {
    if (policy.text == winpath::Text::Utf16) {
        return winpath::Inside(std::u16string_view(text::Utf8ToUtf16(inner)),
                               std::u16string_view(text::Utf8ToUtf16(outer)), policy);
    }
    if (policy.text == winpath::Text::Windows1252) {
        return winpath::Inside(std::string_view(text::Utf8ToWindows1252(inner)),
                               std::string_view(text::Utf8ToWindows1252(outer)), policy);
    }
    return winpath::Inside(std::string_view(inner), std::string_view(outer), policy);
}

bool ReadAs(const Policy& policy, const std::string& path) {
    if (policy.text == winpath::Text::Utf16) return winpath::Normalise(text::Utf8ToUtf16(path), policy).has_value();
    if (policy.text == winpath::Text::Windows1252) {
        return winpath::Normalise(text::Utf8ToWindows1252(path), policy).has_value();
    }
    return winpath::Normalise(path, policy).has_value();
}

void CheckOnePolicy(const Policy& policy, const std::string& inner, const std::string& outer) {
    const std::string what = std::string(policy.name) + ": " + inner + " in " + outer;
    // The one spelling reads back as itself.
    if (policy.text == winpath::Text::Utf8) {
        if (const auto normal = winpath::Normalise(inner, policy)) {
            fuzz::Check(winpath::Normalise(*normal, policy) == normal, what + ": spelling not stable");
        }
    }
    const bool inside = InsideAs(policy, inner, outer);
    fuzz::Check(!inside || !InsideAs(policy, outer, inner), what + ": inside both ways");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const std::string a = Path(input);
    std::string b;
    switch (input.ConsumeIntegralInRange(0, 2)) {
        case 0: b = Path(input); break;
        case 1: b = FirstPart(a, input.ConsumeIntegralInRange<std::size_t>(0, a.size())); break;
        default: b = OtherCase(FirstPart(a, input.ConsumeIntegralInRange<std::size_t>(0, a.size()))); break;
    }

    bool answers[std::size(winpath::kAllPolicies)];
    bool allRead = true;
    for (std::size_t i = 0; i < std::size(winpath::kAllPolicies); ++i) {
        const Policy& policy = winpath::kAllPolicies[i];
        CheckOnePolicy(policy, a, b);
        answers[i] = InsideAs(policy, a, b);
        allRead = allRead && ReadAs(policy, a) && ReadAs(policy, b);
    }

    // Each caller answers as its policy does.
    fuzz::Check(zelvar::LiesInside(a, b) == answers[1], "Zelvar's targets differ from their policy: " + a + " in " + b);
    fuzz::Check(wipe::LiesInside(text::Utf8ToUtf16(b), text::Utf8ToUtf16(a)) == answers[2],
                "the engine differs from its policy: " + a + " in " + b);
    if (a.size() != 2 && b.size() != 2) {  // "C:" is Kestrun's own spelling of a root
        const auto x = kestrun::ComparablePath(text::Utf8ToWindows1252(a));
        const auto y = kestrun::ComparablePath(text::Utf8ToWindows1252(b));
        const bool sameOrInside = x && y && kestrun::IsSameOrInside(*x, *y);
        fuzz::Check(sameOrInside == (answers[3] || (x && x == y)),
                    "Kestrun differs from its policy: " + a + " in " + b);
    }

    // Where every policy reads both paths and no name is one the plain calls shorten, the meant
    // differences (refusing "..", long and device forms, exact names) play no part: one answer.
    if (allRead && !HasShortenedName(a) && !HasShortenedName(b)) {
        for (std::size_t i = 1; i < std::size(winpath::kAllPolicies); ++i) {
            fuzz::Check(answers[i] == answers[0], std::string(winpath::kAllPolicies[i].name) + " and " +
                                                      winpath::kAllPolicies[0].name + " disagree: " + a + " in " + b);
        }
    }
    // Refusing ".." above the root only ever refuses: what the shredder's targets call inside, the engine
    // (which clamps) calls inside too.
    fuzz::Check(!answers[1] || answers[2], "inside for the shredder, outside for the engine: " + a + " in " + b);
    // Exact names against the independent model of Windows' resolution, on drive paths in ASCII.
    const auto drivePath = [](const std::string& path) {
        const auto normal = winpath::Normalise(text::Utf8ToUtf16(path), winpath::kEngine);
        return normal && (*normal)[1] == u':' && path.rfind("\\??\\", 0) != 0;
    };
    const bool modelled = IsAscii(a) && IsAscii(b) && drivePath(a) && drivePath(b);
    if (modelled) {
        const bool model = fuzz::LiesInside(a, b) && !fuzz::LiesInside(b, a);
        fuzz::Check(answers[2] == model, "the engine's reading differs from the model: " + a + " in " + b);
    }
    return 0;
}
