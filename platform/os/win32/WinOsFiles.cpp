// WinOs: files, folders, error mode and drives.
#include "platform/os/win32/WinFile.h"
#include "platform/os/win32/WinOs.h"

namespace os::win {

std::unique_ptr<DirListing> WinOs::ListDirectory(const std::string& pattern) {
    WIN32_FIND_DATAA first{};
    FindHandle handle(FindFirstFileA(pattern.c_str(), &first));
    if (!handle.Valid()) {
        // The folder is there but nothing in it matches: an empty listing, not a failure.
        if (GetLastError() == ERROR_FILE_NOT_FOUND) return std::make_unique<WinDirListing>();
        return nullptr;
    }
    return std::make_unique<WinDirListing>(std::move(handle), first);
}

std::uint32_t WinOs::GetAttributes(const std::string& path) {
    return GetFileAttributesA(path.c_str());
}

bool WinOs::SetAttributes(const std::string& path, std::uint32_t attributes) {
    return SetFileAttributesA(path.c_str(), attributes) != FALSE;
}

bool WinOs::CreateDirectory(const std::string& path) {
    return CreateDirectoryA(path.c_str(), nullptr) != FALSE;
}

bool WinOs::RemoveDirectory(const std::string& path) {
    return RemoveDirectoryA(path.c_str()) != FALSE;
}

bool WinOs::DeleteFile(const std::string& path) {
    return DeleteFileA(path.c_str()) != FALSE;
}

bool WinOs::CopyFile(const std::string& from, const std::string& to, bool failIfExists) {
    return CopyFileA(from.c_str(), to.c_str(), failIfExists ? TRUE : FALSE) != FALSE;
}

bool WinOs::MoveFile(const std::string& from, const std::string& to) {
    return MoveFileA(from.c_str(), to.c_str()) != FALSE;
}

bool WinOs::MoveFileAtReboot(const std::string& from, const std::string& to) {
    return MoveFileExA(from.c_str(), to.empty() ? nullptr : to.c_str(),
                       MOVEFILE_DELAY_UNTIL_REBOOT | MOVEFILE_REPLACE_EXISTING) != FALSE;
}

std::unique_ptr<File> WinOs::OpenFile(const std::string& path, FileMode mode) {
    DWORD access = GENERIC_READ | GENERIC_WRITE;
    DWORD disposition = OPEN_EXISTING;
    switch (mode) {
        case FileMode::Read: access = GENERIC_READ; break;
        case FileMode::ReadWrite: break;
        case FileMode::CreateAlways: disposition = CREATE_ALWAYS; break;
        case FileMode::Append: disposition = OPEN_ALWAYS; break;
    }
    FileHandle handle(CreateFileA(path.c_str(), access, FILE_SHARE_READ, nullptr, disposition,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!handle.Valid()) return nullptr;
    return std::make_unique<WinFile>(std::move(handle), mode == FileMode::Append);
}

std::uint32_t WinOs::SetErrorMode(std::uint32_t mode) {
    return ::SetErrorMode(mode);
}

std::uint32_t WinOs::LogicalDrives() {
    return GetLogicalDrives();
}

DriveType WinOs::GetDriveType(const std::string& root) {
    return static_cast<DriveType>(GetDriveTypeA(root.c_str()));
}

std::optional<VolumeInfo> WinOs::VolumeInformation(const std::string& root) {
    char label[MAX_PATH + 1] = {};
    char fileSystem[MAX_PATH + 1] = {};
    DWORD serial = 0;
    if (GetVolumeInformationA(root.c_str(), label, sizeof label, &serial, nullptr, nullptr, fileSystem,
                              sizeof fileSystem)) {
        return VolumeInfo{label, serial, fileSystem};
    }
    // Some volumes (Wine on ext2, for one) refuse the label and serial but still name their file system.
    if (GetVolumeInformationA(root.c_str(), nullptr, 0, nullptr, nullptr, nullptr, fileSystem, sizeof fileSystem)) {
        return VolumeInfo{"", 0, fileSystem};
    }
    return std::nullopt;
}

std::optional<DiskSpace> WinOs::DiskFreeSpace(const std::string& root) {
    ULARGE_INTEGER freeToCaller{};
    ULARGE_INTEGER total{};
    ULARGE_INTEGER totalFree{};
    if (!GetDiskFreeSpaceExA(root.c_str(), &freeToCaller, &total, &totalFree)) return std::nullopt;
    return DiskSpace{static_cast<std::int64_t>(freeToCaller.QuadPart), static_cast<std::int64_t>(total.QuadPart),
                     static_cast<std::int64_t>(totalFree.QuadPart)};
}

}  // namespace os::win
