// Open files and folder listings on Win32 handles.
#include "platform/os/win32/WinFile.h"

#include <algorithm>

#include "platform/os/win32/WinText.h"

namespace os::win {
namespace {

// ReadFile and WriteFile take 32-bit sizes; larger requests go in pieces.
constexpr std::size_t kMaxPiece = 0x40000000;

}  // namespace

// Fills the buffer in pieces of at most kMaxPiece bytes. result.bytes counts what arrived even
// when the status turns to EndOfFile or Failed partway, so a short read keeps its data. Example:
// asking 3 GiB of a file with 1 GiB left reads one full piece, then a read of 0 bytes, giving
// EndOfFile with bytes at 1 GiB.
ReadResult WinFile::Read(void* buffer, std::size_t sizeBytes) {
    auto* bytes = static_cast<char*>(buffer);
    ReadResult result;
    while (result.bytes < sizeBytes) {
        const auto piece = static_cast<DWORD>(std::min(sizeBytes - result.bytes, kMaxPiece));
        DWORD read = 0;
        if (!ReadFile(handle_.Get(), bytes + result.bytes, piece, &read, nullptr)) {
            // A read at the end of a file opened for overlapped or unbuffered use ends so.
            result.status = GetLastError() == ERROR_HANDLE_EOF ? ReadStatus::EndOfFile : ReadStatus::Failed;
            return result;
        }
        // A successful synchronous read of zero bytes means the pointer already stands at the end
        // of the file.
        if (read == 0) {
            result.status = ReadStatus::EndOfFile;
            return result;
        }
        result.bytes += read;
    }
    return result;
}

std::size_t WinFile::Write(const void* data, std::size_t sizeBytes) {
    // The pointer moves to the end before every write, so an earlier Seek cannot place appended
    // data. If that move fails, nothing is written and 0 comes back.
    if (append_) {
        LARGE_INTEGER end{};
        if (!SetFilePointerEx(handle_.Get(), end, nullptr, FILE_END)) return 0;
    }
    const auto* bytes = static_cast<const char*>(data);
    std::size_t done = 0;
    while (done < sizeBytes) {
        const auto piece = static_cast<DWORD>(std::min(sizeBytes - done, kMaxPiece));
        DWORD written = 0;
        // A write that succeeds with zero bytes would loop forever, so it ends the loop as a
        // failure does. The caller sees the shortfall in the returned count.
        if (!WriteFile(handle_.Get(), bytes + done, piece, &written, nullptr) || written == 0) break;
        done += written;
    }
    return done;
}

bool WinFile::Seek(std::int64_t offset) {
    if (offset < 0) {
        SetLastError(ERROR_NEGATIVE_SEEK);
        return false;
    }
    LARGE_INTEGER position{};
    position.QuadPart = offset;
    return SetFilePointerEx(handle_.Get(), position, nullptr, FILE_BEGIN) != FALSE;
}

std::int64_t WinFile::Position() {
    LARGE_INTEGER zero{};
    LARGE_INTEGER position{};
    // Moving by zero from FILE_CURRENT reads the pointer without changing it. The -1 on failure is
    // a value no real position takes.
    if (!SetFilePointerEx(handle_.Get(), zero, &position, FILE_CURRENT)) return -1;
    return position.QuadPart;
}

std::int64_t WinFile::Size() {
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(handle_.Get(), &size)) return -1;
    return size.QuadPart;
}

bool WinFile::Flush() { return FlushFileBuffers(handle_.Get()) != FALSE; }

bool WinDirListing::Next(FindData& entry) {
    // The entry fetched when the listing was opened goes out first. A default-made listing has no
    // pending entry and no valid handle, so its first Next is false.
    if (!hasPending_) {
        if (!handle_.Valid() || !FindNextFileW(handle_.Get(), &pending_)) return false;
    }
    hasPending_ = false;
    entry.name = Utf8(pending_.cFileName);
    entry.attributes = pending_.dwFileAttributes;
    entry.sizeBytes = (static_cast<std::uint64_t>(pending_.nFileSizeHigh) << 32) | pending_.nFileSizeLow;
    return true;
}

}  // namespace os::win
