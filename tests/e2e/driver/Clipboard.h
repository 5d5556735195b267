// The clipboard as the starting program of the family uses it: CF_TEXT in Windows-1252.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace e2e {

// Replaces the clipboard's content with cp1252Text as CF_TEXT. Under Wine the text outlives the test process
// only while another GUI process keeps the desktop alive: the keep-alive program does that for a test run.
[[nodiscard]] bool SetClipboardText(std::string_view cp1252Text);
// Replaces the clipboard's content with text as CF_UNICODETEXT, the form that holds every name; Windows makes the
// CF_TEXT form (with '?' or a look-alike for what the code page cannot spell) for programs that ask for it.
[[nodiscard]] bool SetClipboardUnicodeText(std::wstring_view text);
// The CF_TEXT content; nullopt when the clipboard holds no text (or cannot be opened).
std::optional<std::string> GetClipboardText();
// True when the clipboard holds no format at all.
bool IsClipboardEmpty();
[[nodiscard]] bool EmptyClipboardContent();

}  // namespace e2e
