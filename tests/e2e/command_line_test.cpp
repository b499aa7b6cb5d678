// The installer mode chosen from the real command line of the process, launched byte for byte.
#include <gtest/gtest.h>

#include "res/resource.h"
#include "tests/e2e/Driver.h"

namespace {

using namespace e2e;

struct LaunchCase {
    const char* name;
    const char* exeName = "Quorvane.exe";
    // "P" stands for the program's path in double quotes and "U" for it without quotes, each
    // only at the start; the rest is passed as it stands.
    const char* line;
    bool applicationName = false; // pass the program's path separately, for lines that do not hold it
    bool uninstall = false;
};

const LaunchCase kCases[] = {
    {.name = "QuotedPath", .line = "P", .uninstall = false},
    {.name = "UnquotedPath", .line = "U", .uninstall = false},
    {.name = "UnquotedPathInCapitals", .exeName = "QUORVANE.EXE", .line = "U", .uninstall = false},
    {.name = "QuotedPathBlankSwitch", .line = "P /x", .uninstall = true},
    {.name = "CapitalSwitch", .line = "P /X", .uninstall = true},
    {.name = "UnquotedPathBlankSwitch", .line = "U /x", .uninstall = true},
    {.name = "QuotedSwitch", .line = "P \"/x\"", .uninstall = true},
    {.name = "SwitchDirectlyAfterPath", .line = "P/x", .uninstall = true},
    {.name = "TabBeforeSwitch", .line = "P\t/x", .uninstall = true},
    {.name = "OneBlankAfterSwitch", .line = "P /x ", .uninstall = true},
    {.name = "TwoBlanksAfterSwitch", .line = "P /x  ", .uninstall = false},
    {.name = "DashSwitch", .line = "P -x", .uninstall = false},
    {.name = "OtherSwitchFirst", .line = "P /u /x", .uninstall = true},
    {.name = "WordAfterSwitch", .line = "P /x now", .uninstall = false},
    {.name = "SwitchWithoutSlash", .line = "P x", .uninstall = false},
    {.name = "OtherExeArgument", .line = "P setup.exe", .uninstall = false},
    {.name = "SwitchAlone", .line = "/x", .applicationName = true, .uninstall = true},
    // Not registered (tests/CMakeLists.txt): Wine gives a program started with an empty command
    // line its quoted path instead, so the empty line cannot reach a program here. The unit table
    // of the switch covers it.
    {.name = "Empty", .line = "", .applicationName = true, .uninstall = false},
};

// The probe program, which records the command line it was given, under the case's file name.
std::string ProbePath() { return TestProgramFolder() + "\\planted\\load_probe.exe"; }

std::string CommandLine(const Kit& kit, const std::string& line) {
    if (!line.empty() && line[0] == 'P')
        return QuotedCommand(kit, line.substr(1));
    if (!line.empty() && line[0] == 'U')
        return kit.ExePath() + line.substr(1);
    return line;
}

class CommandLineMode : public ::testing::TestWithParam<LaunchCase> {};

// The command line is read the same way on both Windows: registered once, for 64-bit Windows.
TEST_P(CommandLineMode, PicksTheLayout) {
    ASSERT_TRUE(OnWow64()) << "run once, on 64-bit Windows";
    const LaunchCase& c = GetParam();

    // The launch itself passes the line byte for byte: a program of the same name in a folder of
    // the same shape receives exactly what was given.
    {
        Kit probeKit(c.exeName);
        ASSERT_TRUE(probeKit.Ready());
        ASSERT_TRUE(probeKit.Copy(ProbePath(), c.exeName)) << ProbePath();
        const std::string line = CommandLine(probeKit, c.line);
        Process probe(c.applicationName ? probeKit.ExePath() : "", line, probeKit.Folder());
        ASSERT_TRUE(probe.Started());
        ASSERT_TRUE(probe.WaitForExit());
        ASSERT_EQ(line, probeKit.Read("command-line.txt")) << "the launch changed the command line";
    }

    Kit kit(c.exeName);
    ASSERT_TRUE(kit.Ready());
    const std::string line = CommandLine(kit, c.line);
    SCOPED_TRACE("command line [" + line + "]");
    Process process(c.applicationName ? kit.ExePath() : "", line, kit.Folder());
    ASSERT_TRUE(process.Started());
    HWND dialog = WaitForDialog(process.Id(), "Quorvane");
    ASSERT_NE(nullptr, dialog);

    EXPECT_EQ(c.uninstall, IsWindowVisible(GetDlgItem(dialog, IDC_UNINSTALL)) != FALSE);
    EXPECT_EQ(!c.uninstall, IsWindowVisible(GetDlgItem(dialog, IDOK)) != FALSE);
    EXPECT_EQ(c.uninstall ? "Installed Files" : "32-bit Plug-in Hosts", TextOf(GetDlgItem(dialog, IDC_HOSTS32_LABEL)));

    CloseBox(dialog);
    EXPECT_TRUE(process.WaitForExit());
}

INSTANTIATE_TEST_SUITE_P(Table, CommandLineMode, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<LaunchCase>& info) { return info.param.name; });

} // namespace
