// The installer mode chosen from the command line, for every form the shell or a user may give.
#include <gtest/gtest.h>

#include "app/CommandLine.h"

namespace {

// One command line and whether it must select the uninstall mode; name becomes the test's suffix
// through the instantiation's name generator and is what PrintTo prints.
struct Case {
    const char* name;
    const char* commandLine;
    bool uninstall;
};

// P is the quoted program path as the shell passes it, U the same path unquoted.
#define P "\"C:\\Tools\\Quorvane.exe\""
#define U "C:\\Tools\\Quorvane.exe"

// The table expects /x as the last token to select the mode, whether it follows a blank, a tab, a
// line feed or the quoted path directly, stands in quotes, or ends with one blank or a carriage
// return; a dash, a following word, two trailing blanks or a bare x select nothing, and an earlier
// /u does not hide a later /x.
const Case kCases[] = {
    {"QuotedPathAlone", P, false},
    {"UnquotedPathAlone", U, false},
    {"UnquotedPathInCapitals", "C:\\TOOLS\\QUORVANE.EXE", false},
    {"BlankSlashX", P " /x", true},
    {"BlankSlashCapitalX", P " /X", true},
    {"UnquotedBlankSlashX", U " /x", true},
    {"QuotedSwitch", P " \"/x\"", true},
    {"SwitchRightAfterPath", P "/x", true},
    {"TabSlashX", P "\t/x", true},
    {"OneTrailingBlank", P " /x ", true},
    {"TwoTrailingBlanks", P " /x  ", false},
    {"DashX", P " -x", false},
    {"OtherSwitchBeforeIt", P " /u /x", true},
    {"WordAfterSwitch", P " /x now", false},
    {"BareXAfterQuote", P " x", false},
    {"OtherProgramName", P " setup.exe", false},
    {"SwitchAlone", "/x", true},
    {"Empty", "", false},
    {"SwitchOnlyOneByte", "x", false},
    {"LineFeedBeforeSwitch", P "\n/x", true},
    {"CarriageReturnAfterSwitch", P " /x\r", true},
};

// Prints just the case name, so a failing parameter is reported by name and not as raw bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class UninstallSwitch : public ::testing::TestWithParam<Case> {};

TEST_P(UninstallSwitch, SelectsTheMode) {
    const Case& c = GetParam();
    CString mode;
    ParseUninstallSwitch(c.commandLine, mode);
    // The mode starts as an empty CString, so "x" means the switch was taken and an empty mode
    // means it was not.
    EXPECT_EQ(c.uninstall ? "x" : "", mode.str()) << "command line: [" << c.commandLine << "]";
}

INSTANTIATE_TEST_SUITE_P(CommandLine, UninstallSwitch, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return info.param.name; });

// A command line without /x must leave the mode as it was, here "keep", while a later /x still
// replaces it with "x".
TEST(UninstallSwitchMode, LeavesAnEarlierModeUntouchedWithoutTheSwitch) {
    CString mode("keep");
    ParseUninstallSwitch(P " /y", mode);
    EXPECT_EQ("keep", mode.str());
    ParseUninstallSwitch(P " /x", mode);
    EXPECT_EQ("x", mode.str());
}

} // namespace
