// The engine's file system on Win32: exclusive writes, flushes to the device, links recognised by their handle too.
#include <windows.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "wipeengine/Paths.h"
#include "wipeengine/Win32Handles_win.h"
#include "wipeengine/WipeFs.h"

namespace wipe {

namespace {

using win::FindHandle;
using win::UniqueHandle;

FsStatus FromError(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
      return FsStatus::NotFound;
    case ERROR_ACCESS_DENIED:
      return FsStatus::AccessDenied;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      return FsStatus::Locked;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return FsStatus::DiskFull;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
      return FsStatus::Exists;
    case ERROR_DIR_NOT_EMPTY:
      return FsStatus::NotEmpty;
    default:
      return FsStatus::Failed;
  }
}

FsStatus LastError() { return FromError(GetLastError()); }

PathInfo InfoFromAttributes(DWORD attributes, DWORD sizeHigh, DWORD sizeLow) {
  PathInfo info;
  info.exists = true;
  info.directory = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  info.link = (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
  info.readOnly = (attributes & FILE_ATTRIBUTE_READONLY) != 0;
  info.special = (attributes & (FILE_ATTRIBUTE_COMPRESSED | FILE_ATTRIBUTE_ENCRYPTED | FILE_ATTRIBUTE_SPARSE_FILE |
                                FILE_ATTRIBUTE_OFFLINE)) != 0;
  info.size = (static_cast<uint64_t>(sizeHigh) << 32) | sizeLow;
  return info;
}

bool SameTextIgnoringCase(const std::string& a, const std::string& b) {
  return CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, a.c_str(), -1, b.c_str(), -1) == CSTR_EQUAL;
}

std::string FullLongPath(const std::string& path) {
  char full[MAX_PATH * 4];
  DWORD n = GetFullPathNameA(path.c_str(), sizeof full, full, nullptr);
  if (n == 0 || n >= sizeof full) return path;
  char longPath[MAX_PATH * 4];
  n = GetLongPathNameA(full, longPath, sizeof longPath);
  return n == 0 || n >= sizeof longPath ? std::string(full) : std::string(longPath);
}

// Volume serial and file index of a folder; false when it cannot be opened.
bool FolderIdentity(const std::string& folder, BY_HANDLE_FILE_INFORMATION& identity) {
  UniqueHandle handle(CreateFileA(folder.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                  nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  return handle.valid() && GetFileInformationByHandle(handle.get(), &identity);
}

class Win32File final : public WipeFile {
 public:
  Win32File(UniqueHandle handle, std::string path, bool keepTimes) : handle_(std::move(handle)), path_(std::move(path)) {
    keepTimes_ = keepTimes && GetFileTime(handle_.get(), &created_, &accessed_, &written_);
  }
  ~Win32File() override {
    if (keepTimes_) SetFileTime(handle_.get(), &created_, &accessed_, &written_);
  }

  bool ReachesElsewhere() override {
    FILE_ATTRIBUTE_TAG_INFO tag{};
    if (GetFileInformationByHandleEx(handle_.get(), FileAttributeTagInfo, &tag, sizeof tag) &&
        (tag.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
      return true;
    }
    char final[MAX_PATH * 4];
    const DWORD n = GetFinalPathNameByHandleA(handle_.get(), final, sizeof final, FILE_NAME_NORMALIZED);
    if (n == 0 || n >= sizeof final) return false;
    std::string reached(final);
    if (reached.rfind("\\\\?\\UNC\\", 0) == 0) {
      reached.erase(0, 6);  // "\\?\UNC\server" becomes "\\server"
      reached[0] = '\\';
    } else if (reached.rfind("\\\\?\\", 0) == 0) {
      reached.erase(0, 4);
    }
    const std::string named = FullLongPath(path_);
    if (!SameTextIgnoringCase(LastComponent(reached), LastComponent(named))) return true;
    const std::string reachedFolder = ParentWithSeparator(reached);
    const std::string namedFolder = ParentWithSeparator(named);
    BY_HANDLE_FILE_INFORMATION a{}, b{};
    if (FolderIdentity(reachedFolder, a) && FolderIdentity(namedFolder, b)) {
      return a.dwVolumeSerialNumber != b.dwVolumeSerialNumber || a.nFileIndexHigh != b.nFileIndexHigh ||
             a.nFileIndexLow != b.nFileIndexLow;
    }
    return !SameTextIgnoringCase(reachedFolder, namedFolder);
  }

  FsStatus Size(uint64_t& size) override {
    LARGE_INTEGER value{};
    if (!GetFileSizeEx(handle_.get(), &value)) return LastError();
    size = static_cast<uint64_t>(value.QuadPart);
    return FsStatus::Ok;
  }

  FsStatus Write(uint64_t offset, const uint8_t* data, size_t length, size_t& written) override {
    written = 0;
    while (written < length) {
      const DWORD chunk = static_cast<DWORD>(std::min<size_t>(length - written, 1u << 30));
      OVERLAPPED at{};
      const uint64_t position = offset + written;
      at.Offset = static_cast<DWORD>(position);
      at.OffsetHigh = static_cast<DWORD>(position >> 32);
      DWORD done = 0;
      if (!WriteFile(handle_.get(), data + written, chunk, &done, &at)) {
        written += done;
        return LastError();
      }
      if (done == 0) return FsStatus::DiskFull;
      written += done;
    }
    return FsStatus::Ok;
  }

  FsStatus Flush() override { return FlushFileBuffers(handle_.get()) ? FsStatus::Ok : LastError(); }

  FsStatus SetLength(uint64_t length) override {
    LARGE_INTEGER position{};
    position.QuadPart = static_cast<LONGLONG>(length);
    if (!SetFilePointerEx(handle_.get(), position, nullptr, FILE_BEGIN) || !SetEndOfFile(handle_.get())) {
      return LastError();
    }
    return FsStatus::Ok;
  }

 private:
  UniqueHandle handle_;
  std::string path_;
  bool keepTimes_ = false;
  FILETIME created_{}, accessed_{}, written_{};
};

FsStatus Open(const std::string& path, DWORD share, DWORD disposition, DWORD flags, bool keepTimes,
              std::unique_ptr<WipeFile>& file) {
  UniqueHandle handle(CreateFileA(path.c_str(), GENERIC_WRITE | FILE_READ_ATTRIBUTES, share, nullptr, disposition,
                                  flags, nullptr));
  if (!handle.valid()) return LastError();
  file = std::make_unique<Win32File>(std::move(handle), path, keepTimes);
  return FsStatus::Ok;
}

std::wstring Wide(const std::string& text) {
  const int n = MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, nullptr, 0);
  std::wstring wide(n > 0 ? n : 1, L'\0');
  if (n > 0) MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, wide.data(), n);
  wide.resize(wcslen(wide.c_str()));
  return wide;
}

std::string Narrow(const wchar_t* text) {
  const int n = WideCharToMultiByte(CP_ACP, 0, text, -1, nullptr, 0, nullptr, nullptr);
  std::string narrow(n > 0 ? n : 1, '\0');
  if (n > 0) WideCharToMultiByte(CP_ACP, 0, text, -1, narrow.data(), n, nullptr, nullptr);
  narrow.resize(strlen(narrow.c_str()));
  return narrow;
}

class Win32WipeFs final : public WipeFs {
 public:
  FsStatus Inspect(const std::string& path, PathInfo& info) override {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    info = PathInfo{};
    if (GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) {
      info = InfoFromAttributes(data.dwFileAttributes, data.nFileSizeHigh, data.nFileSizeLow);
      return FsStatus::Ok;
    }
    const FsStatus status = LastError();
    return status == FsStatus::NotFound ? FsStatus::Ok : status;
  }

  FsStatus SetNormalAttributes(const std::string& path) override {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return LastError();
    DWORD cleared = attributes & ~(FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
    if (cleared == attributes) return FsStatus::Ok;
    if (cleared == 0) cleared = FILE_ATTRIBUTE_NORMAL;
    return SetFileAttributesA(path.c_str(), cleared) ? FsStatus::Ok : LastError();
  }

  FsStatus OpenForWipe(const std::string& path, std::unique_ptr<WipeFile>& file) override {
    return Open(path, FILE_SHARE_READ, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, false, file);
  }

  FsStatus OpenForTip(const std::string& path, std::unique_ptr<WipeFile>& file) override {
    // Nobody else may have it open, mapped included: a file in use might not take its length back.
    return Open(path, 0, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, true, file);
  }

  FsStatus CreateTemp(const std::string& path, std::unique_ptr<WipeFile>& file) override {
    return Open(path, 0, CREATE_NEW, FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_SEQUENTIAL_SCAN, false, file);
  }

  uint32_t ClusterSize(const std::string& path) override {
    char full[MAX_PATH * 4];
    const DWORD n = GetFullPathNameA(path.c_str(), sizeof full, full, nullptr);
    if (n == 0 || n >= sizeof full) return 0;
    char root[MAX_PATH * 4];
    if (!GetVolumePathNameA(full, root, sizeof root)) return 0;
    DWORD sectorsPerCluster = 0, bytesPerSector = 0, freeClusters = 0, clusters = 0;
    if (!GetDiskFreeSpaceA(root, &sectorsPerCluster, &bytesPerSector, &freeClusters, &clusters)) return 0;
    return sectorsPerCluster * bytesPerSector;
  }

  FsStatus ListStreams(const std::string& path, std::vector<std::string>& names) override {
    names.clear();
    WIN32_FIND_STREAM_DATA data{};
    FindHandle find(FindFirstStreamW(Wide(path).c_str(), FindStreamInfoStandard, &data, 0));
    if (!find.valid()) {
      const DWORD error = GetLastError();
      // No streams, or a file system that has none (FAT).
      if (error == ERROR_HANDLE_EOF || error == ERROR_INVALID_FUNCTION || error == ERROR_NOT_SUPPORTED ||
          error == ERROR_INVALID_PARAMETER) {
        return FsStatus::Ok;
      }
      return FromError(error);
    }
    do {
      const std::string name = Narrow(data.cStreamName);
      if (!SameTextIgnoringCase(name, "::$DATA")) names.push_back(name);
    } while (FindNextStreamW(find.get(), &data));
    return GetLastError() == ERROR_HANDLE_EOF ? FsStatus::Ok : LastError();
  }

  FsStatus Rename(const std::string& from, const std::string& to) override {
    return MoveFileExA(from.c_str(), to.c_str(), 0) ? FsStatus::Ok : LastError();
  }

  FsStatus RemoveFile(const std::string& path) override {
    return DeleteFileA(path.c_str()) ? FsStatus::Ok : LastError();
  }

  FsStatus RemoveLink(const std::string& path, bool) override {
    // Deleted through a handle that is known to be the link itself: where the system resolves the
    // link on open (Wine), a delete by name would remove the target instead, so the link stays.
    UniqueHandle link(CreateFileA(path.c_str(), DELETE | FILE_READ_ATTRIBUTES,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                  FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!link.valid()) return LastError();
    FILE_ATTRIBUTE_TAG_INFO tag{};
    if (!GetFileInformationByHandleEx(link.get(), FileAttributeTagInfo, &tag, sizeof tag) ||
        !(tag.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
      return FsStatus::AccessDenied;
    }
    FILE_DISPOSITION_INFO dispose{};
    dispose.DeleteFile = TRUE;
    return SetFileInformationByHandle(link.get(), FileDispositionInfo, &dispose, sizeof dispose) ? FsStatus::Ok
                                                                                                  : LastError();
  }

  FsStatus FlushFolder(const std::string& path) override {
    UniqueHandle folder(CreateFileA(WithoutTrailingSeparators(path).c_str(), GENERIC_WRITE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!folder.valid()) return LastError();
    return FlushFileBuffers(folder.get()) ? FsStatus::Ok : LastError();
  }

  FsStatus CreateFolder(const std::string& path, bool hidden) override {
    if (!CreateDirectoryA(path.c_str(), nullptr)) {
      const FsStatus status = LastError();
      PathInfo info;
      if (status != FsStatus::Exists || Inspect(path, info) != FsStatus::Ok || !info.directory || info.link) {
        return status == FsStatus::Exists ? FsStatus::Failed : status;
      }
    }
    if (hidden) SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_HIDDEN);
    return FsStatus::Ok;
  }

  FsStatus RemoveFolder(const std::string& path) override {
    return RemoveDirectoryA(path.c_str()) ? FsStatus::Ok : LastError();
  }

  FsStatus ListFolder(const std::string& path, std::vector<FolderEntry>& entries) override {
    entries.clear();
    WIN32_FIND_DATAA data{};
    FindHandle find(FindFirstFileA(JoinPath(path, "*").c_str(), &data));
    if (!find.valid()) {
      const FsStatus status = LastError();
      return status == FsStatus::NotFound ? FsStatus::Ok : status;
    }
    do {
      const std::string name = data.cFileName;
      if (name == "." || name == "..") continue;
      entries.push_back({name, InfoFromAttributes(data.dwFileAttributes, data.nFileSizeHigh, data.nFileSizeLow)});
    } while (FindNextFileA(find.get(), &data));
    return FsStatus::Ok;
  }

  FsStatus FreeSpace(const std::string& root, uint64_t& freeBytes) override {
    ULARGE_INTEGER available{}, total{}, totalFree{};
    if (!GetDiskFreeSpaceExA(root.c_str(), &available, &total, &totalFree)) return LastError();
    freeBytes = available.QuadPart;
    return FsStatus::Ok;
  }
};

}  // namespace

WipeFs& SystemWipeFs() {
  static Win32WipeFs fs;
  return fs;
}

}  // namespace wipe
