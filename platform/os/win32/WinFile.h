// Open files and folder listings on Win32 handles.
#pragma once

#include <string>

#include "platform/os/Os.h"
#include "platform/os/win32/WinHandles.h"

namespace os::win {

// An unbuffered file on a CreateFileW handle; in Append mode every write goes to the end.
class WinFile final : public File {
public:
    WinFile(FileHandle handle, bool append) : handle_(std::move(handle)), append_(append) {}

    ReadResult Read(void* buffer, std::size_t sizeBytes) override;
    std::size_t Write(const void* data, std::size_t sizeBytes) override;
    [[nodiscard]] bool Seek(std::int64_t offset) override;
    std::int64_t Position() override;
    std::int64_t Size() override;
    [[nodiscard]] bool Flush() override;

private:
    FileHandle handle_;
    bool append_;
};

// FindFirstFileW/FindNextFileW; the first entry is fetched when the listing is opened. Names are read
// wide and handed out in UTF-8, so every name comes back as itself (no best-fit look-alikes).
class WinDirListing final : public DirListing {
public:
    // An empty listing: the folder exists but nothing matched.
    WinDirListing() = default;
    WinDirListing(FindHandle handle, const WIN32_FIND_DATAW& first)
        : handle_(std::move(handle)), pending_(first), hasPending_(true) {}

    [[nodiscard]] bool Next(FindData& entry) override;

private:
    FindHandle handle_;
    WIN32_FIND_DATAW pending_{};
    bool hasPending_ = false;
};

}  // namespace os::win
