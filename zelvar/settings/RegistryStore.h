// The three registry helpers through which every setting is read and written.
#pragma once

#include <optional>
#include <string>

#include "platform/os/Os.h"

namespace zelvar {

// Root indexes as callers pass and keep them; the numbers are part of the helpers' interface and
// never change. An index outside the table means the current user.
enum class RegRootIndex : int {
    ClassesRoot = 0,
    CurrentUser = 1,
    LocalMachine = 2,
    Users = 3,
    CurrentConfig = 4,
    DynData = 5,
};

// The value forms, each with the type letter callers pass (compared exactly, lower case).
enum class RegForm : char {
    String = 's',        // REG_SZ, read and written as text
    Integer = 'i',       // REG_DWORD, decimal text
    Binary = 'b',        // REG_BINARY, "0A FF 10"
    MultiLines = 'z',    // REG_MULTI_SZ read as lines ended by "\n" (not written)
    MultiRaw = 'm',      // REG_MULTI_SZ written from NUL-separated text (not read)
    ExpandString = 'e',  // REG_EXPAND_SZ (not read)
};

// What DeleteReg removes, with its kind letter.
enum class RegDeleteKind : char { Subkey = 'k', Value = 'v' };

[[nodiscard]] os::RegRoot RootFromIndex(RegRootIndex rootIndex);
[[nodiscard]] os::RegRoot RootFromIndex(int rootIndex);
[[nodiscard]] std::optional<RegForm> RegFormFromLetter(const std::string& typeLetter);

// Returns the value in the given form (String, Integer, Binary, MultiLines); the empty text for a
// missing key or value, a value of another type, a form that is not read or any error.
std::string ReadReg(os::Os& system, RegRootIndex rootIndex, const std::string& key, const std::string& name,
                    RegForm form);

// Writes the value in the given form (String, Integer, Binary, MultiRaw, ExpandString), creating
// the key path; errors are swallowed. An Integer text whose whole part does not fit the 32 bits
// of a REG_DWORD (below -2147483648 or above 4294967295, "2e62", "inf", "nan") writes nothing.
void WriteReg(os::Os& system, RegRootIndex rootIndex, const std::string& key, const std::string& name,
              const std::string& value, RegForm form);

// Deletes the subkey or the value `name`; true only when something was deleted.
bool DeleteReg(os::Os& system, RegRootIndex rootIndex, const std::string& key, const std::string& name,
               RegDeleteKind kind);

// The same with the plain index and letters ("s", "i", "b", "z" to read; "s", "i", "b", "m", "e"
// to write; "k", "v" to delete); an unknown letter reads as empty and writes or deletes nothing.
std::string ReadReg(os::Os& system, int rootIndex, const std::string& key, const std::string& name,
                    const std::string& typeLetter);
void WriteReg(os::Os& system, int rootIndex, const std::string& key, const std::string& name, const std::string& value,
              const std::string& typeLetter);
bool DeleteReg(os::Os& system, int rootIndex, const std::string& key, const std::string& name,
               const std::string& kindLetter);

}  // namespace zelvar
