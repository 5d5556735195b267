// Fuzz target: a recycle bin's "$I" record, read as the record reader and the report's names see it.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/os/fake/FakeOs.h"
#include "platform/text/Encoding.h"
#include "tests/fuzz/FuzzSupport.h"
#include "zelvar/shredding/RecycleRecord.h"

namespace {

bool HasControlCharacter(const std::string& text) {
    for (char c : text) {
        if (static_cast<unsigned char>(c) < 0x20) return true;
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The reader gets exactly the bytes of the record: a read past them is a sanitizer finding.
    const std::optional<zelvar::RecycleRecord> record = zelvar::ParseRecycleRecord(data, size);
    if (record) {
        const std::string& path = record->originalPath;
        fuzz::Check(record->version == 1 || record->version == 2, "a version other than 1 or 2 was read");
        fuzz::Check(!path.empty() && text::IsValidUtf8(path), "the path is empty or no UTF-8");
        fuzz::Check(!HasControlCharacter(path), "the path holds a control character");
        fuzz::Check((path.size() >= 3 && path[1] == ':' && path[2] == '\\') || path.rfind("\\\\", 0) == 0,
                    "the path is no drive path or share");
        const std::size_t units = text::Utf8ToUtf16(path).size();
        if (record->version == 2) {
            fuzz::Check(size == 28 + 2 * (units + 1), "a version 2 record of another size than its length says");
        } else {
            fuzz::Check(size <= 24 + 520 && 24 + 2 * (units + 1) <= size, "a version 1 path beyond its field");
        }
    }

    // The same bytes as a record in a user's bin, beside its item and a file of a deleted folder.
    os::FakeOs system;
    system.AddDrive('C');
    const std::string bin = "C:\\$Recycle.Bin\\S-1-5-21-7-1000";
    const std::string item = bin + "\\$RABC123.txt";
    const std::string inner = bin + "\\$RABC123.txt\\unter\\x.txt";
    system.AddFile(bin + "\\$IABC123.txt", std::string(reinterpret_cast<const char*>(data), size));
    system.AddFile(inner, "x");
    zelvar::RecycledNames names;
    names.ReadRecords(system, {bin + "\\$IABC123.txt", inner});
    for (const std::string& path : {item, inner, bin + "\\$IABC123.txt"}) {
        const std::string shown = names.Shown(path);
        // The report never loses the name of what was shredded, and never gains a line.
        fuzz::Check(shown.find(path) != std::string::npos, "the shown name drops the item's own path");
        fuzz::Check(!HasControlCharacter(shown), "the shown name holds a control character");
        fuzz::Check(record.has_value() || shown == path, "a record that does not parse renamed an item");
    }
    if (record) {
        fuzz::Check(names.Shown(item) == record->originalPath + " (im Papierkorb: " + item + ")",
                    "the item is not shown under the recorded path");
    }
    return 0;
}
