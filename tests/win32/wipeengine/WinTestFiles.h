// Helpers of the engine's Wine tests: a private temp folder, files with a marker, hard links, and the loaded
// zelvar.dll.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#define ZV_ENGINE_PROTOTYPES
#include "wipeengine/WipeEngineApi.h"

namespace wipe::wintest {

// A fresh folder under the temp path, removed with its contents when the object goes.
class TempFolder {
public:
    explicit TempFolder(const std::string& under = "");
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    [[nodiscard]] const std::string& Path() const { return path_; }
    [[nodiscard]] std::string operator/(const std::string& name) const { return path_ + "\\" + name; }

private:
    std::string path_;
};

void RemoveTree(const std::string& path);
// Writes and flushes to the device.
void WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes);
void FlushFolder(const std::string& path);
[[nodiscard]] std::vector<uint8_t> ReadFileBytes(const std::string& path);  // shares with any writer
[[nodiscard]] bool PathExists(const std::string& path);
[[nodiscard]] uint64_t FileSizeOf(const std::string& path);
[[nodiscard]] std::vector<std::string> ListNames(const std::string& folder);
[[nodiscard]] std::vector<uint8_t> MarkedBytes(const std::string& marker, size_t length);
[[nodiscard]] bool ContainsBytes(const std::vector<uint8_t>& haystack, const std::string& needle);

// The engine's entry points, bound by name from the zelvar.dll beside the test program, as Zelvar binds them.
struct Engine {
    HMODULE module = nullptr;
#define ZV_ENGINE_SLOT(name, type, my) type name = nullptr;
    ZV_ENGINE_ENTRY_POINTS(ZV_ENGINE_SLOT)
#undef ZV_ENGINE_SLOT

    static Engine& Get();
    [[nodiscard]] bool Bound() const;

    // Builds a context, hands it the items and starts it; 0 when anything failed.
    [[nodiscard]] ZvContext Start(int method, int passes, int options, const std::vector<std::string>& items,
                                  int action = ZV_ACTION_FILES);
    [[nodiscard]] bool Active(ZvContext c);
    void WaitIdle(ZvContext c);
    [[nodiscard]] std::vector<std::string> NotDestroyed(ZvContext c);
    [[nodiscard]] std::vector<int32_t> Reasons(ZvContext c);  // nichterfolgreich_Grund of each
    [[nodiscard]] std::string Text(ZvTextOutFn getter, ZvContext c);
};

}  // namespace wipe::wintest
