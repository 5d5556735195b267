// Cross-process item reads: the request structure and its text buffer live in the control's own process.
#include "tests/e2e/driver/RemoteMemory.h"

#include <commctrl.h>

#include "tests/e2e/driver/Text.h"

namespace e2e {
namespace {

// Upper limit on item text, in wide characters. The remote buffer reserves this much room after
// the structure, and cchTextMax passes the same limit to the control, so a longer text is cut off
// by the control itself.
constexpr int kMaxItemChars = 4096;
// With SMTO_ABORTIFHUNG the send gives up after this many milliseconds, or sooner when the owner
// is hung, so a frozen program makes the read fail instead of blocking the driver.
constexpr UINT kSendTimeoutMs = 5000;

// Sends message with a structure of type Item at the start of a remote buffer followed by room for the text;
// fills the structure's text pointer and size through prepare, then reads the text back.
template <class Item, class Prepare>
std::string RemoteItemText(HWND control, UINT message, WPARAM wParam, Prepare prepare) {
    // The text area starts right after the structure. For LVITEMW the block is sizeof(LVITEMW) +
    // 4096 * 2 bytes, and the text begins at offset sizeof(LVITEMW).
    constexpr std::size_t kTextOffset = sizeof(Item);
    RemoteBuffer buffer(control, kTextOffset + kMaxItemChars * sizeof(wchar_t));
    if (!buffer.Ok()) return {};
    Item item{};
    // The pointer given to prepare is an address in the control's process, computed from the
    // remote base. It is only stored in the structure and never dereferenced here.
    prepare(item, reinterpret_cast<wchar_t*>(static_cast<char*>(buffer.Address()) + kTextOffset));
    // A terminating zero is written first so that, when the control copies no text, the read-back
    // still finds an empty string.
    const wchar_t nothing = L'\0';
    if (!buffer.Write(0, &item, sizeof(item)) || !buffer.Write(kTextOffset, &nothing, sizeof(nothing))) return {};
    // The message's return value is not used: success is judged only by the send and by the
    // read-back.
    DWORD_PTR answer = 0;
    if (!SendMessageTimeoutW(control, message, wParam, reinterpret_cast<LPARAM>(buffer.Address()), SMTO_ABORTIFHUNG,
                             kSendTimeoutMs, &answer)) {
        return {};
    }
    // The whole text area is read back and then cut at its first zero.
    std::wstring text(kMaxItemChars, L'\0');
    if (!buffer.Read(kTextOffset, text.data(), text.size() * sizeof(wchar_t))) return {};
    text.resize(text.find(L'\0'));
    return AnsiFromWide(text);
}

}  // namespace

// Needs rights to allocate, read and write memory in the owning process. When OpenProcess fails,
// address_ stays null and Ok() reports false.
RemoteBuffer::RemoteBuffer(HWND window, std::size_t sizeBytes) {
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    process_ = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, pid);
    if (process_ == nullptr) return;
    // The pages are committed at once. A null result is tested by Ok, Write and Read, so the size
    // recorded below is never used without a block.
    address_ = VirtualAllocEx(process_, nullptr, sizeBytes, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    size_ = sizeBytes;
}

// The block is released before the process handle it depends on is closed.
RemoteBuffer::~RemoteBuffer() {
    if (address_ != nullptr) VirtualFreeEx(process_, address_, 0, MEM_RELEASE);
    if (process_ != nullptr) CloseHandle(process_);
}

// offset + sizeBytes must stay within the allocated size, and a partial copy counts as failure;
// Read applies the same rules.
bool RemoteBuffer::Write(std::size_t offset, const void* data, std::size_t sizeBytes) {
    SIZE_T written = 0;
    return address_ != nullptr && offset + sizeBytes <= size_ &&
           WriteProcessMemory(process_, static_cast<char*>(address_) + offset, data, sizeBytes, &written) &&
           written == sizeBytes;
}

bool RemoteBuffer::Read(std::size_t offset, void* data, std::size_t sizeBytes) const {
    SIZE_T read = 0;
    return address_ != nullptr && offset + sizeBytes <= size_ &&
           ReadProcessMemory(process_, static_cast<const char*>(address_) + offset, data, sizeBytes, &read) &&
           read == sizeBytes;
}

// wParam carries the row index, and iSubItem picks the column, with 0 being the item's own label.
std::string RemoteListViewItemText(HWND listView, int item, int subItem) {
    return RemoteItemText<LVITEMW>(listView, LVM_GETITEMTEXTW, static_cast<WPARAM>(item),
                                   [&](LVITEMW& request, wchar_t* remoteText) {
                                       request.iSubItem = subItem;
                                       request.pszText = remoteText;
                                       request.cchTextMax = kMaxItemChars;
                                   });
}

// For a ComboBoxEx the index goes into iItem and wParam stays 0; the mask asks for the text only.
std::string RemoteComboBoxExItemText(HWND comboBoxEx, int index) {
    return RemoteItemText<COMBOBOXEXITEMW>(comboBoxEx, CBEM_GETITEMW, 0,
                                           [&](COMBOBOXEXITEMW& request, wchar_t* remoteText) {
                                               request.mask = CBEIF_TEXT;
                                               request.iItem = index;
                                               request.pszText = remoteText;
                                               request.cchTextMax = kMaxItemChars;
                                           });
}

}  // namespace e2e
