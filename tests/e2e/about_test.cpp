// The About box, opened through the installer dialog's system commands, and the standard system
// commands that the dialog still handles.
#include <gtest/gtest.h>

#include "res/resource.h"
#include "tests/e2e/Driver.h"

namespace {

using namespace e2e;

enum class Closer { OkButton, Escape, CloseBox };

struct AboutCase {
    const char* name;
    const char* arguments = ""; // after the program's quoted path
    WPARAM command;             // the system command that opens the box
    Closer closer;
};

const AboutCase kCases[] = {
    {.name = "Command16ClosedByOk", .command = 16, .closer = Closer::OkButton},
    {.name = "Command31ClosedByEscape", .command = 31, .closer = Closer::Escape},
    {.name = "Command16ClosedByEscape", .command = 16, .closer = Closer::Escape},
    {.name = "Command23ClosedByOk", .command = 23, .closer = Closer::OkButton},
    {.name = "Command31ClosedByOk", .command = 31, .closer = Closer::OkButton},
    {.name = "UninstallModeCommand16ClosedByCloseBox", .arguments = " /x", .command = 16, .closer = Closer::CloseBox},
};

// What the user sees of a dialog: its controls' texts, states and places, and its own frame.
std::string Appearance(HWND dialog) {
    RECT frame;
    GetWindowRect(dialog, &frame);
    std::string text = TextOf(dialog) + " " + std::to_string(frame.left) + "," + std::to_string(frame.top) + "," +
                       std::to_string(frame.right) + "," + std::to_string(frame.bottom) + "\n";
    for (const Control& c : Controls(dialog))
        text += std::to_string(c.id) + " [" + c.text + "] " + (c.visible ? "shown " : "hidden ") +
                (c.enabled ? "enabled " : "disabled ") + std::to_string(c.rect.left) + "," +
                std::to_string(c.rect.top) + "," + std::to_string(c.rect.right) + "," + std::to_string(c.rect.bottom) +
                "\n";
    return text;
}

bool HasStatic(HWND dialog, const std::string& text) {
    for (const Control& c : Controls(dialog))
        if (c.className == "Static" && c.visible && c.text == text)
            return true;
    return false;
}

class AboutBox : public ::testing::TestWithParam<AboutCase> {};

TEST_P(AboutBox, OpensOverTheDialogAndLeavesItUnchanged) {
    const AboutCase& c = GetParam();
    Kit kit;
    ASSERT_TRUE(kit.Ready());
    Session run(kit, c.arguments);
    ASSERT_NE(nullptr, run.dialog);
    const std::string before = Appearance(run.dialog);

    SysCommand(run.dialog, c.command);
    HWND about = WaitForDialog(run.process.Id(), "About Quorvane");
    ASSERT_NE(nullptr, about);
    EXPECT_EQ(run.dialog, GetWindow(about, GW_OWNER));
    EXPECT_TRUE(HasStatic(about, "Quorvane, Version 1.0"));
    Control ok = ControlById(about, IDOK);
    EXPECT_EQ("OK", ok.text);
    EXPECT_TRUE(ok.visible && ok.enabled);
    EXPECT_FALSE(IsWindowEnabled(run.dialog)) << "the About box is modal";
    if (c.command == 16 && c.closer == Closer::OkButton && !*c.arguments && OnWow64())
        EXPECT_TRUE(SaveShotIfAsked(about, "about.bmp"));

    switch (c.closer) {
    case Closer::OkButton:
        PressButton(ok.hwnd);
        break;
    case Closer::Escape:
        PressEscape(about);
        break;
    case Closer::CloseBox:
        CloseBox(about);
        break;
    }
    ASSERT_TRUE(WaitUntilGone(about));
    ASSERT_TRUE(WaitUntil([&] { return IsWindowEnabled(run.dialog) != FALSE; }));
    EXPECT_TRUE(run.process.Running());
    EXPECT_EQ(before, Appearance(run.dialog));
    EXPECT_TRUE(TopLevelWindows(run.process.Id(), "#32770", "About Quorvane").empty());

    CloseBox(run.dialog);
    EXPECT_TRUE(run.process.WaitForExit());
}

INSTANTIATE_TEST_SUITE_P(Commands, AboutBox, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<AboutCase>& info) { return info.param.name; });

// Commands outside 16..31 go to the default handling: closing ends the dialog and the process.
TEST(SystemCommands, CloseStillClosesTheDialog) {
    Kit kit;
    ASSERT_TRUE(kit.Ready());
    Session run(kit);
    ASSERT_NE(nullptr, run.dialog);
    SysCommand(run.dialog, SC_CLOSE);
    EXPECT_TRUE(run.process.WaitForExit());
    EXPECT_TRUE(TopLevelWindows(run.process.Id(), "#32770", "About Quorvane").empty());
}

// Sends the system command and returns once the dialog has handled it; false when it did not
// within the bound (a command that opened a modal box keeps it busy).
bool SysCommandHandled(HWND dialog, WPARAM command) {
    DWORD_PTR ignored = 0;
    return SendMessageTimeoutA(dialog, WM_SYSCOMMAND, command, 0, SMTO_NORMAL, kTimeoutMs, &ignored) != 0;
}

// Only 16..31 belong to the About entry: the commands just outside open nothing. Sent messages
// are handled in the order sent, so once the WM_NULL after them is answered they have been
// handled; an About box opened by one of them would answer it from its own modal loop.
TEST(SystemCommands, NeighboursOfTheAboutRangeOpenNoAboutBox) {
    Kit kit;
    ASSERT_TRUE(kit.Ready());
    Session run(kit);
    ASSERT_NE(nullptr, run.dialog);
    for (WPARAM command : {WPARAM{15}, WPARAM{32}})
        ASSERT_TRUE(SendNotifyMessageA(run.dialog, WM_SYSCOMMAND, command, 0));
    DWORD_PTR ignored = 0;
    ASSERT_TRUE(SendMessageTimeoutA(run.dialog, WM_NULL, 0, 0, SMTO_NORMAL, kTimeoutMs, &ignored));
    EXPECT_TRUE(TopLevelWindows(run.process.Id(), "#32770", "About Quorvane").empty());
    EXPECT_TRUE(run.process.Running());
}

// The state is read as soon as each command has been handled: Wine's desktop may restore or
// activate the window on its own a moment later, which a later look could mistake for the
// command's effect or its absence.
TEST(SystemCommands, MinimiseAndRestoreKeepTheirEffect) {
    Kit kit;
    ASSERT_TRUE(kit.Ready());
    Session run(kit);
    ASSERT_NE(nullptr, run.dialog);
    ASSERT_TRUE(SysCommandHandled(run.dialog, SC_MINIMIZE));
    EXPECT_TRUE(IsIconic(run.dialog));
    ASSERT_TRUE(SysCommandHandled(run.dialog, SC_RESTORE));
    EXPECT_FALSE(IsIconic(run.dialog));
    EXPECT_TRUE(TopLevelWindows(run.process.Id(), "#32770", "About Quorvane").empty());
    EXPECT_TRUE(run.process.Running());
}

} // namespace
