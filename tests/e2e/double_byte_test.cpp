// Double-byte text through the real dialog: in code page 932 a folder whose name holds a
// character with a backslash as its trail byte still finds install.log beside the program, and
// the logged lines reach the list byte for byte.
#include <gtest/gtest.h>

#include "tests/e2e/Driver.h"

using namespace e2e;

namespace {

TEST(DoubleByte, UninstallListFindsTheLogInADoubleByteFolder) {
    // Registered for the run in code page 932 only.
    ASSERT_EQ(932u, GetACP()) << "needs code page 932 (LC_ALL=ja_JP.UTF-8)";
    Kit kit;
    ASSERT_TRUE(kit.Ready());
    // 0x95 0x5C is one character; a byte-wise search would cut the folder at its trail byte.
    const std::string folder = "kit\x95\x5C";
    ASSERT_TRUE(kit.MakeFolder(folder));
    ASSERT_TRUE(kit.Copy(kit.ExePath(), folder + "\\Quorvane.exe"));
    const std::string line1 = "C:\\\x83\x76\x83\x89\x83\x4F\x83\x43\x83\x93\\\x95\x5C.8bf";
    const std::string line2 = "C:\\Plug-ins\\\x83\x5C\x83\x74\x83\x67.8bf";
    ASSERT_TRUE(kit.Write(folder + "\\install.log", line1 + "\r\n" + line2 + "\r\n"));

    const std::string exe = kit.Path(folder + "\\Quorvane.exe");
    Process process("", "\"" + exe + "\" /x", kit.Path(folder));
    ASSERT_TRUE(process.Started());
    HWND dialog = WaitForDialog(process.Id(), "Quorvane");
    ASSERT_NE(nullptr, dialog);
    EXPECT_EQ("Installed Files", TextOf(GetDlgItem(dialog, 1008)));
    EXPECT_EQ((std::vector<std::string>{line1, line2}), ListRows(GetDlgItem(dialog, 1000)));
    PressEscape(dialog);
    EXPECT_TRUE(process.WaitForExit());
}

} // namespace
