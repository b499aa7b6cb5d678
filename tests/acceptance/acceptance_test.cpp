// Acceptance: one scenario for each stage in which Quorvane was put together, each played through
// the real program the way a user would meet it. Runs on 64-bit and on 32-bit Windows.
#include <gtest/gtest.h>

#include "res/resource.h"
#include "tests/e2e/Driver.h"
#include "tests/support/Registry.h"

namespace {

using namespace e2e;
using namespace qvtest;

using Rows = std::vector<std::string>;

Rows ListOf(HWND dialog, int id) { return ListRows(GetDlgItem(dialog, id)); }
bool Shown(HWND dialog, int id) { return ControlById(dialog, id).visible; }

void CloseWithEscape(Session& run) {
    PressEscape(run.dialog);
    EXPECT_TRUE(run.process.WaitForExit());
}

// Presses the dialog's button and waits for the program to end, as Install and Un-Install do.
void PressAndWaitForExit(Session& run, int id) {
    PressButton(GetDlgItem(run.dialog, id));
    ASSERT_TRUE(run.process.WaitForExit()) << "the dialog did not close after button " << id;
}

// The browse window behind a "..." button; the path typed into its path box is what is chosen.
class ChooserWindow {
public:
    ChooserWindow(const Session& run, int button) {
        Click(run.dialog, button);
        m_window = WaitForDialog(run.process.Id(), "Select Directory");
        if (m_window)
            WaitUntil([&] { return GetDlgItem(m_window, IDC_PATH_EDIT) != nullptr; });
    }
    HWND Window() const { return m_window; }
    bool Choose(const std::string& path) const {
        DWORD_PTR result = 0;
        if (!SendMessageTimeoutA(GetDlgItem(m_window, IDC_PATH_EDIT), WM_SETTEXT, 0,
                                 reinterpret_cast<LPARAM>(path.c_str()), SMTO_ABORTIFHUNG, kTimeoutMs, &result))
            return false;
        Click(m_window, IDOK);
        return true;
    }

private:
    HWND m_window = nullptr;
};

// Signalled when anything below the key changes, in the given view; reports a key that cannot be
// watched as a change, so that the watch cannot pass by failing.
class KeyWatch {
public:
    KeyWatch(HKEY root, const char* path, REGSAM view) {
        m_event = CreateEventA(nullptr, TRUE, FALSE, nullptr);
        if (RegOpenKeyExA(root, path, 0, KEY_NOTIFY | view, &m_key) != ERROR_SUCCESS)
            m_key = nullptr;
        if (m_key && RegNotifyChangeKeyValue(m_key, TRUE, REG_NOTIFY_CHANGE_NAME | REG_NOTIFY_CHANGE_LAST_SET, m_event,
                                             TRUE) != ERROR_SUCCESS) {
            RegCloseKey(m_key);
            m_key = nullptr;
        }
    }
    KeyWatch(const KeyWatch&) = delete;
    KeyWatch& operator=(const KeyWatch&) = delete;
    ~KeyWatch() {
        if (m_key)
            RegCloseKey(m_key);
        CloseHandle(m_event);
    }
    bool Changed() const { return !m_key || WaitForSingleObject(m_event, 0) == WAIT_OBJECT_0; }

private:
    HKEY m_key = nullptr;
    HANDLE m_event = nullptr;
};

// Stage 1: the program starts in the mode its command line asks for and shows the dialog of that
// mode; in uninstall mode the list shows install.log.
TEST(Acceptance, Stage1_StartsInTheModeOfItsCommandLine) {
    Kit kit;
    ASSERT_TRUE(kit.Ready());
    {
        Session run(kit);
        ASSERT_NE(nullptr, run.dialog);
        EXPECT_TRUE(Shown(run.dialog, IDOK));
        EXPECT_EQ("Install", ControlById(run.dialog, IDOK).text);
        EXPECT_FALSE(Shown(run.dialog, IDC_UNINSTALL));
        EXPECT_TRUE(Shown(run.dialog, IDC_BROWSE32));
        CloseWithEscape(run);
    }
    ASSERT_TRUE(kit.Write("install.log", "C:\\Hosts\\A\\filter.8bf\r\nC:\\Hosts\\B\\filter.8bf\r\n"));
    {
        Session run(kit, " /x");
        ASSERT_NE(nullptr, run.dialog);
        EXPECT_TRUE(Shown(run.dialog, IDC_UNINSTALL));
        EXPECT_FALSE(Shown(run.dialog, IDOK));
        EXPECT_FALSE(Shown(run.dialog, IDC_BROWSE32));
        EXPECT_EQ((Rows{"C:\\Hosts\\A\\filter.8bf", "C:\\Hosts\\B\\filter.8bf"}), ListOf(run.dialog, IDC_HOSTS32));
        CloseWithEscape(run);
    } // The settings key is only named to the framework; nothing is ever stored under it.
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, 0, "Software\\Local AppWizard-Generated Applications"));
}

