// CopyProof: a plain read of every file written, hashed as it comes, with the window kept responsive.
#include "zelvar/split/CopyProof.h"

namespace zelvar::split {

std::string CopyNotProvenText() {
    return "Originaldatei behalten: die geschriebenen Dateien stimmen beim Zurücklesen nicht mit ihr überein.";
}

std::optional<ReadBack> ReadBackFiles(os::Os& system, SplitView& view, const std::vector<std::string>& paths,
                                      std::vector<char>& buffer) {
    view.Trace("\n\nChecking the written files ...");
    crypto::ContentHash hash;
    for (const std::string& path : paths) {
        view.ProcessMessages();
        std::unique_ptr<os::File> file = system.OpenFile(path, os::FileMode::Read);
        if (!file) return std::nullopt;
        const std::int64_t size = file->Size();
        std::int64_t got = 0;
        for (;;) {
            const os::ReadResult read = file->Read(buffer.data(), buffer.size());
            if (read.status == os::ReadStatus::Failed) return std::nullopt;
            hash.Add(buffer.data(), read.bytes);
            got += static_cast<std::int64_t>(read.bytes);
            if (read.status == os::ReadStatus::EndOfFile) break;
        }
        // The size taken before the reads must be what was read: a file that changed meanwhile proves nothing.
        if (size < 0 || got != size) return std::nullopt;
    }
    ReadBack result;
    result.bytes = static_cast<std::int64_t>(hash.Bytes());
    result.digest = hash.Finish();
    return result;
}

bool ProvesCopy(os::Os& system, SplitView& view, const std::vector<std::string>& paths, std::vector<char>& buffer,
                const crypto::ContentHash::Digest& expected, std::int64_t expectedBytes) {
    const std::optional<ReadBack> back = ReadBackFiles(system, view, paths, buffer);
    return back && back->bytes == expectedBytes && back->digest == expected;
}

}  // namespace zelvar::split
