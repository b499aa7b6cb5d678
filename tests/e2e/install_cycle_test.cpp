// Install and Un-Install through the real dialog: hosts registered in the registry with their
// plug-in folders inside the kit, the payload beside the program, every copied file and
// install.log compared byte for byte, then the files removed again, also when one of them is in
// use, and the warning an install gives when copies fail.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "res/resource.h"
#include "tests/e2e/Driver.h"
#include "tests/e2e/InstallFixture.h"
#include "tests/support/FileTree.h"
#include "tests/support/HeldFile.h"
#include "tests/support/System.h"

namespace {

using namespace e2e;
using qvtest::Holder;
using qvtest::Reason;

// Paths past the narrow calls' limit go through the wide calls in their extended form.
using qvtest::ExtendedPath;

// The file's bytes, or "<missing>".
std::string ReadLong(const std::string& path) { return qvtest::ReadBytes(path).value_or("<missing>"); }

// A program started through the wide call; killed on destruction if still running.
class LongProcess {
public:
    LongProcess(const std::string& exe, const std::string& arguments, const std::string& folder) {
        std::wstring application(exe.begin(), exe.end());
        std::wstring line = L"\"" + application + L"\"";
        for (char c : arguments)
            line += static_cast<wchar_t>(c);
        std::wstring current(folder.begin(), folder.end());
        STARTUPINFOW startup = {};
        startup.cb = sizeof startup;
        if (!CreateProcessW(application.c_str(), &line[0], nullptr, nullptr, FALSE, 0, nullptr, current.c_str(),
                            &startup, &m_info))
            m_info = {};
    }
    ~LongProcess() {
        if (!m_info.hProcess)
            return;
        if (WaitForSingleObject(m_info.hProcess, 0) == WAIT_TIMEOUT) {
            TerminateProcess(m_info.hProcess, 1);
            WaitForSingleObject(m_info.hProcess, kTimeoutMs);
        }
        CloseHandle(m_info.hThread);
        CloseHandle(m_info.hProcess);
    }
    LongProcess(const LongProcess&) = delete;
    LongProcess& operator=(const LongProcess&) = delete;
    bool Started() const { return m_info.hProcess != nullptr; }
    DWORD Id() const { return m_info.dwProcessId; }
    bool WaitForExit() const {
        return m_info.hProcess && WaitForSingleObject(m_info.hProcess, kTimeoutMs) == WAIT_OBJECT_0;
    }

private:
    PROCESS_INFORMATION m_info = {};
};

class InstallCycle : public InstallFixture {};

TEST_F(InstallCycle, InstallThenUninstallLeavesOnlyTheFolders) {
    Register();
    const Rows rows32 = Expected32(m_kit.Path("hosts\\pse32\\"));
    const Rows destinations = Destinations(rows32, Expected64());
    // Two 32-bit hosts and one 64-bit host; on 32-bit Windows three 32-bit hosts and plugin64 unused.
    ASSERT_EQ(OnWow64() ? 2u * 2u + 1u : 3u * 2u, destinations.size());
    {
        Session run(m_kit);
        PressInstall(rows32, Expected64(), run);
        ExpectQuietEnd(run);
    }
    EXPECT_EQ(Lines(destinations), m_kit.Read("install.log"));
    ExpectInstalled(destinations);
    {
        Session run(m_kit, " /x");
        PressUninstall(destinations, run);
        ExpectQuietEnd(run);
    }
    EXPECT_FALSE(m_kit.Exists("install.log"));
    ExpectInstalled({});
}

TEST_F(InstallCycle, FileInUseStaysListedUntilUninstallRunsAgain) {
    Register();
    const Rows destinations = InstallThroughTheDialog();
    ASSERT_FALSE(destinations.empty());

    const std::string held = destinations[1];
    Holder holder(held);
    ASSERT_TRUE(holder.Held());
    {
        Session run(m_kit, " /x");
        PressUninstall(destinations, run);
        MessageBoxInfo box = WaitForMessageBox(run.process.Id(), m_kit.DisplayName());
        ASSERT_NE(nullptr, box.hwnd);
        EXPECT_EQ("This file could not be removed; it is in use or read-only:\n\n" + held +
                      "\n\nPlease close the programs that use them and run Un-Install again.",
                  box.text);
        EXPECT_EQ(std::vector<int>{IDOK}, box.buttons);
        PressButton(GetDlgItem(box.hwnd, IDOK));
        ExpectQuietEnd(run);
    }
    EXPECT_EQ(held + "\r\n", m_kit.Read("install.log"));
    EXPECT_TRUE(m_kit.Exists(held.substr(m_kit.Folder().size() + 1)));

    // The file can be read again once it is free: it is the only one left.
    holder.Release();
    ExpectInstalled({held});
    {
        Session run(m_kit, " /x");
        PressUninstall({held}, run);
        ExpectQuietEnd(run);
    }
    EXPECT_FALSE(m_kit.Exists("install.log"));
    ExpectInstalled({});
}

TEST_F(InstallCycle, FailedCopiesAreCountedNamedAndStillLogged) {
    const std::string missing = m_kit.Path("hosts\\missing");
    Register(missing);
    const Rows rows32 = Expected32(missing);
    const Rows destinations = Destinations(rows32, Expected64());
    Session run(m_kit);
    PressInstall(rows32, Expected64(), run);
    MessageBoxInfo box = WaitForMessageBox(run.process.Id(), m_kit.DisplayName());
    ASSERT_NE(nullptr, box.hwnd);
    const std::string reason = Reason(ERROR_PATH_NOT_FOUND);
    EXPECT_EQ(std::to_string(m_order32.size()) + " of " + std::to_string(destinations.size()) +
                  " plug-in files could not be copied:\n\n" + missing + "\\" + m_order32[0] + "\n    " + reason + "\n" +
                  missing + "\\" + m_order32[1] + "\n    " + reason,
              box.text);
    EXPECT_EQ(std::vector<int>{IDOK}, box.buttons);
    EXPECT_TRUE(IsWindow(run.dialog)) << "the dialog ends only after the box";
    PressButton(GetDlgItem(box.hwnd, IDOK));
    ExpectQuietEnd(run);

    EXPECT_EQ(Lines(destinations), m_kit.Read("install.log"));
    EXPECT_FALSE(m_kit.Exists("hosts\\missing"));
    Rows made;
    for (const std::string& destination : destinations)
        if (destination.compare(0, missing.size(), missing) != 0)
            made.push_back(destination);
    ExpectInstalled(made);
}

TEST_F(InstallCycle, LogInUseIsReportedAndTheCopiesAreMade) {
    Register();
    const Rows rows32 = Expected32(m_kit.Path("hosts\\pse32\\"));
    const Rows destinations = Destinations(rows32, Expected64());
    ASSERT_TRUE(m_kit.Write("install.log", ""));
    Holder holder(m_kit.Path("install.log"));
    ASSERT_TRUE(holder.Held());
    Session run(m_kit);
    PressInstall(rows32, Expected64(), run);
    MessageBoxInfo box = WaitForMessageBox(run.process.Id(), m_kit.DisplayName());
    ASSERT_NE(nullptr, box.hwnd);
    EXPECT_EQ("The list of installed files could not be written to\n" + m_kit.Path("install.log") + "\n    " +
                  Reason(ERROR_SHARING_VIOLATION) +
                  "\n\nUn-Install will not be able to remove the files that were installed.",
              box.text);
    PressButton(GetDlgItem(box.hwnd, IDOK));
    ExpectQuietEnd(run);
    holder.Release();

    EXPECT_EQ("", m_kit.Read("install.log"));
    ExpectInstalled(destinations);
}

// A log that another program holds when Un-Install is pressed: the user is told, nothing is removed
// and the log stays whole for the next run.
TEST_F(InstallCycle, UninstallThatCannotOpenItsListSaysSoAndRemovesNothing) {
    Register();
    const Rows destinations = InstallThroughTheDialog();
    ASSERT_FALSE(destinations.empty());
    {
        Session run(m_kit, " /x");
        ASSERT_NE(nullptr, run.dialog);
        ASSERT_EQ(destinations, ListRows(GetDlgItem(run.dialog, IDC_HOSTS32)));
        // Taken after the list was shown, as another program may take it.
        Holder holder(m_kit.Path("install.log"));
        ASSERT_TRUE(holder.Held());
        PressButton(GetDlgItem(run.dialog, IDC_UNINSTALL));
        MessageBoxInfo box = WaitForMessageBox(run.process.Id(), m_kit.DisplayName());
        ASSERT_NE(nullptr, box.hwnd);
        EXPECT_EQ("The list of installed files could not be opened:\n" + m_kit.Path("install.log") + "\n    " +
                      Reason(ERROR_SHARING_VIOLATION) +
                      "\n\nNothing was removed. Please close the program that holds this file and run Un-Install "
                      "again.",
                  box.text);
        EXPECT_EQ(std::vector<int>{IDOK}, box.buttons);
        PressButton(GetDlgItem(box.hwnd, IDOK));
        ExpectQuietEnd(run);
    }
    EXPECT_EQ(Lines(destinations), m_kit.Read("install.log"));
    ExpectInstalled(destinations);
}

// The program placed so deep that its own path is 258 characters long, more than a path buffer of
// 256 holds (Wine starts no program whose path reaches 260): it still finds its payload beside
// it, writes its log there and removes what that log lists.
TEST_F(InstallCycle, ProgramPathLongerThan256Characters) {
    Register();
    const size_t exeLength = 258;
    std::string deep = m_kit.Folder();
    const size_t folderLength = exeLength - 1 - m_kit.ExeName().size();
    while (deep.size() < folderLength) {
        size_t segment = std::min<size_t>(60, folderLength - deep.size() - 1);
        deep += "\\" + std::string(segment, 'd');
        ASSERT_TRUE(CreateDirectoryW(ExtendedPath(deep).c_str(), nullptr)) << deep.size();
    }
    struct Cleanup {
        std::string first;
        ~Cleanup() { qvtest::RemoveTree(first); }
    } cleanup{m_kit.Folder() + "\\" + std::string(60, 'd')};
    const std::string exe = deep + "\\" + m_kit.ExeName();
    ASSERT_EQ(exeLength, exe.size());
    ASSERT_TRUE(CopyFileW(ExtendedPath(m_kit.ExePath()).c_str(), ExtendedPath(exe).c_str(), FALSE));
    ASSERT_TRUE(CreateDirectoryW(ExtendedPath(deep + "\\plugin32").c_str(), nullptr));
    for (const auto& [name, bytes] : kPayload32)
        ASSERT_TRUE(qvtest::WriteWholeFile(deep + "\\plugin32\\" + name, bytes));
    ASSERT_TRUE(CreateDirectoryW(ExtendedPath(deep + "\\plugin64").c_str(), nullptr));
    for (const auto& [name, bytes] : kPayload64)
        ASSERT_TRUE(qvtest::WriteWholeFile(deep + "\\plugin64\\" + name, bytes));
    const Rows rows32 = Expected32(m_kit.Path("hosts\\pse32\\"));
    const Rows destinations = Destinations(rows32, Expected64());
    {
        LongProcess run(exe, "", m_kit.Folder());
        ASSERT_TRUE(run.Started()) << GetLastError();
        HWND dialog = WaitForDialog(run.Id(), "Quorvane");
        ASSERT_NE(nullptr, dialog) << "the program did not start from " << exe;
        ASSERT_EQ(rows32, ListRows(GetDlgItem(dialog, IDC_HOSTS32)));
        PressButton(GetDlgItem(dialog, IDOK));
        EXPECT_TRUE(run.WaitForExit()) << FindMessageBox(run.Id(), m_kit.DisplayName()).text;
    }
    EXPECT_EQ(Lines(destinations), ReadLong(deep + "\\install.log"));
    EXPECT_FALSE(m_kit.Exists("install.log"));
    ExpectInstalled(destinations);
    {
        LongProcess run(exe, " /x", m_kit.Folder());
        ASSERT_TRUE(run.Started()) << GetLastError();
        HWND dialog = WaitForDialog(run.Id(), "Quorvane");
        ASSERT_NE(nullptr, dialog);
        ASSERT_EQ(destinations, ListRows(GetDlgItem(dialog, IDC_HOSTS32)));
        PressButton(GetDlgItem(dialog, IDC_UNINSTALL));
        EXPECT_TRUE(run.WaitForExit()) << FindMessageBox(run.Id(), m_kit.DisplayName()).text;
    }
    EXPECT_EQ("<missing>", ReadLong(deep + "\\install.log"));
    ExpectInstalled({});
}

} // namespace
