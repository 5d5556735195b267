// The run over the file list when splitting: piece sizes and names, the description and batch files,
// messages, cancelling, write failures and what is left to destroy.
#include "zelvar/split/SplitRun.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/unit/split/SplitTestSupport.h"
#include "tests/unit/support/RecordingView.h"
#include "tests/unit/support/U8.h"
#include "zelvar/split/SplitDescription.h"
#include "zelvar/split/SplitNames.h"

namespace zelvar::split {
namespace {

using split_test::FilesIn;
using split_test::Pattern;
using testing::ElementsAre;
using testing_support::Own;
using testing_support::RecordingView;

// Compared with the view's notices after Own, so the ß must match exactly.
constexpr const char* kTooSmall = "Datei wird nicht aufgespalten, da Datei kleiner als Größe der Splitdatei";
constexpr const char* kBadData = "Geben Sie korrekte Daten ein";

// Entry 6 takes the custom text as bytes. Passing malformed text here exercises the refusal path.
SplitChoices Bytes(const std::string& size) {
    SplitChoices choices;
    choices.sizeEntry = 6;
    choices.customSize = size;
    choices.webAddress = "www.orvanta.de";
    choices.mailAddress = "info@orvanta.de";
    return choices;
}

// bySize off and an empty custom text, so only wantedPieces decides the size, through
// PieceSizeForCount.
SplitChoices Count(int pieces) {
    SplitChoices choices = Bytes("");
    choices.bySize = false;
    choices.wantedPieces = pieces;
    return choices;
}

class SplitRunTest : public testing::Test {
protected:
    SplitRunTest() { system.AddDrive('C'); }
    SplitRunResult RunOn(const std::vector<std::string>& files, const SplitChoices& choices) {
        SplitRun run(system, cancel, view);
        return run.Run(files, choices);
    }
    // Notice texts in the order they were shown, without styles, for ElementsAre.
    std::vector<std::string> Texts() {
        std::vector<std::string> texts;
        for (const auto& notice : view.notices) texts.push_back(notice.text);
        return texts;
    }
    // The pieces base.001 ... in order, as long as they exist.
    std::vector<std::string> Pieces(const std::string& folder, const std::string& base) {
        std::vector<std::string> pieces;
        // Stops at the first missing number. A gap would hide later pieces and show up as a short
        // count.
        for (int n = 1; auto content = system.FileContent(folder + PieceName(base, n)); ++n) pieces.push_back(*content);
        return pieces;
    }
    os::FakeOs system;
    bool cancel = false;
    RecordingView view;
};

// "number 10/3" gives size 10/3+1 = 4, so 4, 4, 2. "decimal comma in KB" gives 1536-byte pieces,
// so 3000 = 1536 + 1464. In the last case 3·1048576+5 = 3·1048577 + 2.
TEST_F(SplitRunTest, PiecesEndAtMultiplesOfThePieceSize) {
    const struct {
        const char* what;
        std::size_t fileSize;
        SplitChoices choices;
        std::vector<std::size_t> pieces;  // empty: not split
        const char* message;
    } cases[] = {
        {"exact multiple", 3000, Bytes("1000"), {1000, 1000, 1000}, nullptr},
        {"one byte more", 3001, Bytes("1000"), {1000, 1000, 1000, 1}, nullptr},
        {"as large as a piece", 1000, Bytes("1000"), {1000}, nullptr},
        {"smaller than a piece", 999, Bytes("1000"), {}, kTooSmall},
        {"empty by size", 0, Bytes("1"), {}, kTooSmall},
        {"empty by number", 0, Count(2), {}, kTooSmall},
        {"number 10/3", 10, Count(3), {4, 4, 2}, nullptr},
        {"decimal comma in KB",
         3000,
         [] {
             auto c = Bytes("1,5");
             c.sizeEntry = 7;
             return c;
         }(),
         {1536, 1464},
         nullptr},
        {"truncated to 0", 10, Bytes("0,4"), {}, kBadData},
        {"not a number", 10, Bytes("zehn"), {}, kBadData},
        {"negative", 10, Bytes("-3"), {}, kBadData},
        {"larger than 1 MiB buffer", 3 * 1048576 + 5, Bytes("1048577"), {1048577, 1048577, 1048577, 2}, nullptr},
    };
    // A new machine and view for each case, so notices and pieces from one case can't reach the
    // next.
    for (const auto& c : cases) {
        os::FakeOs machine;
        machine.AddDrive('C');
        RecordingView caseView;
        const std::string source = Pattern(c.fileSize);
        machine.AddFile("C:\\daten\\video.avi", source);
        SplitRun run(machine, cancel, caseView);
        const SplitRunResult result = run.Run({"C:\\daten\\video.avi"}, c.choices);
        std::vector<std::string> pieces;
        for (int n = 1; auto content = machine.FileContent("C:\\daten\\" + PieceName("video", n)); ++n) {
            pieces.push_back(*content);
        }
        ASSERT_EQ(pieces.size(), c.pieces.size()) << c.what;
        std::string joined;
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            EXPECT_EQ(pieces[i].size(), c.pieces[i]) << c.what << " piece " << i + 1;
            joined += pieces[i];
        }
        // Refusals must go to the view. A direct message box would stop an unattended run.
        EXPECT_TRUE(machine.MessageBoxes().empty()) << c.what;  // the run speaks through its view
        if (c.message) {
            ASSERT_EQ(caseView.notices.size(), 1u) << c.what;
            EXPECT_EQ(caseView.notices[0].text, Own(c.message)) << c.what;
            // The style is compared as a raw value. The join-mode refusal in
            // RunStoppersEndTheRunAtOnce expects another one.
            EXPECT_EQ(caseView.notices[0].style, 0x43040u);
            // A refused file gets no description and isn't offered for destroying.
            EXPECT_FALSE(machine.FileExists("C:\\daten\\video.split")) << c.what;
            EXPECT_TRUE(result.toDestroy.empty()) << c.what;
        } else {
            EXPECT_TRUE(caseView.notices.empty()) << c.what;
            EXPECT_EQ(joined, source) << c.what;
            // The description records the source's name, its full size and the number of pieces
            // actually written.
            EXPECT_EQ(machine.FileContent("C:\\daten\\video.split"),
                      FormatDescription("video.avi", static_cast<std::int64_t>(c.fileSize),
                                        static_cast<std::int64_t>(c.pieces.size())))
                << c.what;
            EXPECT_THAT(result.toDestroy, ElementsAre("C:\\daten\\video.avi")) << c.what;
        }
    }
}

// 1000 bytes split by number 1000 gives size 2 and 500 pieces, so tausend.500 holds the last two
// bytes. Then 1001 one-byte pieces reach four digits.
TEST_F(SplitRunTest, NumberModeWithAThousandPiecesNamesTheLastOnesWithFourDigits) {
    system.AddFile("C:\\d\\tausend.bin", Pattern(1000));
    (void)RunOn({"C:\\d\\tausend.bin"}, Count(1000));
    EXPECT_EQ(Pieces("C:\\d\\", "tausend").size(), 500u);
    EXPECT_EQ(system.FileContent("C:\\d\\tausend.500"), Pattern(1000).substr(998));

    system.AddFile("C:\\e\\viele.bin", Pattern(1001));
    (void)RunOn({"C:\\e\\viele.bin"}, Bytes("1"));
    // 1001 pieces plus the description plus the source.
    EXPECT_EQ(FilesIn(system, "C:\\e").size(), 1001u + 1 + 1);
    EXPECT_TRUE(system.FileExists("C:\\e\\viele.999"));
    EXPECT_EQ(system.FileContent("C:\\e\\viele.1000"), Pattern(1001).substr(999, 1));
    EXPECT_EQ(system.FileContent("C:\\e\\viele.1001"), Pattern(1001).substr(1000, 1));
    // Numbering starts at 001.
    EXPECT_FALSE(system.FileExists("C:\\e\\viele.000"));
}

// a.txt and a.doc share base "a". The second would need a.001 again, so it is refused and a.txt's
// outputs stay.
TEST_F(SplitRunTest, SameBaseNamesKeepTheEarlierOutput) {
    system.AddFile("C:\\d\\a.txt", Pattern(25, 1));
    system.AddFile("C:\\d\\a.doc", Pattern(15, 2));
    const SplitRunResult result = RunOn({"C:\\d\\a.txt", "C:\\d\\a.doc"}, Bytes("10"));
    EXPECT_EQ(system.FileContent("C:\\d\\a.split"), FormatDescription("a.txt", 25, 3));
    EXPECT_EQ(system.FileContent("C:\\d\\a.001"), Pattern(25, 1).substr(0, 10));
    EXPECT_EQ(system.FileContent("C:\\d\\a.003"), Pattern(25, 1).substr(20));
    // The overall bar counts files, refused ones included: range 2, position 2.
    EXPECT_EQ(view.overallMax, 2);
    EXPECT_EQ(view.overall, 2);
    EXPECT_THAT(result.toDestroy, ElementsAre("C:\\d\\a.txt"));
    EXPECT_THAT(SummaryText(result),
                testing::HasSubstr(Own("Fehler beim Aufspalten der Datei C:\\d\\a.doc: Die Zieldatei C:\\d\\a.001 "
                                       "existiert bereits und wird nicht überschrieben.")));
}

// The batch file replaces the description. It lands in a chosen folder that doesn't exist yet, so
// both levels are created. Names with a blank, + or & are quoted in the copy /b line.
TEST_F(SplitRunTest, BatchModeWritesTheBatchFileInsteadOfTheDescription) {
    system.AddFile("C:\\d\\a b+c&d.txt", Pattern(25));
    SplitChoices choices = Bytes("10");
    choices.batchMode = true;
    choices.chosenFolder = true;
    choices.folder = "C:\\ziel\\tief";
    const SplitRunResult result = RunOn({"C:\\d\\a b+c&d.txt"}, choices);
    EXPECT_FALSE(system.FileExists("C:\\ziel\\tief\\a b+c&d.split"));
    const std::string batch = system.FileContent("C:\\ziel\\tief\\a b+c&d.bat").value_or("");
    EXPECT_TRUE(
        batch.ends_with("pause  \r\nsetlocal DisableDelayedExpansion & copy /b \"a b+c&d.001\"+\"a b+c&d.002\"+\"a "
                        "b+c&d.003\"  \"a b+c&d.txt\"\r\n"));
    EXPECT_EQ(Pieces("C:\\ziel\\tief\\", "a b+c&d").size(), 3u);
    EXPECT_EQ(result.toDestroy.size(), 1u);
}

// chosenFolder without a folder makes folder creation fail. The run stops before the second file
// and before any piece.
TEST_F(SplitRunTest, RunStoppersEndTheRunAtOnce) {
    system.AddFile("C:\\d\\a.txt", Pattern(25));
    system.AddFile("C:\\d\\b.txt", Pattern(25));
    SplitChoices noFolder = Bytes("10");
    noFolder.chosenFolder = true;
    SplitRunResult result = RunOn({"C:\\d\\a.txt", "C:\\d\\b.txt"}, noFolder);
    EXPECT_TRUE(result.stoppedEarly);
    EXPECT_THAT(Texts(), ElementsAre("Ordner kann nicht erstellt werden!"));
    EXPECT_FALSE(system.FileExists("C:\\d\\a.001"));

    // A join over a non-.split file stops at once with its own notice and style.
    SplitChoices join;
    join.join = true;
    result = RunOn({"C:\\d\\a.txt"}, join);
    EXPECT_TRUE(result.stoppedEarly);
    EXPECT_EQ(view.notices.back().text, "Datei zum Zusammensetzen sollte die Dateiendung '.split' haben!");
    EXPECT_EQ(view.notices.back().style, 0x43030u);
}

// klein.txt (5 bytes) is below the 10-byte piece and weg.txt doesn't exist. Both are skipped with
// a notice, and the run goes on to c.txt.
TEST_F(SplitRunTest, OnlyCompletedSplitsAreLeftToDestroy) {
    system.AddFile("C:\\d\\a.txt", Pattern(25));
    system.AddFile("C:\\d\\klein.txt", Pattern(5));
    system.AddFile("C:\\d\\c.txt", Pattern(30));
    const SplitRunResult result =
        RunOn({"C:\\d\\a.txt", "C:\\d\\klein.txt", "C:\\d\\weg.txt", "C:\\d\\c.txt"}, Bytes("10"));
    EXPECT_THAT(result.toDestroy, ElementsAre("C:\\d\\a.txt", "C:\\d\\c.txt"));
    EXPECT_THAT(Texts(), ElementsAre(Own(kTooSmall), "Datei wurde nicht gefunden!"));
    EXPECT_THAT(SummaryText(result), testing::HasSubstr("Nicht gefunden: C:\\d\\weg.txt"));
}

TEST_F(SplitRunTest, AFailedWriteRemovesThePiecesAndKeepsTheSource) {
    system.AddFile("C:\\d\\a.txt", Pattern(25));
    // Drive E takes only 15 bytes, less than the 25 bytes of pieces, so a piece write fails.
    system.AddDrive('E', os::DriveType::Fixed, "NTFS", 1'000'000, 15);
    SplitChoices choices = Bytes("10");
    choices.chosenFolder = true;
    choices.folder = "E:\\";
    const SplitRunResult result = RunOn({"C:\\d\\a.txt"}, choices);
    EXPECT_TRUE(result.anyFailure);
    EXPECT_TRUE(result.toDestroy.empty());
    // Pieces already written are removed, so E is left empty.
    EXPECT_TRUE(FilesIn(system, "E:").empty());
    EXPECT_THAT(SummaryText(result), testing::HasSubstr("Fehler beim Aufspalten der Datei C:\\d\\a.txt"));
    EXPECT_TRUE(system.FileExists("C:\\d\\a.txt"));

    // The description file cannot be written: the pieces go as well.
    system.AddDrive('E', os::DriveType::Fixed, "NTFS", 1'000'000, 40);
    const SplitRunResult second = RunOn({"C:\\d\\a.txt"}, choices);
    EXPECT_TRUE(second.anyFailure);
    EXPECT_TRUE(FilesIn(system, "E:").empty());
}

// Cancel is set in the fourth ProcessMessages, during a.txt. The pieces written so far stay and
// get a description; b.txt is never started.
TEST_F(SplitRunTest, ACancelKeepsThePiecesAndDescribesThem) {
    system.AddFile("C:\\d\\a.txt", Pattern(100));
    system.AddFile("C:\\d\\b.txt", Pattern(100));
    system.SetTickStep(ProgressPacer::kIntervalMs);
    view.onProcess = [&](int call) {
        if (call == 4) cancel = true;
    };
    const SplitRunResult result = RunOn({"C:\\d\\a.txt", "C:\\d\\b.txt"}, Bytes("10"));
    EXPECT_TRUE(result.cancelled);
    EXPECT_TRUE(result.toDestroy.empty());
    const std::int64_t pieces = static_cast<std::int64_t>(Pieces("C:\\d\\", "a").size());
    EXPECT_GT(pieces, 0);
    EXPECT_LT(pieces, 10);
    // The description's count is the number of pieces written, not the 10 planned.
    EXPECT_EQ(system.FileContent("C:\\d\\a.split"), FormatDescription("a.txt", 100, pieces));
    EXPECT_FALSE(system.FileExists("C:\\d\\b.001"));
}

// A join stopped half-way consumed its pieces only in part: none of them is left to destroy.
TEST_F(SplitRunTest, ACancelledJoinLeavesNoPieceToDestroy) {
    // Ten 10-byte pieces of one pattern and a description for all 100 bytes.
    const std::string content = Pattern(100);
    for (int n = 1; n <= 10; ++n) system.AddFile("C:\\d\\" + PieceName("a", n), content.substr(10 * (n - 1), 10));
    system.AddFile("C:\\d\\a.split", FormatDescription("a.txt", 100, 10));
    system.SetTickStep(ProgressPacer::kIntervalMs);
    view.onProcess = [&](int call) {
        if (call == 4) cancel = true;
    };
    // Bytes("") only fills defaults; a join takes its size from the description.
    SplitChoices join = Bytes("");
    join.join = true;
    join.destroySources = true;
    const SplitRunResult result = RunOn({"C:\\d\\a.split"}, join);
    EXPECT_TRUE(result.cancelled);
    EXPECT_TRUE(result.toDestroy.empty());
    // The partly rebuilt a.txt is removed.
    EXPECT_FALSE(system.FileExists("C:\\d\\a.txt"));
    EXPECT_THAT(SummaryText(result), testing::HasSubstr("Abbruch durch Benutzerwunsch: a.txt nicht zusammengesetzt"));
}

TEST_F(SplitRunTest, NamesTheStoredFormatsCannotHoldAreRefused) {
    // A u8 literal is char8_t in C++20, so it is cast to get ordinary chars.
    const std::string name = reinterpret_cast<const char*>(u8"C:\\d\\报告.txt");
    system.AddFile(name, Pattern(25));
    system.AddFile("C:\\d\\video.001", Pattern(25));
    system.AddFile("C:\\d\\x.split", Pattern(25));
    // The non-Latin name can't be stored in the description. video.001 would be overwritten by its
    // own first piece, and x.split by its description.
    const SplitRunResult result = RunOn({name, "C:\\d\\video.001", "C:\\d\\x.split"}, Bytes("10"));
    EXPECT_TRUE(result.toDestroy.empty());
    // All three refused, so no output joins the three sources.
    EXPECT_THAT(FilesIn(system, "C:\\d"), testing::SizeIs(3));
    EXPECT_EQ(system.FileContent("C:\\d\\video.001"), Pattern(25));
    EXPECT_EQ(system.FileContent("C:\\d\\x.split"), Pattern(25));
    const std::string summary = SummaryText(result);
    EXPECT_THAT(summary, testing::HasSubstr("nicht geschrieben werden"));
    EXPECT_THAT(summary, testing::HasSubstr("Quelldatei selbst"));
}

// Three 1000-byte pieces give three "Working ..." lines before the closing prompt. The missing
// file adds no line.
TEST_F(SplitRunTest, TheTraceAndTheBarsFollowTheWork) {
    system.AddFile("C:\\d\\a.txt", Pattern(3000));
    (void)RunOn({"C:\\d\\a.txt", "C:\\d\\fehlt.txt"}, Bytes("1000"));
    EXPECT_EQ(view.trace, "\nWorking ...\nWorking ...\nWorking ...\n\nPress any key to continue ...");
    // 3000 / 1024 rounds down to 2.
    EXPECT_EQ(view.itemMax, 2);  // 3000 bytes counted in KiB
    // Each listed file is shown, the missing one as well.
    EXPECT_THAT(view.items, ElementsAre("C:\\d\\a.txt", "C:\\d\\fehlt.txt"));
}

}  // namespace
}  // namespace zelvar::split
