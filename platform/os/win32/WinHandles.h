// Owners for the Win32 handles the system services open: each closes its handle exactly once.
#pragma once

#include <utility>

#include "platform/os/win32/WinApi.h"

namespace os::win {

// Closes through Traits::Close and keeps the thread's last error, so a failure's code survives the
// clean-up that runs on the way out.
template <typename Traits>
class Owner {
public:
    using Type = typename Traits::Type;

    Owner() = default;
    explicit Owner(Type value) : value_(value) {}
    ~Owner() { Reset(); }
    Owner(Owner&& other) noexcept : value_(std::exchange(other.value_, Traits::Invalid())) {}
    Owner& operator=(Owner&& other) noexcept {
        if (this != &other) {
            Reset();
            value_ = std::exchange(other.value_, Traits::Invalid());
        }
        return *this;
    }
    Owner(const Owner&) = delete;
    Owner& operator=(const Owner&) = delete;

    Type Get() const { return value_; }
    bool Valid() const { return value_ != Traits::Invalid(); }
    // For the out-parameter of an opening call.
    Type* Receive() {
        Reset();
        return &value_;
    }
    // Gives up ownership, for a handle that something else now closes.
    Type Release() { return std::exchange(value_, Traits::Invalid()); }
    void Reset() {
        if (Valid()) {
            const DWORD error = GetLastError();
            Traits::Close(value_);
            SetLastError(error);
        }
        value_ = Traits::Invalid();
    }

private:
    Type value_ = Traits::Invalid();
};

struct FileHandleTraits {
    using Type = HANDLE;
    static HANDLE Invalid() { return INVALID_HANDLE_VALUE; }
    static void Close(HANDLE handle) { CloseHandle(handle); }
};

struct KernelHandleTraits {
    using Type = HANDLE;
    static HANDLE Invalid() { return nullptr; }
    static void Close(HANDLE handle) { CloseHandle(handle); }
};

struct FindHandleTraits {
    using Type = HANDLE;
    static HANDLE Invalid() { return INVALID_HANDLE_VALUE; }
    static void Close(HANDLE handle) { FindClose(handle); }
};

struct RegKeyTraits {
    using Type = HKEY;
    static HKEY Invalid() { return nullptr; }
    static void Close(HKEY key) { RegCloseKey(key); }
};

struct PidlTraits {
    using Type = LPITEMIDLIST;
    static LPITEMIDLIST Invalid() { return nullptr; }
    static void Close(LPITEMIDLIST pidl) { CoTaskMemFree(pidl); }
};

struct WindowTraits {
    using Type = HWND;
    static HWND Invalid() { return nullptr; }
    static void Close(HWND window) { DestroyWindow(window); }
};

struct GlobalMemoryTraits {
    using Type = HGLOBAL;
    static HGLOBAL Invalid() { return nullptr; }
    static void Close(HGLOBAL memory) { GlobalFree(memory); }
};

using FileHandle = Owner<FileHandleTraits>;
using KernelHandle = Owner<KernelHandleTraits>;
using FindHandle = Owner<FindHandleTraits>;
using RegKey = Owner<RegKeyTraits>;
using Pidl = Owner<PidlTraits>;
using WindowHandle = Owner<WindowTraits>;
using GlobalMemory = Owner<GlobalMemoryTraits>;

// The clipboard, open for the lifetime of this object.
class ClipboardSession {
public:
    explicit ClipboardSession(HWND owner);
    ~ClipboardSession();
    ClipboardSession(const ClipboardSession&) = delete;
    ClipboardSession& operator=(const ClipboardSession&) = delete;
    bool IsOpen() const { return open_; }

private:
    bool open_ = false;
};

// A locked view of a global memory block.
class GlobalView {
public:
    explicit GlobalView(HGLOBAL memory) : memory_(memory), data_(memory ? GlobalLock(memory) : nullptr) {}
    ~GlobalView() {
        if (data_ != nullptr) GlobalUnlock(memory_);
    }
    GlobalView(const GlobalView&) = delete;
    GlobalView& operator=(const GlobalView&) = delete;
    void* Data() const { return data_; }
    SIZE_T Size() const { return data_ ? GlobalSize(memory_) : 0; }

private:
    HGLOBAL memory_;
    void* data_;
};

// COM in this thread's apartment, as the shell's dialogs need it.
class OleScope {
public:
    OleScope() : initialised_(SUCCEEDED(OleInitialize(nullptr))) {}
    ~OleScope() {
        if (initialised_) OleUninitialize();
    }
    OleScope(const OleScope&) = delete;
    OleScope& operator=(const OleScope&) = delete;

private:
    bool initialised_;
};

}  // namespace os::win