// Stage 2: registry keys are read in the view that is asked for. On 64-bit Windows a folder
// registered only in the 32-bit view and one registered only in the 64-bit view reach only their
// own list; 32-bit Windows has one view, read for the upper list.
TEST(Acceptance, Stage2_EachRegistryViewFeedsItsOwnList) {
    Kit kit;
    ASSERT_TRUE(kit.Ready());
    HostRegistry registry;
    ASSERT_EQ(ERROR_SUCCESS, registry.Add({Host::Photoshop32, "1.0", "C:\\View32\\Plug-ins"}));
    ASSERT_EQ(ERROR_SUCCESS, registry.Add({Host::Photoshop64, "2.0", "C:\\View64\\Plug-ins"}));
    Session run(kit);
    ASSERT_NE(nullptr, run.dialog);
    if (OnWow64()) {
        EXPECT_EQ(Rows{"C:\\View32\\Plug-ins"}, ListOf(run.dialog, IDC_HOSTS32));
        EXPECT_EQ(Rows{"C:\\View64\\Plug-ins"}, ListOf(run.dialog, IDC_HOSTS64));
    } else {
        EXPECT_EQ((Rows{"C:\\View32\\Plug-ins", "C:\\View64\\Plug-ins"}), ListOf(run.dialog, IDC_HOSTS32));
        EXPECT_EQ(Rows{}, ListOf(run.dialog, IDC_HOSTS64));
    }
    CloseWithEscape(run);
}

// Stage 3: the lists show the plug-in folders of Photoshop, Photoshop Elements and JASC programs,
// each folder once, in the order found.
TEST(Acceptance, Stage3_ListsTheHostsFoldersOnce) {
    Kit kit;
    ASSERT_TRUE(kit.Ready());
    ASSERT_TRUE(kit.MakeFolder("Filters"));
    const std::string filters = kit.Path("Filters");
    HostRegistry registry;
    ASSERT_EQ(ERROR_SUCCESS, registry.AddAll({
                                 {Host::Photoshop32, "11.0", "C:\\Shared\\Plug-ins"},
                                 {Host::Photoshop32, "12.0", "C:\\Shared\\Plug-ins"},
                                 {Host::Elements32, "9.0", "C:\\Elements 9\\Plug-ins"},
                                 {Host::JascDir, "Editor 9", "C:\\Shared\\Plug-ins"},
                                 {Host::JascDirectory1, "Editor 9", filters.c_str()},
                             }));
    if (OnWow64())
        ASSERT_EQ(ERROR_SUCCESS, registry.Add({Host::Photoshop64, "12.0", "C:\\Program Files\\PS12\\Plug-ins"}));

    // Discovery only reads: nothing below the keys it reads changes while the program runs.
    KeyWatch adobe32(HKEY_LOCAL_MACHINE, "Software\\Adobe", KEY_WOW64_32KEY);
    KeyWatch adobe64(HKEY_LOCAL_MACHINE, "Software\\Adobe", KEY_WOW64_64KEY);
    KeyWatch jasc(HKEY_CURRENT_USER, "Software\\JASC", 0);
    ASSERT_FALSE(adobe32.Changed() || adobe64.Changed() || jasc.Changed());

    Session run(kit);
    ASSERT_NE(nullptr, run.dialog);
    EXPECT_EQ((Rows{"C:\\Shared\\Plug-ins", "C:\\Elements 9\\Plug-ins", filters}), ListOf(run.dialog, IDC_HOSTS32));
    EXPECT_EQ(OnWow64() ? Rows{"C:\\Program Files\\PS12\\Plug-ins"} : Rows{}, ListOf(run.dialog, IDC_HOSTS64));
    CloseWithEscape(run);
    EXPECT_FALSE(adobe32.Changed());
    EXPECT_FALSE(adobe64.Changed());
    EXPECT_FALSE(jasc.Changed());
    // The watch does see a change when one is made.
    ASSERT_EQ(ERROR_SUCCESS, registry.Add({Host::JascDir, "Editor 10", "C:\\Later"}));
    EXPECT_TRUE(WaitUntil([&] { return jasc.Changed(); }, 5000));
}

