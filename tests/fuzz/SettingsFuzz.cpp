// Fuzz target: the stored settings. Registry values of any type and content under Zelvar's keys on the
// fake machine, loaded as the start-up does, and written and read back through the registry helpers.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/os/fake/FakeOs.h"
#include "tests/fuzz/FuzzSupport.h"
#include "zelvar/settings/RegistryStore.h"
#include "zelvar/settings/ShredderOptions.h"

namespace {

// The stored values and the written name below both come from these eleven names, so the write can
// land on a name the stored values already hold.
constexpr const char* kNames[] = {"FileShredMethod", "WipeShredMethod", "PassesPseudoFiles", "PassesPseudoWipe",
                                  "FileOptions",     "WipeOptions",     "logshredder",       "logfile",
                                  "logappend",       "ActionAfterWork", "InstallLocation"};
// Any type may carry any bytes, so a Dword value can hold other than four bytes and a None value
// can hold text.
constexpr os::RegType kTypes[] = {os::RegType::None,   os::RegType::Sz,    os::RegType::ExpandSz,
                                  os::RegType::Binary, os::RegType::Dword, os::RegType::MultiSz};

void StoreValues(FuzzedDataProvider& input, os::FakeOs& system) {
    // Between zero and twelve values, each with up to 64 random bytes, under either of the two
    // option keys of the current user.
    const int count = input.ConsumeIntegralInRange(0, 12);
    for (int i = 0; i < count; ++i) {
        os::RegValue value;
        value.type = input.PickValueInArray(kTypes);
        const std::string bytes = input.ConsumeRandomLengthString(64);
        value.data.assign(bytes.begin(), bytes.end());
        const char* key = input.ConsumeBool() ? zelvar::kOptionsKey : zelvar::kFamilyOptionsKey;
        system.SetRegValue(os::RegRoot::CurrentUser, key, input.PickValueInArray(kNames), value);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    os::FakeOs system;
    system.AddDrive('C');
    StoreValues(input, system);

    // The loaders' results are not checked here: each must only run through whatever the stored
    // values hold.
    zelvar::ShredderOptions options;
    zelvar::LoadMethodSettings(system, options);
    zelvar::LoadLogAndActionSettings(system, options);
    (void)zelvar::ReadInstallLocation(system);
    const std::uint8_t fileMask = zelvar::DecodeFileMask(input.ConsumeRandomLengthString(8));
    const std::uint8_t wipeMask = zelvar::DecodeWipeMask(input.ConsumeRandomLengthString(8));
    // The file mask keeps to bits 0 to 2 and the wipe mask to bits 5 to 7, whatever text up to
    // eight characters is decoded.
    fuzz::Check((fileMask & ~0x07) == 0 && (wipeMask & ~0xE0) == 0, "a mask sets bits of the other mask");

    // Whatever is written through the helpers reads back as it was written, in the form its letter names.
    const std::string name = input.PickValueInArray(kNames);
    const std::string text = input.ConsumeRandomLengthString(64);
    const std::string letter = input.PickValueInArray({"s", "i", "b", "m", "e", "x"});
    zelvar::WriteReg(system, zelvar::kCurrentUser, zelvar::kOptionsKey, name, text, letter);
    // Only a text with no zero byte in it, written with the letter "s", is held to read back
    // unchanged.
    const bool plainText = text.find('\0') == std::string::npos;
    if (letter == "s" && plainText) {
        fuzz::Check(zelvar::ReadReg(system, zelvar::kCurrentUser, zelvar::kOptionsKey, name, "s") == text,
                    "a text setting did not read back");
    }
    // The name is read in every form, "z" and "?" included, which the write does not use, and then
    // deleted with a root from -1 to 7; these results are not checked.
    for (const char* readLetter : {"s", "i", "b", "z", "?"}) {
        (void)zelvar::ReadReg(system, zelvar::kCurrentUser, zelvar::kOptionsKey, name, readLetter);
    }
    (void)zelvar::DeleteReg(system, input.ConsumeIntegralInRange(-1, 7), zelvar::kOptionsKey, name,
                            input.ConsumeBool() ? "v" : "k");
    // libFuzzer expects 0 from every run.
    return 0;
}
