// The bins' "$I" records: both versions read, every damaged or lying record refused, and the names
// the report gives the bins' items with them.
#include "zelvar/shredding/RecycleRecord.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/os/fake/FakeOs.h"
#include "platform/text/Encoding.h"
#include "tests/unit/support/U8.h"

namespace zelvar {
namespace {

using testing_support::U8;

// Appends value as count bytes, lowest first, which is little-endian order. For example, Put(b,
// 0x0102, 2) appends 0x02 and then 0x01.
void Put(std::string& bytes, std::uint64_t value, int count) {
    for (int i = 0; i < count; ++i) bytes.push_back(static_cast<char>(value >> (8 * i)));
}

// Writes each UTF-16 unit as two little-endian bytes. A character outside the basic plane is
// already two units, a surrogate pair, in a u16string.
std::string Utf16(const std::u16string& text) {
    std::string bytes;
    for (char16_t unit : text) Put(bytes, unit, 2);
    return bytes;
}

// Three 8-byte fields, 24 bytes in all, so a record's path data starts at offset 24. The cases
// below cut and splice at that offset.
std::string Header(std::uint64_t version) {
    std::string bytes;
    Put(bytes, version, 8);
    Put(bytes, 123456, 8);                 // size
    Put(bytes, 0x01DB5A2F3C4D0000ull, 8);  // deletion time
    return bytes;
}

// Version 1: the path in a field of 260 units.
std::string Version1(const std::u16string& path) {
    std::string field = Utf16(path);
    // 260 units of 2 bytes make the 520-byte field, filled with zeros after the path, so a version
    // 1 record built here is always 544 bytes.
    field.resize(520, '\0');
    return Header(1) + field;
}

// Version 2: the length in units with the terminator, then the path and its terminator.
std::string Version2(const std::u16string& path, std::int64_t lengthDelta = 0) {
    std::string bytes = Header(2);
    // lengthDelta makes the field disagree with the path. The sum goes through a signed type, so a
    // 5-unit path writes 6, and with a delta of -1 it writes 5.
    Put(bytes, static_cast<std::uint64_t>(static_cast<std::int64_t>(path.size() + 1) + lengthDelta), 4);
    return bytes + Utf16(path) + std::string(2, '\0');
}

std::optional<RecycleRecord> Parse(const std::string& bytes) {
    return ParseRecycleRecord(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

TEST(RecycleRecordTest, ReadsBothVersions) {
    // The path mixes Latin, Cyrillic and an emoji that takes a surrogate pair, and it must come
    // back as the same text in UTF-8.
    const std::u16string path = u"C:\\Users\\Jörg\\Документы\\Bericht 😀.txt";
    const std::string expected = U8(u8"C:\\Users\\Jörg\\Документы\\Bericht 😀.txt");
    for (const std::string& bytes : {Version1(path), Version2(path)}) {
        const std::optional<RecycleRecord> record = Parse(bytes);
        ASSERT_TRUE(record) << bytes.size();
        EXPECT_EQ(record->originalPath, expected);
        EXPECT_EQ(record->sizeBytes, 123456u);
        EXPECT_EQ(record->deletedAt, 0x01DB5A2F3C4D0000ull);
    }
    EXPECT_EQ(Parse(Version1(path))->version, 1);
    EXPECT_EQ(Parse(Version2(path))->version, 2);
    // A share, and a version 1 record whose field was not filled to its end.
    EXPECT_EQ(Parse(Version2(u"\\\\server\\daten\\a.txt"))->originalPath, "\\\\server\\daten\\a.txt");
    // A version 1 record may stop right after the path's terminator rather than filling all 260
    // units.
    EXPECT_EQ(Parse(Header(1) + Utf16(u"D:\\a.txt") + std::string(2, '\0'))->originalPath, "D:\\a.txt");
    // The longest path there is.
    const std::u16string longest = u"C:\\" + std::u16string(32764, u'x');
    EXPECT_TRUE(Parse(Version2(longest)));
}

TEST(RecycleRecordTest, RefusesWhatIsNoRecordOrLies) {
    const std::u16string path = u"C:\\Users\\a\\Bericht.txt";
    const std::string v1 = Version1(path);
    const std::string v2 = Version2(path);
    std::string unterminatedV1 = Header(1) + Utf16(std::u16string(260, u'a'));
    unterminatedV1.replace(24, 6, Utf16(u"C:\\"));
    // Header(2) is 24 bytes and the length field 4 more, so a cut at 20 falls in the header and
    // one at 26 falls in the length. The version 1 cut at 34 keeps five units of path.
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"header cut short", v2.substr(0, 20)},
        {"version 2 without its length", v2.substr(0, 26)},
        {"version 2 cut in the path", v2.substr(0, v2.size() - 6)},
        {"version 2 without its terminator", v2.substr(0, v2.size() - 2)},
        {"version 2 with bytes after its path", v2 + "xx"},
        {"version 2 length one too long", Version2(path, 1)},
        {"version 2 length one too short", Version2(path, -1)},
        {"version 2 length far beyond the bytes", Version2(path, 0x7FFFFFF0)},
        {"version 2 length zero", Header(2) + std::string(4, '\0')},
        {"version 2 length beyond any path", Version2(u"C:\\" + std::u16string(32765, u'x'))},
        {"version 2 terminator inside the length", Version2(path.substr(0, 3) + u'\0' + path.substr(4))},
        {"version 1 cut in the path", v1.substr(0, 24 + 10)},
        {"version 1 without any terminator", unterminatedV1},
        {"version 1 longer than its field", v1 + "xx"},
        {"unknown version", Header(3) + v2.substr(24)},
        {"version 0", Header(0) + v1.substr(24)},
        {"empty path", Version2(u"")},
        {"relative path", Version2(u"Users\\a.txt")},
        {"a line break in the path", Version2(u"C:\\a\r\nBei folgende Dateien traten Fehler auf:")},
        {"a lone high surrogate", Version2(u"C:\\a\xD83D.txt")},
        {"a lone low surrogate", Version2(u"C:\\a\xDE00.txt")},
        {"a high surrogate at the end", Version2(u"C:\\a\xD83D")},
        {"odd byte count", v2 + "x"},
        {"larger than any record", Header(2) + std::string(kRecycleRecordMaxBytes, 'x')},
    };
    for (const auto& c : cases) EXPECT_FALSE(Parse(c.bytes)) << c.what;
    // A null buffer with a size of 100 is refused too.
    EXPECT_FALSE(ParseRecycleRecord(nullptr, 100));
}

class RecycledNamesTest : public testing::Test {
protected:
    // One user's bin on C holds a version 2 record for a file, a version 1 record for a folder
    // with a nested file, a record cut to 40 bytes, and an item with no record. The same shapes
    // under C:\Daten lie outside any bin.
    RecycledNamesTest() {
        system.AddDrive('C');
        system.AddFile(bin + "\\$RK3J9X1.txt", "inhalt");
        system.AddFile(bin + "\\$IK3J9X1.txt", Version2(u"C:\\Users\\Jörg\\Bericht.txt"));
        system.AddFile(bin + "\\$RD4E5F6\\Unter\\tief.bin", "tief");
        system.AddFile(bin + "\\$ID4E5F6", Version1(u"D:\\Projekte\\Alt"));
        system.AddFile(bin + "\\$RKAPUTT.doc", "x");
        system.AddFile(bin + "\\$IKAPUTT.doc", Version2(u"C:\\a.doc").substr(0, 40));
        system.AddFile(bin + "\\$RALLEIN.txt", "ohne Eintrag");
        // Not in a user's bin: a file of the same shape elsewhere is no record.
        system.AddFile("C:\\Daten\\$IFREMD.txt", Version2(u"C:\\geheim.txt"));
        system.AddFile("C:\\Daten\\$RFREMD.txt", "x");
    }
    // The collected paths handed to ReadRecords, records and look-alikes included.
    StringList Files() const {
        return {bin + "\\$RK3J9X1.txt", bin + "\\$IK3J9X1.txt",   bin + "\\$RD4E5F6\\Unter\\tief.bin",
                bin + "\\$ID4E5F6",     bin + "\\$RKAPUTT.doc",   bin + "\\$IKAPUTT.doc",
                bin + "\\$RALLEIN.txt", "C:\\Daten\\$IFREMD.txt", "C:\\Daten\\$RFREMD.txt"};
    }