// A kit with a 32-bit and a 64-bit plug-in and hosts registered for both, in the kit's folder.
struct InstalledKit {
    Kit kit;
    HostRegistry registry;
    std::string log;                                         // what install.log must hold
    std::vector<std::pair<std::string, std::string>> copies; // file in the kit, its content
    Rows Installed() const {
        Rows files;
        for (const auto& copy : copies)
            files.push_back(copy.first);
        return files;
    }
};

void PrepareHosts(InstalledKit& k) {
    ASSERT_TRUE(k.kit.Ready());
    ASSERT_TRUE(k.kit.Write("plugin32\\Filter.8bf", "32-bit filter"));
    ASSERT_TRUE(k.kit.Write("plugin64\\Filter64.8bf", "64-bit filter"));
    for (const char* folder : {"Hosts\\PS", "Hosts\\JASC", "Hosts\\PS64"})
        ASSERT_TRUE(k.kit.MakeFolder(folder));
    ASSERT_EQ(ERROR_SUCCESS, k.registry.Add({Host::Photoshop32, "12.0", k.kit.Path("Hosts\\PS").c_str()}));
    ASSERT_EQ(ERROR_SUCCESS, k.registry.Add({Host::JascDir, "Editor 9", k.kit.Path("Hosts\\JASC").c_str()}));
    k.copies = {{"Hosts\\PS\\Filter.8bf", "32-bit filter"}, {"Hosts\\JASC\\Filter.8bf", "32-bit filter"}};
    if (OnWow64()) {
        ASSERT_EQ(ERROR_SUCCESS, k.registry.Add({Host::Photoshop64, "12.0", k.kit.Path("Hosts\\PS64").c_str()}));
        k.copies.push_back({"Hosts\\PS64\\Filter64.8bf", "64-bit filter"});
    }
    for (const std::string& file : k.Installed())
        k.log += k.kit.Path(file) + "\r\n";
}

void Install(InstalledKit& k) {
    Session run(k.kit);
    ASSERT_NE(nullptr, run.dialog);
    PressAndWaitForExit(run, IDOK);
}

// Stage 4: Install copies plugin32 into every 32-bit folder and, on 64-bit Windows, plugin64 into
// every 64-bit folder, and records each copy in install.log.
TEST(Acceptance, Stage4_InstallCopiesThePayloadAndRecordsIt) {
    InstalledKit k;
    PrepareHosts(k);
    ASSERT_NO_FATAL_FAILURE(Install(k));
    for (const auto& copy : k.copies)
        EXPECT_EQ(copy.second, k.kit.Read(copy.first)) << copy.first;
    EXPECT_EQ(k.log, k.kit.Read("install.log"));
    EXPECT_FALSE(k.kit.Exists("Hosts\\PS\\Filter64.8bf"));
    if (!OnWow64())
        EXPECT_FALSE(k.kit.Exists("Hosts\\PS64\\Filter64.8bf"));
}

// Stage 5: after an install, /x lists what was installed and Un-Install removes the files and the
// log, keeping the folders.
TEST(Acceptance, Stage5_UninstallRemovesWhatWasInstalled) {
    InstalledKit k;
    PrepareHosts(k);
    ASSERT_NO_FATAL_FAILURE(Install(k));
    ASSERT_EQ(k.log, k.kit.Read("install.log"));

    Session run(k.kit, " /x");
    ASSERT_NE(nullptr, run.dialog);
    Rows expected;
    for (const std::string& file : k.Installed())
        expected.push_back(k.kit.Path(file));
    EXPECT_EQ(expected, ListOf(run.dialog, IDC_HOSTS32));
    PressAndWaitForExit(run, IDC_UNINSTALL);
    for (const std::string& file : k.Installed())
        EXPECT_FALSE(k.kit.Exists(file)) << file;
    EXPECT_FALSE(k.kit.Exists("install.log"));
    for (const char* folder : {"Hosts\\PS", "Hosts\\JASC"})
        EXPECT_TRUE(k.kit.Exists(folder)) << folder;
    EXPECT_TRUE(k.kit.Exists("plugin32\\Filter.8bf")) << "the payload itself is never removed";
}

