// What the user reads when an encryption or decryption job is over.
#pragma once

#include <string>
#include <vector>

#include "zelvar/crypt/CryptJob.h"
#include "zelvar/crypt/FileSignature.h"

namespace zelvar::crypt {

// The outcome as a UTF-8 text for a message box (names as they are): the counts of completed, skipped and failed
// files, each skipped or failed file with its reason, and a cancel. Long lists are cut after a few
// names. With `checks` (decryption) the targets whose beginning does not fit their type are counted
// apart from the decrypted ones and named, and those that could not be checked are counted.
std::string SummaryText(const CryptOutcome& outcome, Direction direction, const TargetChecks* checks = nullptr);

// True when anything did not go as asked: the message then carries the warning icon.
bool SummaryIsWarning(const CryptOutcome& outcome, const TargetChecks* checks = nullptr);

// Why a source was kept although its target was written: the target read back did not prove to hold it.
std::string CopyNotProvenText();

}  // namespace zelvar::crypt
