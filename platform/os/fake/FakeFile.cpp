// Open files and folder listings of the fake file system.
#include "platform/os/fake/FakeFile.h"

#include <algorithm>
#include <cstring>

#include "platform/os/ErrorCode.h"

namespace os::fake {

// Counts this handle on the shared FileData, as a writer or a reader by Writable(); the destructor
// takes it from the same count, since mode_ stays fixed.
FakeFile::FakeFile(std::string path, FileMode mode, std::shared_ptr<FileData> data, std::shared_ptr<Space> space,
                   std::shared_ptr<Journal> journal)
    : path_(std::move(path)),
      mode_(mode),
      data_(std::move(data)),
      space_(std::move(space)),
      journal_(std::move(journal)) {
    if (Writable()) {
        ++data_->writers;
    } else {
        ++data_->readers;
    }
}

FakeFile::~FakeFile() {
    if (Writable()) {
        --data_->writers;
    } else {
        --data_->readers;
    }
    // Every handle's close is journaled, whatever its mode.
    journal_->log.push_back("CloseFile " + path_);
}

ReadResult FakeFile::Read(void* buffer, std::size_t sizeBytes) {
    ReadResult result;
    const auto size = static_cast<std::int64_t>(data_->bytes.size());
    // A bad spot gives what lies before it and fails the read there.
    const std::int64_t readable = data_->unreadableFrom >= 0 ? std::min(size, data_->unreadableFrom) : size;
    // A position at or past the readable end gives 0 bytes rather than a negative count.
    const std::size_t available = position_ < readable ? static_cast<std::size_t>(readable - position_) : 0;
    result.bytes = std::min(sizeBytes, available);
    if (result.bytes > 0) std::memcpy(buffer, data_->bytes.data() + position_, result.bytes);
    position_ += static_cast<std::int64_t>(result.bytes);
    // Status is set only on a short read; a full read keeps ReadResult's own default.
    if (result.bytes < sizeBytes) {
        if (readable < size) {
            journal_->lastError = ErrorCode::kCrc;
            result.status = ReadStatus::Failed;
        } else {
            result.status = ReadStatus::EndOfFile;
        }
    }
    return result;
}

std::size_t FakeFile::Write(const void* data, std::size_t sizeBytes) {
    // Logged before the access check, so refused writes appear in the journal too.
    journal_->log.push_back("WriteFile " + path_ + " " + std::to_string(sizeBytes));
    if (!Writable()) {
        journal_->lastError = ErrorCode::kAccessDenied;
        return 0;
    }
    // Append moves to the end before each write, whatever Seek set.
    if (mode_ == FileMode::Append) position_ = static_cast<std::int64_t>(data_->bytes.size());
    const auto oldSize = static_cast<std::int64_t>(data_->bytes.size());
    // A full drive takes what still fits, as WriteFile does before it reports ERROR_DISK_FULL.
    const std::int64_t room = std::max<std::int64_t>(0, oldSize + std::max<std::int64_t>(0, space_->free) - position_);
    const std::size_t count =
        static_cast<std::size_t>(std::min<std::int64_t>(static_cast<std::int64_t>(sizeBytes), room));
    const std::int64_t end = position_ + static_cast<std::int64_t>(count);
    if (count > 0) {
        if (end > oldSize) {
            // Growth zero-fills any gap a seek past the end left, and the gap is charged to free
            // space as well.
            data_->bytes.resize(static_cast<std::size_t>(end), 0);
            space_->free -= end - oldSize;
        }
        std::memcpy(data_->bytes.data() + position_, data, count);
        position_ = end;
    }
    // A short write still returns what it wrote.
    if (count < sizeBytes) journal_->lastError = ErrorCode::kDiskFull;
    return count;
}

bool FakeFile::Seek(std::int64_t offset) {
    journal_->log.push_back("SeekFile " + path_ + " " + std::to_string(offset));
    // Positions past the end are accepted; only a negative offset is refused.
    if (offset < 0) {
        journal_->lastError = ErrorCode::kInvalidParameter;
        return false;
    }
    position_ = offset;
    return true;
}

std::int64_t FakeFile::Position() { return position_; }

std::int64_t FakeFile::Size() { return static_cast<std::int64_t>(data_->bytes.size()); }

bool FakeFile::Flush() {
    journal_->log.push_back("FlushFile " + path_);
    if (!Writable()) {
        journal_->lastError = ErrorCode::kAccessDenied;  // FlushFileBuffers needs write access
        return false;
    }
    return true;
}

// Hands out each entry once in stored order, then false.
bool FakeDirListing::Next(FindData& entry) {
    if (next_ >= entries_.size()) return false;
    entry = entries_[next_++];
    return true;
}

}  // namespace os::fake
