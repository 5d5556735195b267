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

FsStatus WipeFs::OpenEntry(const std::u16string& path, std::unique_ptr<WipeEntry>& entry) {
    entry = std::make_unique<PathEntry>(*this, path);
    return FsStatus::Ok;
}

}  // namespace wipe