    os::FakeOs system;
    std::string bin = "C:\\$Recycle.Bin\\S-1-5-21-7-1000";
};

TEST_F(RecycledNamesTest, ItemsAreShownUnderTheirOriginalPathAndWhereTheyLay) {
    RecycledNames names;
    names.ReadRecords(system, Files());
    const struct {
        std::string path, shown;
    } cases[] = {
        {bin + "\\$RK3J9X1.txt", U8(u8"C:\\Users\\Jörg\\Bericht.txt (im Papierkorb: ") + bin + "\\$RK3J9X1.txt)"},
        // The name as the collection spelt it, whatever the case.
        {bin + "\\$rk3j9x1.TXT", U8(u8"C:\\Users\\Jörg\\Bericht.txt (im Papierkorb: ") + bin + "\\$rk3j9x1.TXT)"},
        {bin + "\\$IK3J9X1.txt", bin + U8(u8"\\$IK3J9X1.txt (Papierkorb-Eintrag zu C:\\Users\\Jörg\\Bericht.txt)")},
        // A deleted folder, its sub-folder and a file in it.
        {bin + "\\$RD4E5F6", "D:\\Projekte\\Alt (im Papierkorb: " + bin + "\\$RD4E5F6)"},
        {bin + "\\$RD4E5F6\\Unter", "D:\\Projekte\\Alt\\Unter (im Papierkorb: " + bin + "\\$RD4E5F6\\Unter)"},
        {bin + "\\$RD4E5F6\\Unter\\tief.bin",
         "D:\\Projekte\\Alt\\Unter\\tief.bin (im Papierkorb: " + bin + "\\$RD4E5F6\\Unter\\tief.bin)"},
        // A record that does not parse, an item without one, and a look-alike outside a bin.
        {bin + "\\$RKAPUTT.doc", bin + "\\$RKAPUTT.doc"},
        {bin + "\\$IKAPUTT.doc", bin + "\\$IKAPUTT.doc"},
        {bin + "\\$RALLEIN.txt", bin + "\\$RALLEIN.txt"},
        {"C:\\Daten\\$RFREMD.txt", "C:\\Daten\\$RFREMD.txt"},
        {"C:\\RECYCLER\\S-1-5-21-7-1000\\Dc1.doc", "C:\\RECYCLER\\S-1-5-21-7-1000\\Dc1.doc"},
    };
    // An item with a record shows the original path, with its bin path in brackets, and a record
    // names its item's original. Paths below a deleted folder add their remaining part to the
    // folder's original. Anything without a readable record keeps its own name, as does a RECYCLER
    // path never passed to ReadRecords.
    for (const auto& c : cases) EXPECT_EQ(names.Shown(c.path), c.shown) << c.path;
}

TEST_F(RecycledNamesTest, ARecordThatCannotBeReadLeavesTheNameAlone) {
    // Opening the file's record fails with a sharing violation, so its item keeps its own name.
    // The folder's record is still read and still renames its item.
    system.FailOperation(os::FsOp::OpenFile, bin + "\\$IK3J9X1.txt", os::ErrorCode::kSharingViolation);
    RecycledNames names;
    names.ReadRecords(system, Files());
    EXPECT_EQ(names.Shown(bin + "\\$RK3J9X1.txt"), bin + "\\$RK3J9X1.txt");
    EXPECT_NE(names.Shown(bin + "\\$RD4E5F6"), bin + "\\$RD4E5F6");
}

}  // namespace
}  // namespace zelvar
