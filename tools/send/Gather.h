// Gathering one Explorer selection into one hand-over: Explorer starts a command-line verb once per
// selected object, so several ZelvarSend processes with the same switch start within moments of each other.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace zelvar_send {

// The paths of the whole selection when this process is to hand them to Zelvar: the first ZelvarSend of a
// switch collects the paths of those started after it until none has come for a short while. nullopt when
// another ZelvarSend took this process's paths into its own hand-over.
[[nodiscard]] std::optional<std::vector<std::wstring>> GatherSelection(const std::wstring& switchText,
                                                                       const std::vector<std::wstring>& paths);

// The paths of one message between two ZelvarSend processes; nullopt when the text is not such a list
// (empty, an empty line, a control character, half a surrogate pair), so nothing of it is taken.
[[nodiscard]] std::optional<std::vector<std::wstring>> ReadGatheredPaths(const std::wstring& text);

// The text that ReadGatheredPaths reads back: the paths, each ended by a line feed.
[[nodiscard]] std::wstring GatheredText(const std::vector<std::wstring>& paths);

}  // namespace zelvar_send
