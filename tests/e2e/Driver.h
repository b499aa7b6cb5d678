// Drives the real Quorvane.exe from a separate process under the same Wine prefix: a throwaway
// "kit" folder holding a copy of the program, the launched process, its windows and controls
// reached through window messages, and screenshots of them.
#pragma once

#include <windows.h>

#include <chrono>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/System.h"
#include "tests/support/TempFolder.h"

namespace e2e {

// Bound for every wait on the program; generous because Wine may run under emulation on a busy
// machine. Waits end as soon as their condition holds, so the bound costs nothing when all is well.
constexpr DWORD kTimeoutMs = 60000;

// Polls the condition until it holds or the time is up; true when it held. A shorter interval
// catches states that last only milliseconds.
template <class Condition> bool WaitUntil(Condition condition, DWORD timeoutMs = kTimeoutMs, DWORD intervalMs = 20) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        if (condition())
            return true;
        if (std::chrono::steady_clock::now() >= end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(intervalMs));
    }
}

std::string Env(const char* name);
// True when this 32-bit test process runs on 64-bit Windows.
using qvtest::OnWow64;
// "/a/b" as Wine sees it from Windows: "Z:\a\b".
std::string WindowsPathOf(const std::string& linuxPath);
// Folder of the running test program, without the trailing backslash.
std::string TestProgramFolder();
std::string ReadWholeFile(const std::string& path);
// The files of a folder (sub-folders marked with a trailing backslash) with their content; order,
// when given, receives the file names in the order the system's search yields them.
std::map<std::string, std::string> FilesIn(const std::string& folder, std::vector<std::string>* order = nullptr);
// The sizes of a folder's files (sub-folders marked with a trailing backslash, size 0), read from
// the search alone: no file is opened, so a program holding one unshared is not disturbed.
std::map<std::string, ULONGLONG> FileSizesIn(const std::string& folder);

// A unique folder under the temporary folder with a copy of the program built for the test
// run (QV_EXE). Removed with everything in it on destruction.
class Kit {
public:
    explicit Kit(const std::string& exeName = "Quorvane.exe");
    Kit(const Kit&) = delete;
    Kit& operator=(const Kit&) = delete;

    bool Ready() const { return m_ready; }
    const std::string& Folder() const { return m_folder.path(); }
    const std::string& ExeName() const { return m_exeName; }
    std::string ExePath() const { return Path(m_exeName); }
    // The display name that captions the program's message boxes.
    std::string DisplayName() const { return m_exeName.substr(0, m_exeName.rfind('.')); }
    std::string Path(const std::string& relative) const { return m_folder / relative; }

    // Writes the bytes exactly, creating the folders on the way.
    bool Write(const std::string& relative, const std::string& bytes) const;
    bool MakeFolder(const std::string& relative) const;
    bool Copy(const std::string& from, const std::string& relative) const;
    bool Exists(const std::string& relative) const;
    std::string Read(const std::string& relative) const { return ReadWholeFile(Path(relative)); }
    // Every file and folder below the kit (folders end in a backslash) with its content.
    std::map<std::string, std::string> Snapshot() const;

private:
    qvtest::TempFolder m_folder{"qv-e2e-"};
    std::string m_exeName;
    bool m_ready = false;
};

// A launched program; killed on destruction if still running.
class Process {
public:
    // commandLine is passed to CreateProcessA byte for byte; application may be empty.
    Process(const std::string& application, const std::string& commandLine, const std::string& folder);
    ~Process();
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    bool Started() const { return m_info.hProcess != nullptr; }
    DWORD Id() const { return m_info.dwProcessId; }
    bool WaitForExit(DWORD timeoutMs = kTimeoutMs) const;
    bool Running() const;
    // STILL_ACTIVE while running.
    DWORD ExitCode() const;
    void Kill();

private:
    PROCESS_INFORMATION m_info = {};
};

// Starts the kit's program with the given text after its quoted path.
inline std::string QuotedCommand(const Kit& kit, const std::string& arguments = "") {
    return "\"" + kit.ExePath() + "\"" + arguments;
}

