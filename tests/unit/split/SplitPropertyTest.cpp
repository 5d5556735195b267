// join(split(x)) == x for sizes around the piece size, through the real jobs on the fake machine.
#include <random>

#include <gtest/gtest.h>

#include "tests/unit/split/SplitTestSupport.h"
#include "tests/unit/support/RecordingView.h"
#include "zelvar/split/JoinFileJob.h"
#include "zelvar/split/SplitFileJob.h"
#include "zelvar/split/SplitNames.h"

namespace zelvar::split {
namespace {

// Splits C:\in\datei.bin into pieces beside it and joins them into C:\out. completed also needs
// the piece count to match PieceCount. A missing output comes back as "<fehlt>", so the comparison
// shows a readable mismatch.
std::string RoundTrip(const std::string& content, std::int64_t pieceSize, bool& completed) {
    os::FakeOs system;
    system.AddDrive('C');
    system.AddFile("C:\\in\\datei.bin", content);
    system.AddFolder("C:\\out");
    testing_support::RecordingView view;
    const bool cancel = false;
    SplitFileJob splitter(system, cancel, view);
    const SplitOutcome split = splitter.Run(
        {"C:\\in\\datei.bin", "C:\\in\\", pieceSize, static_cast<std::int64_t>(content.size()), false, "", ""});
    JoinFileJob joiner(system, cancel, view);
    // The description is named relative to the source folder given next. The output goes to a
    // separate folder, so it can't be confused with the source.
    const JoinOutcome join = joiner.Run({"datei.split", "C:\\in\\", "C:\\out\\"});
    completed = split.status == JobStatus::Completed && join.status == JobStatus::Completed &&
                split.pieces == PieceCount(static_cast<std::int64_t>(content.size()), pieceSize);
    return system.FileContent("C:\\out\\datei.bin").value_or("<fehlt>");
}

TEST(SplitPropertyTest, JoinOfSplitIsTheIdentityAroundThePieceSize) {
    // A fixed seed, so the random sizes are the same on every run and a failure can be repeated.
    std::mt19937 random(20240305);
    // Pieces of 1 byte, around 512, 4096, and 1048577, one byte above the 1 MiB that
    // SplitRunTest's case names as the buffer.
    for (const std::int64_t piece : {std::int64_t{1}, std::int64_t{511}, std::int64_t{512}, std::int64_t{513},
                                     std::int64_t{4096}, std::int64_t{1048577}}) {
        // Sizes at each boundary. For piece 512: 1, 511, 512, 513, 1023, 1024, 1025.
        std::vector<std::int64_t> sizes = {1, piece - 1, piece, piece + 1, 2 * piece - 1, 2 * piece, 2 * piece + 1};
        // Pieces larger than the copy buffer: the boundaries inside and at the buffer's end are enough.
        if (piece > 4096) sizes = {piece, piece + 1, 2 * piece - 1};
        // Three random sizes from 1 to 3·piece+7, only for pieces up to 4096, so the large piece
        // keeps the test short.
        for (int i = 0; i < 3 && piece <= 4096; ++i) {
            sizes.push_back(std::uniform_int_distribution<std::int64_t>(1, 3 * piece + 7)(random));
        }
        for (const std::int64_t size : sizes) {
            // The split refuses files smaller than a piece, so those sizes are skipped; piece 512
            // drops 1 and 511. The cap keeps every size within three large pieces.
            if (size < 1 || size < piece || size > 3 * 1048577) continue;  // smaller files are not split
            const std::string content =
                split_test::Pattern(static_cast<std::size_t>(size), static_cast<unsigned>(size));
            bool completed = false;
            EXPECT_EQ(RoundTrip(content, piece, completed), content) << "size " << size << " piece " << piece;
            EXPECT_TRUE(completed) << "size " << size << " piece " << piece;
        }
    }
}

}  // namespace
}  // namespace zelvar::split
