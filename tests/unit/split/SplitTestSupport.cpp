// Helpers of the split tests.
#include "tests/unit/split/SplitTestSupport.h"

#include <algorithm>

namespace split_test {

// Each byte mixes a 32-bit state, stepped and wrapped at every position, with the low bits of its
// index; different seeds give different contents of the same size.
std::string Pattern(std::size_t size, unsigned seed) {
    std::string content(size, '\0');
    std::uint32_t state = seed * 2654435761u + 1;
    for (std::size_t i = 0; i < size; ++i) {
        state = state * 1103515245u + 12345u;
        content[i] = static_cast<char>((state >> 16) ^ i);
    }
    return content;
}

// A missing folder gives a null listing and so an empty list; sorting makes the result independent
// of listing order.
std::vector<std::string> FilesIn(os::FakeOs& system, const std::string& folder) {
    std::vector<std::string> names;
    const std::unique_ptr<os::DirListing> listing = system.ListDirectory(folder + "\\*");
    os::FindData entry;
    while (listing && listing->Next(entry)) {
        if (!(entry.attributes & os::kAttrDirectory)) names.push_back(entry.name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace split_test