struct Control {
    HWND hwnd = nullptr;
    int id = 0;
    std::string className;
    std::string text;
    bool visible = false;
    bool enabled = false;
    RECT rect = {}; // screen coordinates
};

std::string ClassOf(HWND window);
// WM_GETTEXT, which works across processes (GetWindowText does not for edit boxes).
std::string TextOf(HWND window);
// Visible top-level windows of the process with this class and caption.
std::vector<HWND> TopLevelWindows(DWORD processId, const std::string& className, const std::string& caption);
// A visible top-level dialog (#32770) of the process with the caption that is not a message box.
HWND WaitForDialog(DWORD processId, const std::string& caption, DWORD timeoutMs = kTimeoutMs);
bool WaitUntilGone(HWND window, DWORD timeoutMs = kTimeoutMs);

// Every child window, in z-order of the parent (template order for dialogs).
std::vector<Control> Controls(HWND parent);
Control ControlById(HWND parent, int id);
// List-box rows, read as UTF-16 and converted to the ANSI code page.
std::vector<std::string> ListRows(HWND list);
SIZE ClientSize(HWND window);

struct MessageBoxInfo {
    HWND hwnd = nullptr;
    std::string text;
    std::vector<int> buttons; // ids of the visible buttons, in z-order
};
// A message box: a visible top-level #32770 of the process with the caption and a static 0xFFFF.
MessageBoxInfo WaitForMessageBox(DWORD processId, const std::string& caption, DWORD timeoutMs = kTimeoutMs);
// Same as above without waiting: hwnd is null when none is open.
MessageBoxInfo FindMessageBox(DWORD processId, const std::string& caption);

// Actions are posted, never sent: a sent click that opens a modal box would block the driver.
void Click(HWND dialog, int id); // WM_COMMAND with BN_CLICKED, as the button sends it
void PressButton(HWND button);   // BM_CLICK to the button itself
void SysCommand(HWND window, WPARAM command);
inline void CloseBox(HWND window) { SysCommand(window, SC_CLOSE); }
// Escape as a key press on the window that holds the keyboard focus in the dialog's thread, so
// the dialog manager turns it into IDCANCEL; the dialog itself when no focus is known.
void PressEscape(HWND dialog);
// Enter the same way: the dialog manager turns it into the command of the focused push button, or
// else of the default button.
void PressEnter(HWND dialog);

// The window that holds the keyboard focus in the window's thread; null when none is known.
HWND FocusedWindow(HWND window);
// True once the window's thread has finished what it was doing and waits for messages again;
// false when it does not answer within the bound.
bool Settled(HWND window);
// Moves the keyboard focus to the dialog's control through the dialog manager, as Tab does, once
// the dialog is active (activation restores the dialog's earlier focus); true when the dialog's
// thread reports the control focused within the time.
bool FocusControl(HWND dialog, HWND control, DWORD timeoutMs = kTimeoutMs);
// DM_GETDEFID's answer: the default button's id with DC_HASDEFID in the high word; 0 when the
// dialog did not answer.
DWORD DefaultButton(HWND dialog);

// The kit's program started with the text after its quoted path, and its installer dialog.
struct Session {
    explicit Session(const Kit& kit, const std::string& arguments = "")
        : process("", QuotedCommand(kit, arguments), kit.Folder()),
          dialog(process.Started() ? WaitForDialog(process.Id(), "Quorvane") : nullptr) {}
    Process process;
    HWND dialog;
};

// A picture of a window's rectangle as the screen shows it, top-down, 4 bytes (B, G, R, 0) a pixel.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> pixels;
    bool Empty() const { return pixels.empty(); }
    COLORREF At(int x, int y) const;
};
Image Capture(HWND window);
// Capture once the window has painted: two captures in a row agree.
Image CaptureSettled(HWND window);
bool SaveBmp(const Image& image, const std::string& path); // 24-bit BMP
bool SaveScreenshot(HWND window, const std::string& path);
// For the documents: when QV_SHOTS names a folder (a Linux path), a settled picture of the window
// saved there under the name. True when it was saved or none was asked for.
bool SaveShotIfAsked(HWND window, const std::string& name);

} // namespace e2e
