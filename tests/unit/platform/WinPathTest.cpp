// The one reading of Windows paths, run against every policy: where the callers' readings agree, and each
// difference that is meant, stated row by row.
#include "platform/os/WinPath.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/text/Encoding.h"

namespace {

using winpath::Policy;
using winpath::Text;

// Reinterprets the bytes of a u8 literal as a narrow string, so UTF-8 text can be built inline and
// compared with plain std::string results without any conversion.
std::string U8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

// Each policy gets the path in its own encoding; the answer comes back as UTF-8.
std::optional<std::string> NormaliseAs(const Policy& policy, const std::string& utf8) {
    // Converts the UTF-8 row text into the policy's own encoding, normalises it there and converts
    // the answer back, so every row can be written and compared in UTF-8.
    switch (policy.text) {
        case Text::Utf16: {
            const auto normal = winpath::Normalise(text::Utf8ToUtf16(utf8), policy);
            // A refused path stays an empty optional and is never converted back.
            return normal ? std::optional(text::Utf16ToUtf8(*normal)) : std::nullopt;
        }
        case Text::Windows1252: {
            const auto normal = winpath::Normalise(text::Utf8ToWindows1252(utf8), policy);
            return normal ? std::optional(text::Windows1252ToUtf8(*normal)) : std::nullopt;
        }
        // Utf8 needs no conversion, so it leaves the switch and reaches the call below.
        case Text::Utf8: break;
    }
    return winpath::Normalise(utf8, policy);
}

// Same idea as NormaliseAs: both paths are converted into the policy's encoding, and the bool
// answer needs no conversion back. The converted temporaries live until the end of the full
// expression, so the views stay valid for the whole Inside call.
bool InsideAs(const Policy& policy, const std::string& inner, const std::string& outer) {
    switch (policy.text) {
        case Text::Utf16:
            return winpath::Inside(std::u16string_view(text::Utf8ToUtf16(inner)),
                                   std::u16string_view(text::Utf8ToUtf16(outer)), policy);
        case Text::Windows1252:
            return winpath::Inside(std::string_view(text::Utf8ToWindows1252(inner)),
                                   std::string_view(text::Utf8ToWindows1252(outer)), policy);
        case Text::Utf8: break;
    }
    return winpath::Inside(std::string_view(inner), std::string_view(outer), policy);
}

// One answer per policy, in the order of winpath::kAllPolicies: system calls, shred targets, engine,
// updater. "-" stands for a refused path.
struct NormalRow {
    // Printed with a failing row, naming the difference the row is there to show.
    const char* why;
    const char* path;
    // Indexed like winpath::kAllPolicies, so answers[1] is what the shred-target policy must give.
    const char* answers[4];
};

TEST(WinPath, EachPolicyNormalisesAsItsCallerReadsPaths) {
    // Example: "C:\\a\\" keeps its trailing separator for system calls and shred targets but loses
    // it for the engine and the updater, so that row's four answers differ in the last two.
    const NormalRow rows[] = {
        {"all agree", "c:/Dir//x/./y", {"C:\\Dir\\x\\y", "C:\\Dir\\x\\y", "C:\\Dir\\x\\y", "C:\\Dir\\x\\y"}},
        {"all agree", "C:\\a\\b\\..", {"C:\\a", "C:\\a", "C:\\a", "C:\\a"}},
        {"all agree",
         "\\\\srv\\\\share\\a",
         {"\\\\srv\\share\\a", "\\\\srv\\share\\a", "\\\\srv\\share\\a", "\\\\srv\\share\\a"}},
        {"trailing separator", "C:\\a\\", {"C:\\a\\", "C:\\a\\", "C:\\a", "C:\\a"}},
        {"trailing separator on a share",
         "//srv/share/",
         {"\\\\srv\\share\\", "\\\\srv\\share", "\\\\srv\\share", "\\\\srv\\share"}},
        {"root", "C:\\.\\", {"C:\\", "C:\\", "C:\\", "C:\\"}},
        {"exact names vs plain calls", "C:\\a. \\b.", {"C:\\a. \\b.", "C:\\a. \\b.", "C:\\a. \\b.", "C:\\a\\b"}},
        {"a name of dots", "C:\\...\\x", {"C:\\...\\x", "C:\\...\\x", "C:\\...\\x", "-"}},
        {"a name of dots and blanks", "C:\\x\\. .", {"C:\\x\\. .", "C:\\x\\. .", "C:\\x\\. .", "-"}},
        {"refuse vs clamp above the root", "C:\\a\\..\\..\\b", {"C:\\b", "-", "C:\\b", "C:\\b"}},
        {"refuse vs clamp above the share",
         "\\\\srv\\share\\..",
         {"\\\\srv\\share", "-", "\\\\srv\\share", "\\\\srv\\share"}},
        {"long form as given vs read", "\\\\?\\C:\\a\\b", {"-", "C:\\a\\b", "C:\\a\\b", "C:\\a\\b"}},
        {"long form of a share",
         "\\\\?\\UNC\\srv\\share\\a",
         {"-", "\\\\srv\\share\\a", "\\\\srv\\share\\a", "\\\\srv\\share\\a"}},
        {"NT spelling of the long form", "\\??\\C:\\a", {"-", "C:\\a", "C:\\a", "C:\\a"}},
        {"device path to a drive", "\\\\.\\C:\\x", {"-", "-", "-", "C:\\x"}},
        {"device path in another spelling", "//?/c:/x", {"-", "-", "-", "C:\\x"}},
        {"device path to a share", "\\\\.\\UNC\\srv\\share\\x", {"-", "-", "-", "\\\\srv\\share\\x"}},
        {"relative", "a\\b", {"-", "-", "-", "-"}},
        {"drive-relative", "C:a", {"-", "-", "-", "-"}},
        {"the current folder of a drive", "C:", {"-", "-", "-", "-"}},
        {"rooted", "\\a", {"-", "-", "-", "-"}},
        {"a share without its name", "\\\\srv\\", {"-", "-", "-", "-"}},
        {"a server named ..", "\\\\..\\share\\a", {"-", "-", "-", "-"}},
        {"a volume by its name", "\\\\?\\Volume{1234}\\a", {"-", "-", "-", "-"}},
        {"a device that is no drive", "\\\\.\\PhysicalDrive0", {"-", "-", "-", "-"}},
        {"the volume itself", "\\\\?\\C:", {"-", "-", "-", "-"}},
    };
    for (const NormalRow& row : rows) {
        for (std::size_t i = 0; i < std::size(winpath::kAllPolicies); ++i) {
            const Policy& policy = winpath::kAllPolicies[i];
            const std::optional<std::string> normal = NormaliseAs(policy, row.path);
            // value_or("-") turns a refusal into the row's "-", so one string comparison covers
            // both an accepted and a refused path.
            EXPECT_EQ(normal.value_or("-"), row.answers[i]) << row.why << ": " << row.path << " as " << policy.name;
            // The one spelling reads back as itself.
            if (normal) {
                // The normal form must be a fixed point. For example, "c:/Dir//x/./y" gives
                // "C:\\Dir\\x\\y", which must normalise to itself again. Under the system-call
                // policy this also means a normal form is never a long form, since that policy
                // refuses the long form.
                EXPECT_EQ(NormaliseAs(policy, *normal), normal) << row.path << " as " << policy.name;
            }
        }
    }
}

struct InsideRow {
    const char* why;
    // std::string rather than const char*, because some rows are built at run time with U8.
    std::string inner;
    std::string outer;
    bool answers[4];
};

TEST(WinPath, EachPolicyAnswersWhetherOnePathLiesInsideAnother) {
    // Example: "refuse vs clamp above the root" is false only for the shred-target policy. That
    // policy refuses "C:\\a\\..\\..\\Dir\\x", while the others clamp it to "C:\\Dir\\x", which
    // lies inside "C:\\Dir".
    const InsideRow rows[] = {
        {"names compare in any case", "c:\\dir\\x", "C:\\Dir", {true, true, true, true}},
        {"letters of the code page in any case",
         U8(u8"C:\\Äpfel\\ÿ\\x"),
         U8(u8"c:\\äPFEL\\Ÿ"),
         {true, true, true, true}},
        {"the folder itself is not inside", "C:\\Dir\\", "c:\\dir", {false, false, false, false}},
        {"whole names only", "C:\\Dirx\\a", "C:\\Dir", {false, false, false, false}},
        {"out again through ..", "C:\\Dir\\..\\keep", "C:\\Dir", {false, false, false, false}},
        {"another drive", "D:\\Dir\\x", "C:\\Dir", {false, false, false, false}},
        {"below a root", "C:\\x", "C:\\", {true, true, true, true}},
        {"below a share", "\\\\SRV\\Share\\x", "\\\\srv\\share\\", {true, true, true, true}},
        {"a share is not a drive", "\\\\srv\\C:\\x", "C:\\", {false, false, false, false}},
        {"refuse vs clamp above the root", "C:\\a\\..\\..\\Dir\\x", "C:\\Dir", {true, false, true, true}},
        {"exact names vs plain calls", "C:\\Dir.\\x", "C:\\Dir", {false, false, false, true}},
        {"long form as given vs read", "\\\\?\\C:\\Dir\\x", "C:\\Dir", {false, true, true, true}},
        {"device path to a drive", "\\\\.\\C:\\Dir\\x", "C:\\Dir", {false, false, false, true}},
        {"nothing is inside a relative folder", "Dir\\x", "Dir", {false, false, false, false}},
    };
    for (const InsideRow& row : rows) {
        for (std::size_t i = 0; i < std::size(winpath::kAllPolicies); ++i) {
            const Policy& policy = winpath::kAllPolicies[i];
            EXPECT_EQ(InsideAs(policy, row.inner, row.outer), row.answers[i])
                << row.why << ": " << row.inner << " in " << row.outer << " as " << policy.name;
            // Whenever a row expects inner to lie inside outer, outer must not lie inside inner.
            // Rows that expect false pass this check whatever the reverse call returns.
            EXPECT_FALSE(InsideAs(policy, row.outer, row.inner) && row.answers[i]) << row.inner << " both ways";
        }
    }
    // Beyond the code page: the Unicode policies fold Cyrillic and Greek as well.
    const std::string inner = U8(u8"C:\\Привет\\σ");
    const std::string outer = U8(u8"C:\\ПРИВЕТ");
    // The updater policy is left out of this loop; only the three listed policies must fold these
    // letters.
    for (const Policy& policy : {winpath::kShredTargets, winpath::kEngine, winpath::kSystemCalls}) {
        EXPECT_TRUE(InsideAs(policy, inner, outer)) << policy.name;
    }
}

// The fold of Windows-1252 bytes and the fold of Unicode characters give one answer for every letter
// the code page spells in both cases, so a name compares alike whichever encoding carries it.
TEST(WinPath, CodePageFoldAgreesWithTheUnicodeFold) {
    // Starts at 1, so the NUL byte never takes part.
    for (int byte = 1; byte < 256; ++byte) {
        const std::string ansi(1, static_cast<char>(byte));
        // Reads the byte's own character as a single code point, by way of UTF-8.
        const std::u32string original = text::Utf8ToUtf32(text::Windows1252ToUtf8(ansi));
        // Folds the byte in the code page first, then reads the result the same way, so both folds
        // end up as code points.
        const std::u32string folded =
            text::Utf8ToUtf32(text::Windows1252ToUtf8(std::string(1, winpath::Fold1252(static_cast<char>(byte)))));
        // The conversion clears spelt when the Unicode upper case has no byte in the code page.
        // Such a letter cannot fold to it in the code page, so it is skipped.
        bool spelt = true;
        (void)text::Utf8ToWindows1252(text::Utf32ToUtf8(std::u32string(1, winpath::UpperCodePoint(original[0]))),
                                      &spelt);
        if (!spelt) continue;
        // For every other byte, the code-page fold must land on exactly the Unicode upper case.
        EXPECT_EQ(folded[0], winpath::UpperCodePoint(original[0])) << "byte " << byte;
    }
    // A narrow text that is not UTF-8 is folded as the code page.
    EXPECT_EQ(winpath::Folded("C:\\\xE4pfel", Text::Utf8), "C:\\\xC4PFEL");
    // The same letters, carried as valid UTF-8, are folded by code point and come out as UTF-8.
    EXPECT_EQ(winpath::Folded(U8(u8"C:\\äpfel"), Text::Utf8), U8(u8"C:\\ÄPFEL"));
}

TEST(WinPath, LongPrefixGoesOnFullyQualifiedPathsOnlyAndComesOffAgain) {
    const struct {
        const char* path;
        const char* prefixed;
        const char* plain;
    } cases[] = {
        {"C:\\a", "\\\\?\\C:\\a", "C:\\a"},
        {"\\\\srv\\share\\a", "\\\\?\\UNC\\srv\\share\\a", "\\\\srv\\share\\a"},
        {"\\\\?\\C:\\a", "\\\\?\\C:\\a", "C:\\a"},
        {"\\\\.\\C:\\a", "\\\\.\\C:\\a", "\\\\.\\C:\\a"},  // a device path is no share: never "\\?\UNC\.\C:\a"
        {"a\\b", "a\\b", "a\\b"},
        {"C:a", "C:a", "C:a"},
    };
    // Each case is checked both ways: adding the prefix, then taking it off the prefixed form. A
    // path already in the long form keeps its prefix on the way in and loses it on the way out.
    for (const auto& c : cases) {
        EXPECT_EQ(winpath::WithLongPrefix(std::string_view(c.path)), c.prefixed) << c.path;
        EXPECT_EQ(winpath::WithoutLongPrefix(std::string_view(c.prefixed)), c.plain) << c.path;
    }
    // A volume path keeps its prefix unchanged, unlike the drive and UNC forms above.
    EXPECT_EQ(winpath::WithoutLongPrefix(std::string_view("\\\\?\\Volume{1234}\\a")), "\\\\?\\Volume{1234}\\a");
    // The UTF-16 overload turns "\\?\UNC\" back into the two leading separators of a share.
    EXPECT_EQ(winpath::WithoutLongPrefix(std::u16string_view(u"\\\\?\\UNC\\srv\\share")), u"\\\\srv\\share");
    // Given a policy, ExtendedPath first normalises and only then prefixes: "c:/a/../b" becomes
    // "C:\\b", then "\\\\?\\C:\\b", with the drive letter raised.
    EXPECT_EQ(winpath::ExtendedPath(std::u16string_view(u"c:/a/../b"), winpath::kEngine), u"\\\\?\\C:\\b");
}

}  // namespace
