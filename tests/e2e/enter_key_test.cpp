// Enter pressed with the keyboard focus on each control of the dialog, in both modes, with an
// earlier install on disk: Enter runs the mode's own action or the focused button, never the
// hidden action of the other mode. An install therefore keeps the earlier files and appends to
// their log, and Cancel with the focus touches nothing.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "res/resource.h"
#include "tests/e2e/Driver.h"
#include "tests/e2e/InstallFixture.h"

namespace {

using namespace e2e;

enum class Mode { Install, Uninstall };

enum class Outcome {
    Install,   // the payload is copied to the hosts and logged after the earlier lines
    Uninstall, // every logged file is removed, and then the log
    Chooser,   // the folder chooser opens; cancelled, the dialog stays and nothing has changed
    Close,     // the dialog closes and no file is touched
};

struct EnterCase {
    const char* name;
    Mode mode;
    int focus; // the control that holds the keyboard focus when Enter is pressed
    Outcome outcome;
    // The 64-bit column, disabled on 32-bit Windows (the layout's test checks that): these rows,
    // whose names end in 64, are registered for 64-bit Windows only.
    bool needs64 = false;
};

const EnterCase kCases[] = {
    {.name = "InstallHosts32", .mode = Mode::Install, .focus = IDC_HOSTS32, .outcome = Outcome::Install},
    {.name = "InstallHosts64",
     .mode = Mode::Install,
     .focus = IDC_HOSTS64,
     .outcome = Outcome::Install,
     .needs64 = true},
    {.name = "InstallExtra32", .mode = Mode::Install, .focus = IDC_EXTRA32, .outcome = Outcome::Install},
    {.name = "InstallExtra64",
     .mode = Mode::Install,
     .focus = IDC_EXTRA64,
     .outcome = Outcome::Install,
     .needs64 = true},
    {.name = "InstallBrowse32", .mode = Mode::Install, .focus = IDC_BROWSE32, .outcome = Outcome::Chooser},
    {.name = "InstallBrowse64",
     .mode = Mode::Install,
     .focus = IDC_BROWSE64,
     .outcome = Outcome::Chooser,
     .needs64 = true},
    {.name = "InstallInstall", .mode = Mode::Install, .focus = IDOK, .outcome = Outcome::Install},
    {.name = "InstallCancel", .mode = Mode::Install, .focus = IDCANCEL, .outcome = Outcome::Close},
    {.name = "UninstallList", .mode = Mode::Uninstall, .focus = IDC_HOSTS32, .outcome = Outcome::Uninstall},
    {.name = "UninstallUninstall", .mode = Mode::Uninstall, .focus = IDC_UNINSTALL, .outcome = Outcome::Uninstall},
    {.name = "UninstallCancel", .mode = Mode::Uninstall, .focus = IDCANCEL, .outcome = Outcome::Close},
};

// Names the row in the test list, which would otherwise show the row's bytes.
void PrintTo(const EnterCase& c, std::ostream* out) { *out << c.name; }

// Files of an earlier install as the install rows find them, by their paths below the kit: one in
// a 32-bit host folder and one in the host folder that is 64-bit on 64-bit Windows. Their names are not in the payload,
// so an install neither overwrites them nor logs them again.
const Files kEarlier = {{"hosts\\ps32\\earlier.8bf", "earlier, 32-bit"},
                        {"hosts\\ps64\\earlier64.8bf", "earlier, 64-bit"}};

class EnterKey : public InstallFixture, public ::testing::WithParamInterface<EnterCase> {
protected:
    void SetUp() override {
        InstallFixture::SetUp();
        if (HasFatalFailure())
            return;
        Register();
        if (GetParam().mode == Mode::Uninstall) {
            // Un-Install removes only what the program itself installed: the earlier install is a
            // real one.
            Session install(m_kit);
            ASSERT_NE(nullptr, install.dialog);
            PressButton(GetDlgItem(install.dialog, IDOK));
            ExpectQuietEnd(install);
            m_earlierLines = Destinations(Expected32(m_kit.Path("hosts\\pse32\\")), Expected64());
            ASSERT_EQ(Lines(m_earlierLines), m_kit.Read("install.log"));
            return;
        }
        for (const auto& [relative, bytes] : kEarlier) {
            ASSERT_TRUE(m_kit.Write(relative, bytes));
            m_earlierLines.push_back(m_kit.Path(relative));
            m_earlierFiles[m_kit.Path(relative)] = bytes;
        }
        ASSERT_TRUE(m_kit.Write("install.log", Lines(m_earlierLines)));
    }

