// Escape, Cancel and the close box end the program in both modes and touch no file.
#include <gtest/gtest.h>

#include "res/resource.h"
#include "tests/e2e/Driver.h"

namespace {

using namespace e2e;

enum class Way { Escape, CloseBox, Cancel };

struct QuitCase {
    const char* name;
    bool uninstall;
    Way way;
};

const QuitCase kCases[] = {
    {"InstallModeEscape", false, Way::Escape},     {"InstallModeCloseBox", false, Way::CloseBox},
    {"InstallModeCancel", false, Way::Cancel},     {"UninstallModeEscape", true, Way::Escape},
    {"UninstallModeCloseBox", true, Way::CloseBox}, {"UninstallModeCancel", true, Way::Cancel},
};

class Quit : public ::testing::TestWithParam<QuitCase> {};

TEST_P(Quit, EndsTheProcessAndTouchesNoFile) {
    const QuitCase& c = GetParam();
    Kit kit;
    ASSERT_TRUE(kit.Ready());
    // A payload that an install would copy, and a log naming files that an uninstall would delete.
    ASSERT_TRUE(kit.Write("plugin32\\filter32.8bf", "payload 32"));
    ASSERT_TRUE(kit.Write("plugin64\\filter64.8bf", "payload 64"));
    ASSERT_TRUE(kit.Write("victims\\filter32.8bf", "installed 32"));
    if (c.uninstall) {
        ASSERT_TRUE(kit.Write("install.log",
                              kit.Path("victims\\filter32.8bf") + "\r\n" + kit.Path("plugin32\\filter32.8bf") + "\r\n"));
    }
    const auto before = kit.Snapshot();

    Session run(kit, c.uninstall ? " /x" : "");
    ASSERT_NE(nullptr, run.dialog);
    ASSERT_EQ(c.uninstall, IsWindowVisible(GetDlgItem(run.dialog, IDC_UNINSTALL)) != FALSE);
    switch (c.way) {
    case Way::Escape:
        PressEscape(run.dialog);
        break;
    case Way::CloseBox:
        CloseBox(run.dialog);
        break;
    case Way::Cancel:
        PressButton(GetDlgItem(run.dialog, IDCANCEL));
        break;
    }
    ASSERT_TRUE(run.process.WaitForExit());
    EXPECT_FALSE(IsWindow(run.dialog));

    EXPECT_EQ(before, kit.Snapshot());
    EXPECT_EQ(c.uninstall, kit.Exists("install.log"));
}

INSTANTIATE_TEST_SUITE_P(Ways, Quit, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<QuitCase>& info) { return info.param.name; });

} // namespace
