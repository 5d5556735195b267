// The signatures that well-known file types begin with, and what they tell about a decrypted file.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/os/Os.h"

namespace zelvar::crypt {

enum class SignatureVerdict {
    Matches,       // the file begins as its type does
    Mismatch,      // its type has a signature and the file does not begin with it
    NotCheckable,  // a type without a signature in the table, or too few bytes to tell
};

// The most bytes of a file's beginning any signature looks at.
inline constexpr std::size_t kSignatureHeadBytes = 1024;

// `fileName` decides the type by its extension (without regard to case); `head` is the beginning of
// the file, up to kSignatureHeadBytes (all of it when the file is shorter).
SignatureVerdict CheckSignature(std::string_view fileName, std::string_view head);

// The same for a file on disk (UTF-8 path); a file that cannot be read is not checkable.
SignatureVerdict CheckFileSignature(os::Os& system, const std::string& path);

// What the signatures say about the targets of a decryption. The format holds no check value, so a
// wrong password shows only where a target's type has a signature.
struct TargetChecks {
    std::vector<std::string> suspicious;  // targets (UTF-8) whose beginning does not match their type
    std::size_t notCheckable = 0;         // targets whose type has no signature, or that are too short
};

// Checks the target of each decrypted source (UTF-8 paths of the completed sources).
TargetChecks CheckDecryptedTargets(os::Os& system, const std::vector<std::string>& completedSources);

}  // namespace zelvar::crypt
