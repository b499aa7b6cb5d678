// Escape, Cancel and the close box end the program in both modes and touch no file.
#include <gtest/gtest.h>

#include "res/resource.h"
#include "tests/e2e/Driver.h"
#include "tests/support/Registry.h"

namespace {

using namespace e2e;
using namespace qvtest;

enum class Way { Escape, CloseBox, Cancel };

struct QuitCase {
    const char* name;
    bool uninstall;
    Way way;
};

const QuitCase kCases[] = {
    {"InstallModeEscape", false, Way::Escape},      {"InstallModeCloseBox", false, Way::CloseBox},
    {"InstallModeCancel", false, Way::Cancel},      {"UninstallModeEscape", true, Way::Escape},
    {"UninstallModeCloseBox", true, Way::CloseBox}, {"UninstallModeCancel", true, Way::Cancel},
};

// The last write time of every file that the snapshot lists, so that a file written again with the
// same bytes shows too.
std::map<std::string, ULONGLONG> WriteTimes(const Kit& kit, const std::map<std::string, std::string>& snapshot) {
    std::map<std::string, ULONGLONG> times;
    for (const auto& entry : snapshot) {
        WIN32_FILE_ATTRIBUTE_DATA data = {};
        if (entry.first.back() != '\\' &&
            GetFileAttributesExA(kit.Path(entry.first).c_str(), GetFileExInfoStandard, &data))
            times[entry.first] =
                (ULONGLONG{data.ftLastWriteTime.dwHighDateTime} << 32) | data.ftLastWriteTime.dwLowDateTime;
    }
    return times;
}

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
        ASSERT_TRUE(kit.Write("install.log", kit.Path("victims\\filter32.8bf") + "\r\n" +
                                                 kit.Path("plugin32\\filter32.8bf") + "\r\n"));
    }
    // Registered hosts that an install would copy into.
    ASSERT_TRUE(kit.MakeFolder("host32") && kit.MakeFolder("host64"));
    HostRegistry registry;
    ASSERT_EQ(ERROR_SUCCESS, registry.Add({Host::Photoshop32, "11.0", kit.Path("host32").c_str()}));
    if (OnWow64())
        ASSERT_EQ(ERROR_SUCCESS, registry.Add({Host::Photoshop64, "11.0", kit.Path("host64").c_str()}));
    const auto before = kit.Snapshot();
    const auto beforeTimes = WriteTimes(kit, before);

    Session run(kit, c.uninstall ? " /x" : "");
    ASSERT_NE(nullptr, run.dialog);
    ASSERT_EQ(c.uninstall, IsWindowVisible(GetDlgItem(run.dialog, IDC_UNINSTALL)) != FALSE);
    if (!c.uninstall)
        ASSERT_EQ(1u, ListRows(GetDlgItem(run.dialog, IDC_HOSTS32)).size()) << "the host is listed";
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
    EXPECT_EQ(beforeTimes, WriteTimes(kit, before)) << "a file was written again";
    EXPECT_EQ(c.uninstall, kit.Exists("install.log"));
}

INSTANTIATE_TEST_SUITE_P(Ways, Quit, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<QuitCase>& info) { return info.param.name; });

} // namespace
