// Helpers of the split tests: contents that show a moved byte, and the files of a folder.
#pragma once

#include <string>
#include <vector>

#include "platform/os/fake/FakeOs.h"

namespace split_test {

// Content whose every byte depends on its position, so a moved or lost byte shows.
std::string Pattern(std::size_t size, unsigned seed = 7);
// The files of a folder (names only), sorted.
std::vector<std::string> FilesIn(os::FakeOs& system, const std::string& folder);

}  // namespace split_test
