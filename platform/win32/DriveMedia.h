// What kind of medium holds a volume (spinning disk or flash), asked of the device below a drive
// letter: header-only, shared by the program (for its note) and the engine (for its trim).
#pragma once

#include <windows.h>
#include <winioctl.h>

#include <cstdint>
#include <optional>
#include <string>

#include "platform/win32/UniqueHandle.h"

namespace drive_media {

struct Answer {
    bool seekPenaltyKnown = false;
    bool seekPenalty = true;  // a spinning disk; false for flash
    bool trimKnown = false;
    bool trim = false;  // the device takes TRIM (unmap) requests
    // Flash, or a device that remaps what it is told is free: overwriting cannot reach every copy.
    [[nodiscard]] bool Flash() const { return (seekPenaltyKnown && !seekPenalty) || (trimKnown && trim); }
};

// Asks the device of the volume `letter` ('C') for its seek penalty and TRIM support; nullopt when
// the volume cannot be opened or answers neither (Wine, network drives, older drivers). Opening the
// volume without access rights needs no administrator.
inline std::optional<Answer> Query(wchar_t letter) {
    const std::wstring volume = std::wstring(L"\\\\.\\") + letter + L":";
    handles::FileHandle device(
        CreateFileW(volume.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr));
    if (!device.Valid()) return std::nullopt;
    Answer answer;
    STORAGE_PROPERTY_QUERY query{};
    query.QueryType = PropertyStandardQuery;
    query.PropertyId = StorageDeviceSeekPenaltyProperty;
    DEVICE_SEEK_PENALTY_DESCRIPTOR seek{};
    DWORD bytes = 0;
    if (DeviceIoControl(device.Get(), IOCTL_STORAGE_QUERY_PROPERTY, &query, sizeof query, &seek, sizeof seek, &bytes,
                        nullptr) &&
        bytes >= sizeof seek) {
        answer.seekPenaltyKnown = true;
        answer.seekPenalty = seek.IncursSeekPenalty != FALSE;
    }
    query.PropertyId = StorageDeviceTrimProperty;
    DEVICE_TRIM_DESCRIPTOR trim{};
    bytes = 0;
    if (DeviceIoControl(device.Get(), IOCTL_STORAGE_QUERY_PROPERTY, &query, sizeof query, &trim, sizeof trim, &bytes,
                        nullptr) &&
        bytes >= sizeof trim) {
        answer.trimKnown = true;
        answer.trim = trim.TrimEnabled != FALSE;
    }
    if (!answer.seekPenaltyKnown && !answer.trimKnown) return std::nullopt;
    return answer;
}

// The drive letter of a path ("C:\x", "\\?\C:\x"), or 0 for any other form (a share, a volume name).
inline wchar_t LetterOf(const std::wstring& path) {
    std::wstring rest = path;
    if (rest.rfind(L"\\\\?\\", 0) == 0) rest = rest.substr(4);
    if (rest.size() >= 2 && rest[1] == L':' && iswalpha(rest[0])) return static_cast<wchar_t>(towupper(rest[0]));
    return 0;
}

}  // namespace drive_media