    Rows m_earlierLines;
    Files m_earlierFiles; // by full path
};

TEST_P(EnterKey, RunsOnlyTheFocusedButtonOrTheModesAction) {
    const EnterCase& c = GetParam();
    const bool uninstall = c.mode == Mode::Uninstall;
    const int action = uninstall ? IDC_UNINSTALL : IDOK;
    const int hidden = uninstall ? IDOK : IDC_UNINSTALL;
    const Rows rows32 = Expected32(m_kit.Path("hosts\\pse32\\"));
    const auto before = m_kit.Snapshot();

    Session run(m_kit, uninstall ? " /x" : "");
    ASSERT_NE(nullptr, run.dialog);
    ASSERT_EQ(uninstall ? m_earlierLines : rows32, ListRows(GetDlgItem(run.dialog, IDC_HOSTS32)));
    const Control actionButton = ControlById(run.dialog, action);
    EXPECT_TRUE(actionButton.visible && actionButton.enabled) << "the mode's action " << action;
    const Control hiddenButton = ControlById(run.dialog, hidden);
    ASSERT_NE(nullptr, hiddenButton.hwnd);
    EXPECT_FALSE(hiddenButton.visible) << "the other mode's action " << hidden;
    EXPECT_FALSE(hiddenButton.enabled) << "the other mode's action " << hidden;

    HWND control = GetDlgItem(run.dialog, c.focus);
    ASSERT_NE(nullptr, control);
    if (c.needs64)
        ASSERT_TRUE(OnWow64()) << "the control cannot take the focus on 32-bit Windows";
    ASSERT_TRUE(FocusControl(run.dialog, control)) << "focus still on " << GetDlgCtrlID(FocusedWindow(run.dialog));
    // Read with the focus in place: a focused push button takes the default look, but the
    // dialog's default id stays the mode's action.
    EXPECT_EQ(static_cast<DWORD>(MAKELONG(action, DC_HASDEFID)), DefaultButton(run.dialog));
    PressEnter(run.dialog);

    switch (c.outcome) {
    case Outcome::Install:
        ExpectQuietEnd(run);
        EXPECT_EQ(Lines(m_earlierLines) + Lines(Destinations(rows32, Expected64())), m_kit.Read("install.log"));
        ExpectInstalled(Destinations(rows32, Expected64()), m_earlierFiles);
        break;
    case Outcome::Uninstall:
        ExpectQuietEnd(run);
        EXPECT_FALSE(m_kit.Exists("install.log"));
        ExpectInstalled({});
        break;
    case Outcome::Chooser: {
        HWND chooser = WaitForDialog(run.process.Id(), "Select Directory");
        ASSERT_NE(nullptr, chooser) << "Enter did not open the folder chooser";
        PressButton(GetDlgItem(chooser, IDCANCEL));
        ASSERT_TRUE(WaitUntilGone(chooser));
        ASSERT_TRUE(Settled(run.dialog));
        EXPECT_TRUE(run.process.Running());
        EXPECT_TRUE(IsWindowVisible(run.dialog)) << "the dialog stays after the chooser";
        EXPECT_EQ(before, m_kit.Snapshot());
        PressButton(GetDlgItem(run.dialog, IDCANCEL));
        ExpectQuietEnd(run);
        EXPECT_EQ(before, m_kit.Snapshot());
        break;
    }
    case Outcome::Close:
        ExpectQuietEnd(run);
        EXPECT_EQ(before, m_kit.Snapshot());
        break;
    }
}

INSTANTIATE_TEST_SUITE_P(Focus, EnterKey, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<EnterCase>& info) { return info.param.name; });

} // namespace
