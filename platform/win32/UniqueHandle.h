// The one owner of Win32 handles for the program, the engine and Kestrun: header-only, so none of
// them links another to use it.
#pragma once

#include <windows.h>

#include <utility>

namespace handles {

// Owns one handle of the kind Traits describes (Type, Empty(), IsValid(), Close()) and closes it
// exactly once. Not copyable; moving hands the handle over and leaves the source empty. Closing
// keeps the thread's last error, so a failure's code survives the clean-up on the way out.
template <typename Traits>
class UniqueHandle {
public:
    using Type = typename Traits::Type;

    UniqueHandle() noexcept = default;
    explicit UniqueHandle(Type value) noexcept : value_(value) {}
    ~UniqueHandle() { Reset(); }
    UniqueHandle(UniqueHandle&& other) noexcept : value_(std::exchange(other.value_, Traits::Empty())) {}
    UniqueHandle& operator=(UniqueHandle&& other) noexcept {
        if (this != &other) Reset(std::exchange(other.value_, Traits::Empty()));
        return *this;
    }
    UniqueHandle(const UniqueHandle&) = delete;
    UniqueHandle& operator=(const UniqueHandle&) = delete;

    [[nodiscard]] Type Get() const noexcept { return value_; }
    [[nodiscard]] bool Valid() const noexcept { return Traits::IsValid(value_); }
    explicit operator bool() const noexcept { return Valid(); }

    // For the out-parameter of an opening call: closes what is held first.
    [[nodiscard]] Type* Receive() noexcept {
        Reset();
        return &value_;
    }
    // Gives up ownership, for a handle that something else now closes.
    Type Release() noexcept { return std::exchange(value_, Traits::Empty()); }
    // Closes what is held and takes `value` instead.
    void Reset(Type value = Traits::Empty()) noexcept {
        if (Valid() && value != value_) {
            const DWORD error = GetLastError();
            Traits::Close(value_);
            SetLastError(error);
        }
        value_ = value;
    }

private:
    Type value_ = Traits::Empty();
};

// Kernel objects. CreateFile and FindFirstFile report failure as INVALID_HANDLE_VALUE, most other
// calls as null; neither is ever a handle to close, whichever the owner starts from.
template <auto CloseFunction>
struct KernelTraits {
    using Type = HANDLE;
    static HANDLE Empty() noexcept { return nullptr; }
    static bool IsValid(HANDLE value) noexcept { return value != nullptr && value != INVALID_HANDLE_VALUE; }
    static void Close(HANDLE value) noexcept { CloseFunction(value); }
};

// The same, starting from INVALID_HANDLE_VALUE for callers that compare against it.
template <auto CloseFunction>
struct FileTraits : KernelTraits<CloseFunction> {
    static HANDLE Empty() noexcept { return INVALID_HANDLE_VALUE; }
};

// Handles of every other kind, for which null is the only empty value.
template <typename T, auto CloseFunction>
struct NullEmptyTraits {
    using Type = T;
    static T Empty() noexcept { return nullptr; }
    static bool IsValid(T value) noexcept { return value != nullptr; }
    static void Close(T value) noexcept { CloseFunction(value); }
};

using KernelHandle = UniqueHandle<KernelTraits<&CloseHandle>>;  // process, token, event...
using FileHandle = UniqueHandle<FileTraits<&CloseHandle>>;      // CreateFile
using FindHandle = UniqueHandle<FileTraits<&FindClose>>;        // FindFirstFile, FindFirstStream
using RegKey = UniqueHandle<NullEmptyTraits<HKEY, &RegCloseKey>>;

}  // namespace handles
