// What the user reads when an encryption or decryption job is over.
#pragma once

#include <string>
#include <vector>

#include "zelvar/crypt/CryptJob.h"

namespace zelvar::crypt {

// The outcome as a Windows-1252 text for a message box: the counts of completed, skipped and failed
// files, each skipped or failed file with its reason, and a cancel. Long lists are cut after a few
// names.
std::string SummaryText(const CryptOutcome& outcome, Direction direction);

// True when anything did not go as asked: the message then carries the warning icon.
bool SummaryIsWarning(const CryptOutcome& outcome);

// Why a source was kept although its target was written: the target read back did not prove to hold it.
std::string CopyNotProvenText();

// What the summary adds when the `count` encrypted sources are shredded right after it.
std::string SourcesShreddedNextText(std::size_t count);

// The sources that were to be shredded after their encryption but still exist (UTF-8 paths).
std::string NotShreddedText(const std::vector<std::string>& sources);

}  // namespace zelvar::crypt
