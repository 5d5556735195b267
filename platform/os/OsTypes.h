// Plain types and the Windows constant values that the logic passes through the Os interface.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#ifdef _WIN32
#define ZV_WINAPI __stdcall
#else
#define ZV_WINAPI
#endif

namespace os {

using WindowId = std::uintptr_t;  // a window handle, 0 = none
using LibHandle = void*;

struct Point {
    int x = 0;
    int y = 0;
};

struct Size {
    int width = 0;
    int height = 0;
};

enum class RegRoot { ClassesRoot, CurrentUser, LocalMachine, Users, CurrentConfig, DynData };

enum class RegType : std::uint32_t { None = 0, Sz = 1, ExpandSz = 2, Binary = 3, Dword = 4, MultiSz = 7 };

// A registry value as stored: string types include their terminating NUL bytes.
struct RegValue {
    RegType type = RegType::None;
    std::vector<std::uint8_t> data;

    static RegValue String(const std::string& text);  // REG_SZ with its NUL
    static RegValue Dword(std::uint32_t number);
    bool operator==(const RegValue&) const = default;
};

// File attributes.
inline constexpr std::uint32_t kAttrReadOnly = 0x01;
inline constexpr std::uint32_t kAttrHidden = 0x02;
inline constexpr std::uint32_t kAttrSystem = 0x04;
inline constexpr std::uint32_t kAttrDirectory = 0x10;
inline constexpr std::uint32_t kAttrArchive = 0x20;
inline constexpr std::uint32_t kAttrNormal = 0x80;
inline constexpr std::uint32_t kAttrReparsePoint = 0x400;
inline constexpr std::uint32_t kInvalidAttributes = 0xFFFFFFFF;

struct FindData {
    std::string name;  // the entry's name (UTF-8), without its folder
    std::uint32_t attributes = 0;
    std::uint64_t sizeBytes = 0;
};

enum class FileMode {
    Read,          // existing file, reading
    ReadWrite,     // existing file, reading and writing in place
    CreateAlways,  // created or emptied, reading and writing ("w+")
    Append,        // created if missing, every write at the end ("a+")
    CreateNew,     // created, reading and writing; fails when anything of that name exists (the file is then ours)
};

// What a name leads to, asked of the object itself through a handle opened without following a link at the end
// of the path (a link is an object of its own). Two names reach the same object when volume and file ID agree,
// whatever their texts: a hard link, a second drive letter for the same folder, a share, "." and "..".
struct ObjectIdentity {
    std::uint32_t volumeSerial = 0;
    std::uint64_t fileId = 0;
    std::uint32_t linkCount = 1;  // the names a file has (hard links); 1 for folders
    std::uint32_t attributes = 0;

    bool SameObjectAs(const ObjectIdentity& other) const {
        return volumeSerial == other.volumeSerial && fileId == other.fileId;
    }
    bool IsLink() const { return (attributes & 0x400) != 0; }
    bool IsFolder() const { return (attributes & 0x10) != 0; }
};

// How many names a file has and its attributes, asked of the object itself as for ObjectIdentity, but
// without the volume's identity (which some systems answer only after a round to a service).
struct NameCount {
    std::uint32_t linkCount = 1;  // 1 for folders
    std::uint32_t attributes = 0;

    bool IsLink() const { return (attributes & 0x400) != 0; }
    bool IsFolder() const { return (attributes & 0x10) != 0; }
};

// What GetAttributes answered for a path, and LastError right after it (meaningful when the attributes are
// kInvalidAttributes).
struct AttributesAnswer {
    std::uint32_t attributes = 0;
    std::uint32_t error = 0;
};

// Error modes.
inline constexpr std::uint32_t kSemFailCriticalErrors = 0x0001;

// Drive types as GetDriveType reports them.
enum class DriveType : std::uint32_t {
    Unknown = 0,
    NoRootDir = 1,
    Removable = 2,
    Fixed = 3,
    Remote = 4,
    CdRom = 5,
    RamDisk = 6
};

struct VolumeInfo {
    std::string label;  // UTF-8
    std::uint32_t serial = 0;
    std::string fileSystem;
};

// What the medium under a drive says of itself.
struct DriveMedia {
    bool flash = false;  // no seek penalty, or it takes TRIM: it may keep remapped copies of old blocks
};

struct DiskSpace {
    std::int64_t freeToCaller = 0;
    std::int64_t total = 0;
    std::int64_t totalFree = 0;
};

struct RecycleBinInfo {
    std::int64_t items = 0;
    std::int64_t sizeBytes = 0;
};

struct OsVersion {
    std::uint32_t major = 0;
    std::uint32_t minor = 0;
    std::uint32_t build = 0;
    std::uint32_t platformId = 0;
};
inline constexpr std::uint32_t kPlatformWin32Windows = 1;  // Windows 95, 98 and ME
inline constexpr std::uint32_t kPlatformWin32Nt = 2;

struct LocalTime {
    int year = 0;
    int month = 0;    // 1..12
    int day = 0;      // 1..31
    int weekday = 0;  // 0 = Sunday
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;
    bool operator==(const LocalTime&) const = default;
};

// Message box styles and answers.
inline constexpr std::uint32_t kMbOk = 0x0;
inline constexpr std::uint32_t kMbYesNoCancel = 0x3;
inline constexpr std::uint32_t kMbYesNo = 0x4;
inline constexpr std::uint32_t kMbIconError = 0x10;
inline constexpr std::uint32_t kMbIconWarning = 0x30;
inline constexpr std::uint32_t kMbIconInformation = 0x40;
inline constexpr std::uint32_t kMbSystemModal = 0x1000;
inline constexpr std::uint32_t kMbTaskModal = 0x2000;
inline constexpr std::uint32_t kMbTopmost = 0x40000;
inline constexpr int kIdOk = 1;
inline constexpr int kIdCancel = 2;
inline constexpr int kIdYes = 6;
inline constexpr int kIdNo = 7;

// ExitWindowsEx flags.
inline constexpr std::uint32_t kEwxLogoff = 0x00;
inline constexpr std::uint32_t kEwxShutdown = 0x01;
inline constexpr std::uint32_t kEwxReboot = 0x02;
inline constexpr std::uint32_t kEwxForce = 0x04;
inline constexpr std::uint32_t kEwxPowerOff = 0x08;
inline constexpr std::uint32_t kEwxForceIfHung = 0x10;

// Shell file operation flags.
inline constexpr std::uint16_t kFofSilent = 0x0004;
inline constexpr std::uint16_t kFofNoConfirmation = 0x0010;
inline constexpr std::uint16_t kFofAllowUndo = 0x0040;
inline constexpr std::uint16_t kFofNoErrorUi = 0x0400;

// SHEmptyRecycleBin flags.
inline constexpr std::uint32_t kShErbNoConfirmation = 0x1;
inline constexpr std::uint32_t kShErbNoProgressUi = 0x2;
inline constexpr std::uint32_t kShErbNoSound = 0x4;

inline constexpr int kSwShowNormal = 1;

}  // namespace os