// Stage 6: a folder typed into the chooser that does not exist is created level by level after
// the user agrees, and becomes the choice.
TEST(Acceptance, Stage6_ChooserCreatesAMissingFolder) {
    Kit kit;
    ASSERT_TRUE(kit.Ready());
    HostRegistry registry; // no hosts: the list holds only what is chosen
    Session run(kit);
    ASSERT_NE(nullptr, run.dialog);
    const std::string wanted = kit.Path("New Host\\Plug-ins");

    ChooserWindow chooser(run, IDC_BROWSE32);
    ASSERT_NE(nullptr, chooser.Window());
    ASSERT_TRUE(chooser.Choose(wanted));
    MessageBoxInfo question = WaitForMessageBox(run.process.Id(), kit.DisplayName());
    ASSERT_NE(nullptr, question.hwnd);
    EXPECT_EQ("The folder:\n\n" + wanted + "\n\ndoes not exist. Do you want the folder to be created?", question.text);
    EXPECT_FALSE(kit.Exists("New Host")) << "nothing is created before the answer";
    Click(question.hwnd, IDYES);
    ASSERT_TRUE(WaitUntilGone(chooser.Window()));
    ASSERT_TRUE(Settled(run.dialog));

    EXPECT_TRUE(kit.Exists("New Host\\Plug-ins"));
    EXPECT_EQ(Rows{wanted}, ListOf(run.dialog, IDC_HOSTS32));
    EXPECT_EQ(wanted, TextOf(GetDlgItem(run.dialog, IDC_EXTRA32)));
    CloseWithEscape(run);
}

// Stage 7: a folder added with "..." receives the payload on Install like a discovered one.
TEST(Acceptance, Stage7_AddedFolderReceivesThePayload) {
    Kit kit;
    ASSERT_TRUE(kit.Ready());
    ASSERT_TRUE(kit.Write("plugin32\\Filter.8bf", "32-bit filter"));
    ASSERT_TRUE(kit.MakeFolder("Discovered"));
    ASSERT_TRUE(kit.MakeFolder("Added"));
    HostRegistry registry;
    ASSERT_EQ(ERROR_SUCCESS, registry.Add({Host::Photoshop32, "12.0", kit.Path("Discovered").c_str()}));
    Session run(kit);
    ASSERT_NE(nullptr, run.dialog);

    ChooserWindow chooser(run, IDC_BROWSE32);
    ASSERT_NE(nullptr, chooser.Window());
    ASSERT_TRUE(chooser.Choose(kit.Path("Added")));
    ASSERT_TRUE(WaitUntilGone(chooser.Window()));
    ASSERT_TRUE(Settled(run.dialog));
    ASSERT_EQ((Rows{kit.Path("Discovered"), kit.Path("Added")}), ListOf(run.dialog, IDC_HOSTS32));

    PressAndWaitForExit(run, IDOK);
    EXPECT_EQ("32-bit filter", kit.Read("Added\\Filter.8bf"));
    EXPECT_EQ("32-bit filter", kit.Read("Discovered\\Filter.8bf"));
    EXPECT_EQ(kit.Path("Discovered\\Filter.8bf") + "\r\n" + kit.Path("Added\\Filter.8bf") + "\r\n",
              kit.Read("install.log"));
}

// Stage 8: the system menu's About entry opens the About box, which closes again and leaves the
// dialog running.
TEST(Acceptance, Stage8_AboutBoxFromTheSystemMenu) {
    Kit kit;
    ASSERT_TRUE(kit.Ready());
    Session run(kit);
    ASSERT_NE(nullptr, run.dialog);
    SysCommand(run.dialog, IDM_ABOUTBOX);
    HWND about = WaitForDialog(run.process.Id(), "About Quorvane");
    ASSERT_NE(nullptr, about);
    bool versionShown = false;
    for (const Control& c : Controls(about))
        versionShown = versionShown || c.text == "Quorvane, Version 1.0";
    EXPECT_TRUE(versionShown);
    PressButton(GetDlgItem(about, IDOK));
    EXPECT_TRUE(WaitUntilGone(about));
    EXPECT_TRUE(run.process.Running());
    EXPECT_TRUE(IsWindowVisible(run.dialog));
    CloseWithEscape(run);
}

} // namespace
