// Memory inside another process, for control messages whose pointers Windows does not carry across processes.
#pragma once

#include <windows.h>

#include <cstddef>
#include <string>

namespace e2e {

// A block allocated in the process that owns a window, freed again on destruction.
class RemoteBuffer {
public:
    RemoteBuffer(HWND window, std::size_t sizeBytes);
    ~RemoteBuffer();
    RemoteBuffer(const RemoteBuffer&) = delete;
    RemoteBuffer& operator=(const RemoteBuffer&) = delete;

    bool Ok() const { return address_ != nullptr; }
    void* Address() const { return address_; }
    [[nodiscard]] bool Write(std::size_t offset, const void* data, std::size_t sizeBytes);
    [[nodiscard]] bool Read(std::size_t offset, void* data, std::size_t sizeBytes) const;

private:
    HANDLE process_ = nullptr;
    void* address_ = nullptr;
    std::size_t size_ = 0;
};

// Item texts through such a buffer; empty when the item does not exist or the process refused access.
std::string RemoteListViewItemText(HWND listView, int item, int subItem);
std::string RemoteComboBoxExItemText(HWND comboBoxEx, int index);

}  // namespace e2e
