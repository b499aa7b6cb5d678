// The unattended install and uninstall, started as a deployment tool starts a program: CreateProcess
// with the command line byte for byte, wait, read the exit code. Hosts are registered in both
// registry views; each scenario checks the files, install.log byte for byte, the exit code and that
// no window appeared from the start of the run to its end. The interactive dialog's exit codes too.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "res/resource.h"
#include "tests/e2e/Driver.h"
#include "tests/e2e/InstallFixture.h"
#include "tests/support/HeldFile.h"

namespace {

using namespace e2e;

// What a run left behind for the checks: how it ended and every window seen on the way.
struct RunOutcome {
    bool started = false;
    bool ended = false;
    DWORD exitCode = STILL_ACTIVE;
    std::vector<std::string> windows;
};

std::string Describe(HWND window, DWORD processId, bool own) {
    return (own ? "own " : "other process " + std::to_string(processId) + ": ") + ClassOf(window) + " \"" +
           TextOf(window) + "\"" + (IsWindowVisible(window) ? " visible" : " hidden");
}

struct WindowWatch {
    DWORD processId;
    const std::set<HWND>* before;
    // Each window seen, described as it was when last seen (a window may get its class, caption or
    // visibility only after it was first seen).
    std::map<HWND, std::string> seen;
};

// Every top-level window of the run's process, shown or not, and every shown top-level window that
// another process opened since the run began (a system error box is not the run's own window).
BOOL CALLBACK NoteWindow(HWND window, LPARAM param) {
    auto* watch = reinterpret_cast<WindowWatch*>(param);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    const bool own = owner == watch->processId;
    const bool other =
        !own && owner != GetCurrentProcessId() && !watch->before->count(window) && IsWindowVisible(window);
    if (own || other)
        watch->seen[window] = Describe(window, owner, own);
    return TRUE;
}

BOOL CALLBACK CollectWindow(HWND window, LPARAM param) {
    reinterpret_cast<std::set<HWND>*>(param)->insert(window);
    return TRUE;
}

// Starts the kit's program with the text after its quoted path, as a deployment tool does, and
// watches the windows from before its first instruction (it starts suspended) until it has ended.
RunOutcome RunAsDeploymentTool(const Kit& kit, const std::string& arguments) {
    RunOutcome outcome;
    std::string line = QuotedCommand(kit, arguments);
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    std::set<HWND> before;
    EnumWindows(&CollectWindow, reinterpret_cast<LPARAM>(&before));
    if (!CreateProcessA(nullptr, &line[0], nullptr, nullptr, FALSE, CREATE_SUSPENDED, nullptr, kit.Folder().c_str(),
                        &startup, &process))
        return outcome;
    outcome.started = true;
    WindowWatch watch{process.dwProcessId, &before, {}};
    EnumWindows(&NoteWindow, reinterpret_cast<LPARAM>(&watch));
    ResumeThread(process.hThread);
    const auto end = GetTickCount64() + kTimeoutMs;
    do {
        EnumWindows(&NoteWindow, reinterpret_cast<LPARAM>(&watch));
        outcome.ended = WaitForSingleObject(process.hProcess, 1) == WAIT_OBJECT_0;
    } while (!outcome.ended && GetTickCount64() < end);
    EnumWindows(&NoteWindow, reinterpret_cast<LPARAM>(&watch));
    for (const auto& [window, description] : watch.seen)
        outcome.windows.push_back(description);
    if (outcome.ended) {
        GetExitCodeProcess(process.hProcess, &outcome.exitCode);
    } else {
        TerminateProcess(process.hProcess, 1);
        WaitForSingleObject(process.hProcess, kTimeoutMs);
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return outcome;
}

std::string Joined(const std::vector<std::string>& items) {
    std::string text;
    for (const std::string& item : items)
        text += "\n    " + item;
    return text;
}

// What the kit holds before the run, besides the registered hosts.
enum class Before { Nothing, Installed, InstalledWithForeignLine };
// What stands in the run's way; it is taken away before the rerun.
enum class Obstacle { None, DestinationInUse, DestinationReadOnly, LogInUse, LogHasOtherName, HostFolderMissing };
// What the run leaves.
enum class After {
    Installed,           // the log names every destination, each holding its payload
    InstalledButBlocked, // the same, but the blocked destination keeps what it held
    InstalledUnrecorded, // every destination holds its payload, the log is as it was
    Untouched,           // every file of the kit and the hosts as it was before the run
    Removed,             // no log, no installed file
    BlockedLeft,         // the log names the blocked file, which is still there
    ForeignLineLeft,     // the log names the line not installed from here, whose file is kept
};
enum class Windows { Both, Bits64, Bits32 };

const DWORD kNoRerun = 0xFFFFFFFF;

struct Scenario {
    const char* name;
    Before before = Before::Nothing;
    Obstacle obstacle = Obstacle::None;
    // Passed after the quoted program path, byte for byte; <kit> stands for the kit's folder.
    const char* arguments;
    // Folders inside the kit that the arguments add after the discovered ones.
    const char* added32 = nullptr;
    const char* added64 = nullptr;
    DWORD exitCode;
    After after;
    // The same line again once the obstacle is gone, and what that leaves.
    DWORD rerunExitCode = kNoRerun;
    After rerunAfter = After::Untouched;
    Windows on = Windows::Both;
};

const Scenario kScenarios[] = {
    // Install.
    {.name = "CleanInstall", .arguments = " /quiet", .exitCode = 0, .after = After::Installed},
    {.name = "QuietInCapitalsAfterTab", .arguments = "\t/QUIET", .exitCode = 0, .after = After::Installed},
    {.name = "InstallAgainOverAnInstall",
     .before = Before::Installed,
     .arguments = " /quiet",
     .exitCode = 0,
     .after = After::Installed},
    {.name = "InstallWithDestinationInUse",
     .obstacle = Obstacle::DestinationInUse,
     .arguments = " /quiet",
     .exitCode = 1618,
     .after = After::InstalledButBlocked,
     .rerunExitCode = 0,
     .rerunAfter = After::Installed},
    {.name = "InstallOverReadOnlyFile",
     .obstacle = Obstacle::DestinationReadOnly,
     .arguments = " /quiet",
     .exitCode = 1618,
     .after = After::InstalledButBlocked,
     .rerunExitCode = 0,
     .rerunAfter = After::Installed},
    {.name = "InstallWithLogInUse",
     .obstacle = Obstacle::LogInUse,
     .arguments = " /quiet",
     .exitCode = 1618,
     .after = After::Untouched,
     .rerunExitCode = 0,
     .rerunAfter = After::Installed},
    {.name = "InstallIntoMissingHostFolder",
     .obstacle = Obstacle::HostFolderMissing,
     .arguments = " /quiet",
     .exitCode = 1603,
     .after = After::Installed},
    {.name = "InstallWithLogThatHasOtherNames",
     .obstacle = Obstacle::LogHasOtherName,
     .arguments = " /quiet",
     .exitCode = 1603,
     .after = After::InstalledUnrecorded},

    // Uninstall.
    {.name = "UninstallAfterInstall",
     .before = Before::Installed,
     .arguments = " /quiet /x",
     .exitCode = 0,
     .after = After::Removed},
    {.name = "UninstallWithCapitalSwitchAfterTab",
     .before = Before::Installed,
     .arguments = "\t/Quiet\t/X",
     .exitCode = 0,
     .after = After::Removed},
    {.name = "UninstallWithFileInUse",
     .before = Before::Installed,
     .obstacle = Obstacle::DestinationInUse,
     .arguments = " /quiet /x",
     .exitCode = 1618,
     .after = After::BlockedLeft,
     .rerunExitCode = 0,
     .rerunAfter = After::Removed},
    {.name = "UninstallOfReadOnlyFile",
     .before = Before::Installed,
     .obstacle = Obstacle::DestinationReadOnly,
     .arguments = " /quiet /x",
     .exitCode = 1618,
     .after = After::BlockedLeft,
     .rerunExitCode = 0,
     .rerunAfter = After::Removed},
    {.name = "UninstallWithLogInUse",
     .before = Before::Installed,
     .obstacle = Obstacle::LogInUse,
     .arguments = " /quiet /x",
     .exitCode = 1618,
     .after = After::Untouched,
     .rerunExitCode = 0,
     .rerunAfter = After::Removed},
    {.name = "UninstallWithoutLog", .arguments = " /quiet /x", .exitCode = 0, .after = After::Untouched},
    {.name = "UninstallWithLineNotInstalledHere",
     .before = Before::InstalledWithForeignLine,
     .arguments = " /quiet /x",
     .exitCode = 1603,
     .after = After::ForeignLineLeft,
     .rerunExitCode = 1603,
     .rerunAfter = After::ForeignLineLeft},
    {.name = "UninstallWithLogThatHasOtherNames",
     .before = Before::Installed,
     .obstacle = Obstacle::LogHasOtherName,
     .arguments = " /quiet /x",
     .exitCode = 1603,
     .after = After::Untouched},

    // Folders added on the command line.
    {.name = "Folder32CreatesMissingFolder",
     .arguments = " /quiet /folder32=<kit>\\hosts\\added\\deeper",
     .added32 = "hosts\\added\\deeper",
     .exitCode = 0,
     .after = After::Installed},
    {.name = "QuotedFolderWithBlank",
     .arguments = " /quiet \"/FOLDER32=<kit>\\hosts\\with blank\"",
     .added32 = "hosts\\with blank",
     .exitCode = 0,
     .after = After::Installed},
    {.name = "Folder32AlreadyDiscovered",
     .arguments = " /quiet /folder32=<kit>\\hosts\\ps32",
     .exitCode = 0,
     .after = After::Installed},
    {.name = "Folder64AddsAFolder",
     .arguments = " /quiet /folder64=\"<kit>\\hosts\\added64\"",
     .added64 = "hosts\\added64",
     .exitCode = 0,
     .after = After::Installed,
     .on = Windows::Bits64},
    {.name = "Folder64IsIgnoredOn32BitWindows",
     .arguments = " /quiet /folder64=\"<kit>\\hosts\\added64\" /folder64=<kit>\\bad|name",
     .added64 = "hosts\\added64",
     .exitCode = 0,
     .after = After::Installed,
     .on = Windows::Bits32},
    {.name = "FolderThatCannotBeCreated",
     .arguments = " /quiet /folder32=<kit>\\plugin32\\alpha.8bf\\sub",
     .exitCode = 1603,
     .after = After::Untouched},

    // Refused lines do nothing at all.
    {.name = "SwitchBeforeQuiet", .arguments = " /x /quiet", .exitCode = 87, .after = After::Untouched},
    {.name = "SwitchBeforeQuietAfterInstall",
     .before = Before::Installed,
     .arguments = " /X /quiet",
     .exitCode = 87,
     .after = After::Untouched},
    {.name = "SwitchWithTwoTrailingBlanks",
     .before = Before::Installed,
     .arguments = " /quiet /x  ",
     .exitCode = 87,
     .after = After::Untouched},
    {.name = "SwitchTwice",
     .before = Before::Installed,
     .arguments = " /quiet /x /x",
     .exitCode = 87,
     .after = After::Untouched},
    {.name = "UnknownArgument", .arguments = " /quiet /norestart", .exitCode = 87, .after = After::Untouched},
    {.name = "FolderWithUninstall",
     .before = Before::Installed,
     .arguments = " /quiet /folder32=<kit>\\hosts\\added /x",
     .exitCode = 87,
     .after = After::Untouched},
    {.name = "QuotedFolderEndingInSwitch",
     .arguments = " /quiet /folder32=\"<kit>\\hosts\\a /x\"",
     .exitCode = 87,
     .after = After::Untouched},
    {.name = "FolderWithoutValue", .arguments = " /quiet /folder32=", .exitCode = 87, .after = After::Untouched},
    {.name = "InvalidFolderName",
     .arguments = " /quiet /folder32=<kit>\\hosts\\bad|name",
     .exitCode = 87,
     .after = After::Untouched},
    {.name = "RelativeFolder",
     .arguments = " /quiet /folder32=hosts\\added",
     .exitCode = 87,
     .after = After::Untouched},
    {.name = "InvalidFolderAfterAValidOne",
     .arguments = " /quiet /folder32=<kit>\\hosts\\added /folder32=<kit>\\hosts\\bad?name",
     .exitCode = 87,
     .after = After::Untouched},
    {.name = "InvalidFolder64",
     .arguments = " /quiet /folder32=<kit>\\hosts\\added /folder64=<kit>\\bad|name",
     .exitCode = 87,
     .after = After::Untouched,
     .on = Windows::Bits64},
};

void PrintTo(const Scenario& s, std::ostream* os) { *os << s.name; }

std::string WithKit(std::string text, const std::string& kit) {
    const std::string mark = "<kit>";
    for (size_t at = 0; (at = text.find(mark, at)) != std::string::npos; at += kit.size())
        text.replace(at, mark.size(), kit);
    return text;
}

class Unattended : public InstallFixture, public ::testing::WithParamInterface<Scenario> {
protected:
    // Runs the line and checks the exit code and that no window appeared.
    void Run(const std::string& arguments, DWORD exitCode) {
        SCOPED_TRACE("command line [" + QuotedCommand(m_kit, arguments) + "]");
        const RunOutcome run = RunAsDeploymentTool(m_kit, arguments);
        ASSERT_TRUE(run.started) << GetLastError();
        ASSERT_TRUE(run.ended) << "still running after " << kTimeoutMs << " ms" << Joined(run.windows);
        EXPECT_EQ(exitCode, run.exitCode);
        EXPECT_TRUE(run.windows.empty()) << "windows seen:" << Joined(run.windows);
    }

    // The lists the run installs into: the discovered folders, then the added ones.
    void ExpectedLists(const Scenario& s, Rows& rows32, Rows& rows64) const {
        const std::string elements =
            s.obstacle == Obstacle::HostFolderMissing ? m_kit.Path("hosts\\missing") : m_kit.Path("hosts\\pse32\\");
        rows32 = Expected32(elements);
        rows64 = Expected64();
        if (s.added32)
            rows32.push_back(m_kit.Path(s.added32));
        if (s.added64 && OnWow64())
            rows64.push_back(m_kit.Path(s.added64));
    }

    void ExpectAfter(const Scenario& s, After after, const std::map<std::string, std::string>& before) {
        Rows rows32, rows64;
        ExpectedLists(s, rows32, rows64);
        const Rows destinations = Destinations(rows32, rows64);
        switch (after) {
        case After::Installed:
        case After::InstalledButBlocked: {
            EXPECT_EQ(Lines(destinations), m_kit.Read("install.log"));
            Rows made;
            Files kept;
            for (const std::string& destination : destinations) {
                if (s.obstacle == Obstacle::HostFolderMissing && destination.find("\\missing\\") != std::string::npos)
                    continue;
                if (after == After::InstalledButBlocked && destination == m_blocked)
                    kept[destination] = m_blockedBytes;
                else
                    made.push_back(destination);
            }
            ExpectInstalled(made, kept);
            if (s.obstacle == Obstacle::HostFolderMissing)
                EXPECT_FALSE(m_kit.Exists("hosts\\missing"));
            break;
        }
        case After::InstalledUnrecorded:
            EXPECT_EQ(before.at("install.log"), m_kit.Read("install.log"));
            ExpectInstalled(destinations);
            break;
        case After::Untouched:
            EXPECT_EQ(before, m_kit.Snapshot());
            break;
        case After::Removed:
            EXPECT_FALSE(m_kit.Exists("install.log"));
            ExpectInstalled({});
            break;
        case After::BlockedLeft:
            EXPECT_EQ(m_blocked + "\r\n", m_kit.Read("install.log"));
            ExpectInstalled({m_blocked});
            break;
        case After::ForeignLineLeft:
            EXPECT_EQ(m_kit.Path("victims\\hosts") + "\r\n", m_kit.Read("install.log"));
            EXPECT_EQ("127.0.0.1 localhost\r\n", m_kit.Read("victims\\hosts"));
            ExpectInstalled({});
            break;
        }
        // A folder of the 64-bit row is not even made on 32-bit Windows.
        if (s.added64 && !OnWow64())
            EXPECT_FALSE(m_kit.Exists(s.added64));
    }

    // The file that the obstacle blocks, and what it held before the run.
    std::string m_blocked;
    std::string m_blockedBytes;
};

TEST_P(Unattended, DoesItsJobWithoutAWindow) {
    const Scenario& s = GetParam();
    // Rows of one Windows are registered only there (tests/CMakeLists.txt).
    ASSERT_FALSE((s.on == Windows::Bits64 && !OnWow64()) || (s.on == Windows::Bits32 && OnWow64()))
        << "a row for the other Windows";
    Register(s.obstacle == Obstacle::HostFolderMissing ? m_kit.Path("hosts\\missing") : "");
    Rows rows32, rows64;
    ExpectedLists(s, rows32, rows64);
    const Rows destinations = Destinations(rows32, rows64);
    ASSERT_GE(destinations.size(), 2u);
    m_blocked = destinations[1];

    if (s.before != Before::Nothing) {
        ASSERT_NO_FATAL_FAILURE(Run(" /quiet", 0));
        ASSERT_EQ(Lines(Destinations(Expected32(m_kit.Path("hosts\\pse32\\")), Expected64())),
                  m_kit.Read("install.log"));
    }
    if (s.before == Before::InstalledWithForeignLine) {
        ASSERT_TRUE(m_kit.Write("victims\\hosts", "127.0.0.1 localhost\r\n"));
        ASSERT_TRUE(m_kit.Write("install.log", m_kit.Read("install.log") + m_kit.Path("victims\\hosts") + "\r\n"));
    }
    const std::string blockedRelative = m_blocked.substr(m_kit.Folder().size() + 1);
    switch (s.obstacle) {
    case Obstacle::DestinationInUse:
    case Obstacle::DestinationReadOnly:
        if (!m_kit.Exists(blockedRelative))
            ASSERT_TRUE(m_kit.Write(blockedRelative, "in the way"));
        break;
    case Obstacle::LogInUse:
    case Obstacle::LogHasOtherName:
        if (!m_kit.Exists("install.log"))
            ASSERT_TRUE(m_kit.Write("install.log", ""));
        break;
    default:
        break;
    }
    if (s.obstacle == Obstacle::LogHasOtherName)
        ASSERT_TRUE(CreateHardLinkA(m_kit.Path("other name.txt").c_str(), m_kit.Path("install.log").c_str(), nullptr));
    m_blockedBytes = m_kit.Read(blockedRelative);
    const auto before = m_kit.Snapshot();

    std::optional<qvtest::Holder> holder;
    if (s.obstacle == Obstacle::DestinationInUse)
        holder.emplace(m_blocked);
    if (s.obstacle == Obstacle::LogInUse)
        holder.emplace(m_kit.Path("install.log"));
    if (holder)
        ASSERT_TRUE(holder->Held());
    if (s.obstacle == Obstacle::DestinationReadOnly)
        ASSERT_TRUE(SetFileAttributesA(m_blocked.c_str(), FILE_ATTRIBUTE_READONLY));

    ASSERT_NO_FATAL_FAILURE(Run(WithKit(s.arguments, m_kit.Folder()), s.exitCode));

    holder.reset();
    if (s.obstacle == Obstacle::DestinationReadOnly && m_kit.Exists(blockedRelative)) {
        EXPECT_TRUE(GetFileAttributesA(m_blocked.c_str()) & FILE_ATTRIBUTE_READONLY);
        ASSERT_TRUE(SetFileAttributesA(m_blocked.c_str(), FILE_ATTRIBUTE_NORMAL));
    }
    {
        SCOPED_TRACE("after the run");
        ExpectAfter(s, s.after, before);
    }
    if (s.rerunExitCode == kNoRerun)
        return;
    ASSERT_NO_FATAL_FAILURE(Run(WithKit(s.arguments, m_kit.Folder()), s.rerunExitCode));
    SCOPED_TRACE("after the rerun");
    ExpectAfter(s, s.rerunAfter, before);
}

INSTANTIATE_TEST_SUITE_P(Scenarios, Unattended, ::testing::ValuesIn(kScenarios),
                         [](const ::testing::TestParamInfo<Scenario>& info) { return info.param.name; });

// The dialog ends with the same codes, so that a script that starts it can read the outcome.
enum class Press { Cancel, Escape, CloseBox, Action };

struct DialogCase {
    const char* name;
    bool uninstall = false;
    bool installedBefore = false;
    bool destinationInUse = false;
    Press press;
    DWORD exitCode;
};

const DialogCase kDialogCases[] = {
    {.name = "InstallCancel", .press = Press::Cancel, .exitCode = 1602},
    {.name = "InstallEscape", .press = Press::Escape, .exitCode = 1602},
    {.name = "InstallCloseBox", .press = Press::CloseBox, .exitCode = 1602},
    {.name = "UninstallCancel", .uninstall = true, .installedBefore = true, .press = Press::Cancel, .exitCode = 1602},
    {.name = "Install", .press = Press::Action, .exitCode = 0},
    {.name = "InstallWithDestinationInUse", .destinationInUse = true, .press = Press::Action, .exitCode = 1618},
    {.name = "Uninstall", .uninstall = true, .installedBefore = true, .press = Press::Action, .exitCode = 0},
};

void PrintTo(const DialogCase& c, std::ostream* os) { *os << c.name; }

class DialogExitCode : public InstallFixture, public ::testing::WithParamInterface<DialogCase> {};

TEST_P(DialogExitCode, TellsTheOutcome) {
    const DialogCase& c = GetParam();
    Register();
    const Rows destinations = Destinations(Expected32(m_kit.Path("hosts\\pse32\\")), Expected64());
    if (c.installedBefore)
        ASSERT_EQ(destinations, InstallThroughTheDialog());
    const std::string blocked = destinations[1];
    std::optional<qvtest::Holder> holder;
    if (c.destinationInUse) {
        ASSERT_TRUE(m_kit.Write(blocked.substr(m_kit.Folder().size() + 1), "in the way"));
        holder.emplace(blocked);
        ASSERT_TRUE(holder->Held());
    }
    const auto before = m_kit.Snapshot();

    Session run(m_kit, c.uninstall ? " /x" : "");
    ASSERT_NE(nullptr, run.dialog);
    switch (c.press) {
    case Press::Cancel:
        PressButton(GetDlgItem(run.dialog, IDCANCEL));
        break;
    case Press::Escape:
        PressEscape(run.dialog);
        break;
    case Press::CloseBox:
        CloseBox(run.dialog);
        break;
    case Press::Action:
        PressButton(GetDlgItem(run.dialog, c.uninstall ? IDC_UNINSTALL : IDOK));
        break;
    }
    if (c.destinationInUse) {
        MessageBoxInfo box = WaitForMessageBox(run.process.Id(), m_kit.DisplayName());
        ASSERT_NE(nullptr, box.hwnd);
        PressButton(GetDlgItem(box.hwnd, IDOK));
    }
    ExpectQuietEnd(run);
    EXPECT_EQ(c.exitCode, run.process.ExitCode());
    holder.reset();

    if (c.press != Press::Action)
        EXPECT_EQ(before, m_kit.Snapshot());
    else if (c.uninstall)
        ExpectInstalled({});
    else
        EXPECT_EQ(Lines(destinations), m_kit.Read("install.log"));
}

INSTANTIATE_TEST_SUITE_P(Ways, DialogExitCode, ::testing::ValuesIn(kDialogCases),
                         [](const ::testing::TestParamInfo<DialogCase>& info) { return info.param.name; });

} // namespace
