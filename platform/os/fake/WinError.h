// The Windows error codes (GetLastError values) that the fake reports and tests compare against.
#pragma once

#include <cstdint>

namespace os {

// Each constant is the number Windows reports through GetLastError for the error its name gives. A
// code from WinOs::LastError or from the fake therefore compares equal to the constant of the same
// meaning. Only kSuccess is zero; every other value is a failure. The header needs nothing but
// <cstdint>, so code built without windows.h can still name these codes.
struct WinError {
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
