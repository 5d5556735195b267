// The codes Os::LastError() reports after a failed call, by name: the interface's own statuses, which every
// implementation reports alike. Their values are the system's error numbers, so the Win32 implementation
// hands the system's code on unchanged and the fake reports the same; callers compare against these names.
#pragma once

#include <cstdint>

namespace os {

struct ErrorCode {
    static constexpr std::uint32_t kSuccess = 0;
    static constexpr std::uint32_t kFileNotFound = 2;
    static constexpr std::uint32_t kPathNotFound = 3;
    static constexpr std::uint32_t kAccessDenied = 5;
    static constexpr std::uint32_t kInvalidHandle = 6;
    static constexpr std::uint32_t kNotSameDevice = 17;
    static constexpr std::uint32_t kNoMoreFiles = 18;
    static constexpr std::uint32_t kNotReady = 21;
    static constexpr std::uint32_t kCrc = 23;
    static constexpr std::uint32_t kSharingViolation = 32;
    static constexpr std::uint32_t kFileExists = 80;
    static constexpr std::uint32_t kInvalidParameter = 87;
    static constexpr std::uint32_t kDiskFull = 112;
    static constexpr std::uint32_t kCallNotImplemented = 120;
    static constexpr std::uint32_t kInvalidName = 123;
    static constexpr std::uint32_t kModNotFound = 126;
    static constexpr std::uint32_t kProcNotFound = 127;
    static constexpr std::uint32_t kDirNotEmpty = 145;
    static constexpr std::uint32_t kAlreadyExists = 183;
    static constexpr std::uint32_t kFilenameExcedRange = 206;
    static constexpr std::uint32_t kDirectory = 267;
    static constexpr std::uint32_t kClipboardNotOpen = 1418;
    static constexpr std::uint32_t kCantResolveFilename = 1921;
};

}  // namespace os
