// Tests of the command-line split: program name, fields, closing ";" and what stays in a field.
#include "kestrun/UpdateCommand.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace kestrun {
namespace {

using ::testing::ElementsAreArray;

struct ProgramNameCase {
    const char* commandLine;
    const char* arguments;
};

TEST(ArgumentsAfterProgramName, SkipsTheNameQuotedOrNotAndTheBlanksAfterIt) {
    const ProgramNameCase cases[] = {
        {R"(Kestrun.exe C:\u;C:\p;a.exe;)", R"(C:\u;C:\p;a.exe;)"},
        {R"("C:\Program Files\Kestrun.exe" C:\u;C:\p;)", R"(C:\u;C:\p;)"},
        // As in the start-up code, a quote only switches quoting: text glued to the name is part of it.
        {R"("C:\Program Files\Kestrun.exe"C:\u;C:\p; x)", "x"},
        {"Kestrun.exe \t  \"C:\\a b\";x;", "\"C:\\a b\";x;"},
        {R"(C:\a"b c"\Kestrun.exe rest;)", "rest;"},
        {"Kestrun.exe", ""},
        {"\"C:\\unclosed quote", ""},
        {"", ""},
        {"Kestrun.exe a;b; trailing blanks stay  ", "a;b; trailing blanks stay  "},
    };
    for (const ProgramNameCase& c : cases) {
        EXPECT_EQ(ArgumentsAfterProgramName(c.commandLine), c.arguments) << "command line: " << c.commandLine;
    }
}

struct ParseCase {
    const char* arguments;
    bool isCommand;
    const char* sourceFolder;
    const char* destinationFolder;
    std::vector<std::string> fileNames;
};

TEST(ParseUpdateCommand, FieldsAndTheirEndRules) {
    const ParseCase cases[] = {
        {R"(C:\Temp\upd;C:\Programme\App;a.exe;b.dll;)",
         true,
         R"(C:\Temp\upd)",
         R"(C:\Programme\App)",
         {"a.exe", "b.dll"}},
        // The last name has no closing ";": every name but that one.
        {R"(C:\u;C:\p;a.exe;b.dll)", true, R"(C:\u)", R"(C:\p)", {"a.exe"}},
        {R"(C:\u;C:\p;a.exe)", true, R"(C:\u)", R"(C:\p)", {}},
        {R"(C:\u;C:\p;)", true, R"(C:\u)", R"(C:\p)", {}},
        // Fewer than two ";": not a command at all.
        {R"(C:\u;C:\p)", false, "", "", {}},
        {R"(C:\u)", false, "", "", {}},
        {"", false, "", "", {}},
        {";", false, "", "", {}},
        // Empty fields are fields.
        {";;", true, "", "", {}},
        {R"(C:\u;C:\p;;b.dll;)", true, R"(C:\u)", R"(C:\p)", {"", "b.dll"}},
        // No quoting, no escaping: blanks and double quotes belong to the field.
        {R"("C:\Temp\n eu\";  C:\P A ; a b.exe ;"q.dll";)",
         true,
         R"("C:\Temp\n eu\")",
         R"(  C:\P A )",
         {" a b.exe ", "\"q.dll\""}},
        // A trailing backslash on the source folder is kept as it stands.
        {R"(C:\Temp\upd\;C:\p;a.exe;)", true, R"(C:\Temp\upd\)", R"(C:\p)", {"a.exe"}},
        {R"(C:\u;C:\p;sub\x.dll;)", true, R"(C:\u)", R"(C:\p)", {R"(sub\x.dll)"}},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.arguments);
        const std::optional<UpdateCommand> command = ParseUpdateCommand(c.arguments);
        ASSERT_EQ(command.has_value(), c.isCommand);
        if (!command) {
            continue;
        }
        EXPECT_EQ(command->sourceFolder, c.sourceFolder);
        EXPECT_EQ(command->destinationFolder, c.destinationFolder);
        EXPECT_THAT(command->fileNames, ElementsAreArray(c.fileNames));
    }
}

}  // namespace
}  // namespace kestrun
