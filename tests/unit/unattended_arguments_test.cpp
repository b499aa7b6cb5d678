// The unattended command line: /quiet, /x and the folder arguments, read from every form a
// deployment tool or an administrator may give, and every combination that must be refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/CommandLine.h"

namespace {

using Folders = std::vector<std::string>;

// One row of the command-line table; the defaults describe a quiet install with no folders, so a
// row states only what differs. The fields are checked in stages: refused only when quiet is
// expected, and uninstall and the folder lists only when the line is not refused.
struct Case {
    const char* name;
    const char* commandLine;
    // Whether the line counts as unattended; false means the dialog starts and no other field is
    // checked.
    bool quiet = true;
    // True when a quiet line must be rejected as a whole, as in OneRefusedAmongGood, where one
    // unknown switch among valid folders refuses the line.
    bool refused = false;
    bool uninstall = false;
    // Values of each /folder32= argument in the order given, quotes removed and repeats kept;
    // RepeatedFolders expects C:\A, C:\B, C:\A.
    Folders folders32 = {};
    // Values of /folder64= arguments, kept apart from the 32-bit list even when the two alternate,
    // as in QuietBetweenFolders.
    Folders folders64 = {};
};

// P is the quoted program path as the shell passes it, U the same path unquoted.
#define P "\"C:\\Program Files\\Vendor Kit\\Quorvane.exe\""
// A program path without blanks, given without quotes, for the cases that check the arguments
// after an unquoted path.
#define U "C:\\Kit\\Quorvane.exe"

// Shared by the parameterized test and by the check against the installer-mode rule, so every
// accepted row must satisfy both. The groups set out the rules: /quiet must be an argument of its
// own, in any letter case; /x means uninstall only as the last argument after every /quiet,
// followed by at most one blank or a carriage return; folders cannot be combined with /x; and any
// other argument on a quiet line refuses it.
const Case kCases[] = {
    // Without /quiet as an argument of its own the dialog starts, as before.
    {.name = "PathAlone", .commandLine = P, .quiet = false},
    {.name = "UninstallSwitchAlone", .commandLine = P " /x", .quiet = false},
    {.name = "FolderWithoutQuiet", .commandLine = P " /folder32=C:\\Plug-ins", .quiet = false},
    {.name = "QuietJoinedToSwitch", .commandLine = P " /quiet/x", .quiet = false},
    {.name = "QuietWithSuffix", .commandLine = P " /quieter", .quiet = false},
    {.name = "QuietWithValue", .commandLine = P " /quiet=1", .quiet = false},
    {.name = "DashQuiet", .commandLine = P " -quiet", .quiet = false},
    {.name = "QuietAsProgramPath", .commandLine = "/quiet", .quiet = false},
    {.name = "QuietInsideQuotedPath", .commandLine = "\"C:\\Kit /quiet\\Quorvane.exe\"", .quiet = false},
    {.name = "Empty", .commandLine = "", .quiet = false},

    // Install.
    {.name = "Quiet", .commandLine = P " /quiet"},
    {.name = "QuietAfterUnquotedPath", .commandLine = U " /quiet"},
    {.name = "QuietInCapitals", .commandLine = P " /QUIET"},
    {.name = "QuietInMixedCase", .commandLine = P " /QuIeT"},
    {.name = "QuietQuoted", .commandLine = P " \"/quiet\""},
    {.name = "QuietRightAfterQuotedPath", .commandLine = P "/quiet"},
    {.name = "QuietAfterTab", .commandLine = P "\t/quiet"},
    {.name = "QuietBetweenTabs", .commandLine = P "\t/quiet\t"},
    {.name = "QuietWithTrailingBlanks", .commandLine = P " /quiet   "},
    {.name = "QuietTwice", .commandLine = P " /quiet /QUIET"},
    {.name = "QuietAfterLineFeed", .commandLine = P "\n/quiet"},

    // Uninstall: /x last, where the installer-mode rule sees it.
    {.name = "QuietThenSwitch", .commandLine = P " /quiet /x", .uninstall = true},
    {.name = "QuietThenCapitalSwitch", .commandLine = P " /Quiet /X", .uninstall = true},
    {.name = "QuietTabSwitch", .commandLine = P "\t/quiet\t/x", .uninstall = true},
    {.name = "QuietThenQuotedSwitch", .commandLine = P " /quiet \"/x\"", .uninstall = true},
    {.name = "SwitchWithOneTrailingBlank", .commandLine = P " /quiet /x ", .uninstall = true},
    {.name = "SwitchWithCarriageReturn", .commandLine = P " /quiet /x\r", .uninstall = true},
    {.name = "QuietTwiceThenSwitch", .commandLine = P " /quiet /quiet /x", .uninstall = true},
    {.name = "UnquotedPathQuietSwitch", .commandLine = U " /quiet /x", .uninstall = true},
    {.name = "QuietRightAfterPathThenSwitch", .commandLine = P "/quiet /x", .uninstall = true},

    // Folders, in their order, quotes removed, letter case of the values kept.
    {.name = "Folder32", .commandLine = P " /quiet /folder32=C:\\Plug-ins", .folders32 = {"C:\\Plug-ins"}},
    {.name = "Folder64", .commandLine = P " /quiet /folder64=C:\\Plug-ins64", .folders64 = {"C:\\Plug-ins64"}},
    {.name = "FolderBeforeQuiet", .commandLine = P " /folder32=D:\\Filters /quiet", .folders32 = {"D:\\Filters"}},
    {.name = "QuietBetweenFolders",
     .commandLine = P " /folder32=C:\\A /quiet /folder64=C:\\B",
     .folders32 = {"C:\\A"},
     .folders64 = {"C:\\B"}},
    {.name = "QuotedValueWithBlanks",
     .commandLine = P " /quiet /folder32=\"C:\\Program Files\\Host\\Plug-ins\"",
     .folders32 = {"C:\\Program Files\\Host\\Plug-ins"}},
    {.name = "QuotedWholeArgument",
     .commandLine = P " /quiet \"/folder64=C:\\Program Files\\Host\"",
     .folders64 = {"C:\\Program Files\\Host"}},
    {.name = "QuotedPartOfValue",
     .commandLine = P " /quiet /folder32=C:\\\"My Hosts\"\\Plug-ins",
     .folders32 = {"C:\\My Hosts\\Plug-ins"}},
    {.name = "TabInsideQuotedValue", .commandLine = P " /quiet /folder32=\"C:\\A\tB\"", .folders32 = {"C:\\A\tB"}},
    {.name = "TabsBetweenArguments",
     .commandLine = P "\t/quiet\t/folder32=C:\\A\t/folder64=C:\\B",
     .folders32 = {"C:\\A"},
     .folders64 = {"C:\\B"}},
    {.name = "FolderNamesInCapitals",
     .commandLine = P " /quiet /FOLDER32=C:\\MixedCase /Folder64=D:\\UPPER",
     .folders32 = {"C:\\MixedCase"},
     .folders64 = {"D:\\UPPER"}},
    {.name = "RepeatedFolders",
     .commandLine = P " /quiet /folder32=C:\\A /folder64=C:\\C /folder32=C:\\B /folder32=C:\\A",
     .folders32 = {"C:\\A", "C:\\B", "C:\\A"},
     .folders64 = {"C:\\C"}},
    {.name = "ValueWithEqualsSign", .commandLine = P " /quiet /folder32=C:\\a=b", .folders32 = {"C:\\a=b"}},
    {.name = "ValueEndingInX", .commandLine = P " /quiet /folder32=C:\\x", .folders32 = {"C:\\x"}},
    {.name = "ValueEndingInSlashAndX", .commandLine = P " /quiet /folder32=C:\\a/x", .folders32 = {"C:\\a/x"}},
    {.name = "ValueEndingInExe", .commandLine = U " /quiet /folder32=C:\\setup.exe", .folders32 = {"C:\\setup.exe"}},
    {.name = "UnquotedPathAndFolder", .commandLine = U " /quiet /folder32=C:\\A", .folders32 = {"C:\\A"}},
    // Code page 932: the second byte of 0x95 0x5C is a backslash, of 0x81 0x78 an "x"; values are
    // kept byte for byte and neither is read as a separator or a switch.
    {.name = "DoubleByteFolderValue",
     .commandLine = P " /quiet /folder32=C:\\\x95\x5c\\Plug-ins",
     .folders32 = {"C:\\\x95\x5c\\Plug-ins"}},
    {.name = "DoubleByteQuotedValueEndingInSecondByteX",
     .commandLine = P " /quiet \"/folder64=C:\\A /\x81x\"",
     .folders64 = {"C:\\A /\x81x"}},

    // Refused: the mode would be read two ways, or an argument is not one of ours.
    {.name = "SwitchBeforeQuiet", .commandLine = P " /x /quiet", .refused = true},
    {.name = "SwitchBeforeQuietInCapitals", .commandLine = P " /X /QUIET", .refused = true},
    {.name = "SwitchBetweenQuiets", .commandLine = P " /quiet /x /quiet", .refused = true},
    {.name = "SwitchTwice", .commandLine = P " /quiet /x /x", .refused = true},
    {.name = "SwitchWithTwoTrailingBlanks", .commandLine = P " /quiet /x  ", .refused = true},
    {.name = "SwitchWithTrailingTabs", .commandLine = P " /quiet /x\t\t", .refused = true},
    {.name = "SwitchBeforeFolder", .commandLine = P " /quiet /x /folder32=C:\\A", .refused = true},
    {.name = "FolderWithUninstall", .commandLine = P " /quiet /folder32=C:\\A /x", .refused = true},
    {.name = "Folder64WithUninstall", .commandLine = P " /quiet /folder64=C:\\A /x", .refused = true},
    {.name = "QuotedValueEndingInSwitch", .commandLine = P " /quiet /folder32=\"C:\\A /x\"", .refused = true},
    {.name = "QuotedBlankAfterSwitch", .commandLine = P " /quiet \"/x \"", .refused = true},
    {.name = "UnknownSwitch", .commandLine = P " /quiet /u", .refused = true},
    {.name = "OtherSpelling", .commandLine = P " /quiet /silent", .refused = true},
    {.name = "DashSwitch", .commandLine = P " /quiet -x", .refused = true},
    {.name = "SwitchWithoutSlash", .commandLine = P " /quiet x", .refused = true},
    {.name = "StrayWord", .commandLine = P " /quiet now", .refused = true},
    {.name = "EmptyQuotedArgument", .commandLine = P " /quiet \"\"", .refused = true},
    {.name = "QuietWithValueBesideQuiet", .commandLine = P " /quiet /quiet=1", .refused = true},
    {.name = "FolderWithoutValue", .commandLine = P " /quiet /folder32=", .refused = true},
    {.name = "FolderWithEmptyQuotedValue", .commandLine = P " /quiet /folder64=\"\"", .refused = true},
    {.name = "FolderValueAsNextArgument", .commandLine = P " /quiet /folder32 C:\\A", .refused = true},
    {.name = "FolderWithColon", .commandLine = P " /quiet /folder32:C:\\A", .refused = true},
    {.name = "FolderWithoutBits", .commandLine = P " /quiet /folder=C:\\A", .refused = true},
    {.name = "FolderOfOtherBits", .commandLine = P " /quiet /folder16=C:\\A", .refused = true},
    {.name = "OneRefusedAmongGood", .commandLine = P " /quiet /folder32=C:\\A /u /folder64=C:\\B", .refused = true},
};

// Makes failure output show the row's name rather than its fields.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// Copies a CStringArray into a vector in order, so the folder lists compare with EXPECT_EQ and
// print readably when they differ.
Folders Items(const CStringArray& list) {
    Folders items;
    for (int i = 0; i < list.GetSize(); ++i)
        items.push_back(list[i].str());
    return items;
}

class UnattendedArgumentsTable : public ::testing::TestWithParam<Case> {};

TEST_P(UnattendedArgumentsTable, ReadsTheLine) {
    const Case& c = GetParam();
    // The brackets make trailing blanks, tabs and carriage returns visible in a failure message.
    SCOPED_TRACE(std::string("command line: [") + c.commandLine + "]");
    const UnattendedArguments read = ReadUnattendedArguments(c.commandLine);
    EXPECT_EQ(c.quiet, read.quiet);
    // A line that is not quiet starts the dialog, so the remaining fields carry no meaning there.
    if (!c.quiet)
        return;
    EXPECT_EQ(c.refused, read.refused);
    // A refused line is rejected whole, so its uninstall flag and folders are left unchecked.
    if (c.refused)
        return;
    EXPECT_EQ(c.uninstall, read.uninstall);
    EXPECT_EQ(c.folders32, Items(read.folders32));
    EXPECT_EQ(c.folders64, Items(read.folders64));
}

// Test names come from the row names, so each must be unique and made only of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(CommandLine, UnattendedArgumentsTable, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return info.param.name; });

// The uninstall follows the installer-mode rule exactly: a quiet line that the rule reads as
// uninstall is an uninstall here, and one it reads as install never holds the switch.
TEST(UnattendedArgumentsMode, AgreesWithTheInstallerModeRule) {
    // Walks the same table as the parameterized test, so every accepted quiet row is also compared
    // with the installer-mode rule.
    for (const Case& c : kCases) {
        const UnattendedArguments read = ReadUnattendedArguments(c.commandLine);
        // Lines that are not quiet or are refused never act on the switch, so the rule's reading
        // of them does not matter here.
        if (!read.quiet || read.refused)
            continue;
        CString mode;
        // For QuietThenCapitalSwitch, which expects an uninstall from /X, this check passes only
        // if the rule fills mode with "x"; for FolderBeforeQuiet it must leave mode other than
        // "x".
        ParseUninstallSwitch(c.commandLine, mode);
        EXPECT_EQ(mode == "x", read.uninstall) << c.name;
    }
}

// A null command line is read as not quiet, so the dialog starts.
TEST(UnattendedArgumentsMode, NullLineIsNotQuiet) { EXPECT_FALSE(ReadUnattendedArguments(nullptr).quiet); }

} // namespace
