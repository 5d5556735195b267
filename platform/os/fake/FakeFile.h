// Open files and folder listings of the fake file system.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/os/Os.h"
#include "platform/os/fake/FakeFileSystem.h"

namespace os::fake {

// An open handle on a fake file. Reads and writes act on the shared content at once, so what a test
// reads back is what a real file would hold; growth is charged to the drive's free space.
class FakeFile final : public File {
public:
    FakeFile(std::string path, FileMode mode, std::shared_ptr<FileData> data, std::shared_ptr<Space> space,
             std::shared_ptr<Journal> journal);
    ~FakeFile() override;
    FakeFile(const FakeFile&) = delete;
    FakeFile& operator=(const FakeFile&) = delete;

    ReadResult Read(void* buffer, std::size_t sizeBytes) override;
    std::size_t Write(const void* data, std::size_t sizeBytes) override;
    [[nodiscard]] bool Seek(std::int64_t offset) override;
    std::int64_t Position() override;
    std::int64_t Size() override;
    [[nodiscard]] bool Flush() override;

private:
    bool Writable() const { return mode_ != FileMode::Read; }

    std::string path_;
    FileMode mode_;
    std::shared_ptr<FileData> data_;
    std::shared_ptr<Space> space_;
    std::shared_ptr<Journal> journal_;
    std::int64_t position_ = 0;
};

// A listing taken at the moment it was opened: later changes to the folder do not show.
class FakeDirListing final : public DirListing {
public:
    explicit FakeDirListing(std::vector<FindData> entries) : entries_(std::move(entries)) {}
    [[nodiscard]] bool Next(FindData& entry) override;

private:
    std::vector<FindData> entries_;
    std::size_t next_ = 0;
};

}  // namespace os::fake
