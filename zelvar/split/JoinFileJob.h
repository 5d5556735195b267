// Joining the pieces named by one split description file back into the file they came from.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/os/Os.h"
#include "zelvar/split/CreatedFiles.h"
#include "zelvar/split/SplitFileJob.h"
#include "zelvar/split/SplitView.h"

namespace zelvar::split {

struct JoinRequest {
    std::string descriptionName;    // the description file's name, without folder (UTF-8)
    std::string sourceFolder;       // the folder of the description and the pieces, with a backslash
    std::string destinationFolder;  // the folder of the rebuilt file, with a backslash
    // The rebuilt file is read back under its name and proven to hold the pieces before the join
    // counts as completed; wanted when the pieces are destroyed afterwards.
    bool proveCopy = false;
};

struct JoinOutcome {
    JobStatus status = JobStatus::Failed;
    std::string outputName;                   // the rebuilt file's name (UTF-8); empty when not known
    std::vector<std::string> consumed;        // the pieces in order, then the description file (a good join)
    std::vector<os::ObjectIdentity> created;  // the rebuilt file (a good join)
    std::string problem;                      // why it failed, German, UTF-8 (names as they are)
};

// The pieces are copied into a new temporary file in the destination folder, which takes the output name
// only after its length matched the description. A file of the output name is never replaced: when one is
// there (before the join or by the time the name is taken) it stays as it was and the join is not done. A
// failed or cancelled join removes its temporary file and nothing else.
class JoinFileJob {
public:
    static constexpr std::size_t kBufferBytes = 1 << 20;

    JoinFileJob(os::Os& system, const bool& cancelRequested, SplitView& view);
    JoinOutcome Run(const JoinRequest& request);

private:
    struct Plan;
    [[nodiscard]] bool ReadPlan(const JoinRequest& request, Plan& plan, JoinOutcome& outcome);
    [[nodiscard]] bool CheckPieces(Plan& plan, JoinOutcome& outcome);
    [[nodiscard]] bool CopyPieces(Plan& plan, os::File& output, JoinOutcome& outcome);
    [[nodiscard]] bool ProveOutput(Plan& plan);
    [[nodiscard]] bool CheckOutput(const Plan& plan, JoinOutcome& outcome);
    std::unique_ptr<os::File> CreateTemporary(const std::string& folder, CreatedFiles& made, std::string& pathOut);

    os::Os& system_;
    const bool& cancelRequested_;
    SplitView& view_;
    std::vector<char> buffer_;
};

}  // namespace zelvar::split
