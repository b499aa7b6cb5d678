// In uninstall mode the upper list shows install.log line by line, as the file holds it.
#include <gtest/gtest.h>

#include "res/resource.h"
#include "tests/e2e/Driver.h"

namespace {

using namespace e2e;

// Longer than MAX_PATH, so LongLineWhole shows that a line is listed whole past that length.
const std::string kLong = "C:\\Hosts\\" + std::string(291, 'L'); // 300 characters

struct LogCase {
    const char* name;
    std::string bytes;
    std::vector<std::string> rows;
};

// Taken together, a trailing line end adds no empty row, while an empty line between two ends
// does. A bare LF also ends a line, and an empty file gives no rows.
const LogCase kCases[] = {
    {"CrLfLines",
     "C:\\PS\\Plug-ins\\a.8bf\r\nC:\\PS\\Plug-ins\\b.8bf\r\n",
     {"C:\\PS\\Plug-ins\\a.8bf", "C:\\PS\\Plug-ins\\b.8bf"}},
    {"EmptyLineGivesEmptyRow", "C:\\a.8bf\r\n\r\nC:\\b.8bf\r\n", {"C:\\a.8bf", "", "C:\\b.8bf"}},
    {"LastLineWithoutLineEnd", "C:\\a.8bf\r\nC:\\b.8bf", {"C:\\a.8bf", "C:\\b.8bf"}},
    {"LongLineWhole", "C:\\a.8bf\r\n" + kLong + "\r\nC:\\b.8bf\r\n", {"C:\\a.8bf", kLong, "C:\\b.8bf"}},
    {"LineFeedOnly", "C:\\a.8bf\nC:\\b.8bf\n", {"C:\\a.8bf", "C:\\b.8bf"}},
    {"EmptyFile", "", {}},
};

class LogList : public ::testing::TestWithParam<LogCase> {};

TEST_P(LogList, ShowsEveryLine) {
    const LogCase& c = GetParam();
    Kit kit;
    ASSERT_TRUE(kit.Ready());
    ASSERT_TRUE(kit.Write("install.log", c.bytes));
    Session run(kit, " /x");
    ASSERT_NE(nullptr, run.dialog);
    EXPECT_EQ(c.rows, ListRows(GetDlgItem(run.dialog, IDC_HOSTS32)));
    // No message box may appear for any of these files, including the empty one.
    EXPECT_EQ(nullptr, FindMessageBox(run.process.Id(), kit.DisplayName()).hwnd);
    // The byte comparison also covers the LF-only and unterminated cases, so listing must not
    // rewrite line ends.
    EXPECT_EQ(c.bytes, kit.Read("install.log")) << "listing leaves the log as it was";
}

INSTANTIATE_TEST_SUITE_P(Files, LogList, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<LogCase>& info) { return info.param.name; });

// After the dialog closes without Un-Install, the program has not created a log.
TEST(LogList, MissingLogGivesAnEmptyListAndNoMessage) {
    Kit kit;
    ASSERT_TRUE(kit.Ready());
    Session run(kit, " /x");
    ASSERT_NE(nullptr, run.dialog);
    EXPECT_TRUE(ListRows(GetDlgItem(run.dialog, IDC_HOSTS32)).empty());
    EXPECT_EQ(nullptr, FindMessageBox(run.process.Id(), kit.DisplayName()).hwnd);
    // Without a log, the uninstall action stays visible rather than being withdrawn.
    EXPECT_TRUE(IsWindowVisible(GetDlgItem(run.dialog, IDC_UNINSTALL))) << "Un-Install is still offered";
    CloseBox(run.dialog);
    EXPECT_TRUE(run.process.WaitForExit());
    EXPECT_FALSE(kit.Exists("install.log"));
}

} // namespace
