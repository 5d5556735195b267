// The file system's default entry: each step by name, for file systems that cannot hold an entry open.
#include "wipeengine/WipeFs.h"

namespace wipe {

namespace {

class PathEntry final : public WipeEntry {
public:
    PathEntry(WipeFs& fs, std::u16string path) : fs_(fs), path_(std::move(path)) {}

    FsStatus Rename(const std::u16string& to) override {
        const FsStatus status = fs_.Rename(path_, to);
        if (status == FsStatus::Ok) path_ = to;
        return status;
    }
    FsStatus Remove() override { return fs_.RemoveFile(path_); }

private:
    WipeFs& fs_;
    std::u16string path_;
};

}  // namespace

FsStatus StatusOfError(uint32_t win32Error) {
    // The values of the Win32 error codes (winerror.h), which this portable file cannot include.
    enum : uint32_t {
        kFileNotFound = 2,
        kPathNotFound = 3,
        kAccessDenied = 5,
        kSharingViolation = 32,
        kLockViolation = 33,
        kHandleDiskFull = 39,
        kFileExists = 80,
        kDiskFull = 112,
        kInvalidName = 123,
        kDirNotEmpty = 145,
        kAlreadyExists = 183,
    };
    // A call that failed without an error code (0) is a failure all the same.
    switch (win32Error) {
        case kFileNotFound:
        case kPathNotFound:
        case kInvalidName: return FsStatus::NotFound;
        case kAccessDenied: return FsStatus::AccessDenied;
        case kSharingViolation:
        case kLockViolation: return FsStatus::Locked;
        case kDiskFull:
        case kHandleDiskFull: return FsStatus::DiskFull;
        case kFileExists:
        case kAlreadyExists: return FsStatus::Exists;
        case kDirNotEmpty: return FsStatus::NotEmpty;
        default: return FsStatus::Failed;
    }
}

FsStatus WipeFs::OpenEntry(const std::u16string& path, std::unique_ptr<WipeEntry>& entry) {
    entry = std::make_unique<PathEntry>(*this, path);
    return FsStatus::Ok;
}

}  // namespace wipe
