// Owners for the Win32 handles the system services open: each closes its handle exactly once.
#pragma once

#include "platform/os/win32/WinApi.h"
#include "platform/win32/UniqueHandle.h"

namespace os::win {

using handles::FileHandle;
using handles::FindHandle;
using handles::KernelHandle;
using handles::RegKey;
using Pidl = handles::UniqueHandle<handles::NullEmptyTraits<LPITEMIDLIST, &CoTaskMemFree>>;
using WindowHandle = handles::UniqueHandle<handles::NullEmptyTraits<HWND, &DestroyWindow>>;
using GlobalMemory = handles::UniqueHandle<handles::NullEmptyTraits<HGLOBAL, &GlobalFree>>;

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
