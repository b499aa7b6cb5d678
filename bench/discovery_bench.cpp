// Times duplicate removal on a large folder list, the registry scans with 2,000 Photoshop versions
// registered against the scans with no host registered, and, when QV_EXE names Quorvane.exe and a
// display is there, the time from starting the program to its ready dialog in both cases. It
// writes those versions under HKLM\Software\Adobe in both registry views of the current Wine
// prefix and removes them again, so run it only in a throwaway prefix (scripts/bench.sh does); it
// refuses to start when that key exists already.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "bench/BenchClock.h"
#include "discovery/HostDiscovery.h"
#include "tests/support/Registry.h"

namespace {

const int kVersions = 2000;
const int kRepeats = 5;
const REGSAM kViews[] = {KEY_WOW64_32KEY, KEY_WOW64_64KEY};

// Best of a few runs, in milliseconds.
template <typename Work> double BestMs(Work work) {
    double best = 1e30;
    for (int i = 0; i < kRepeats; ++i) {
        double start = Now();
        work();
        best = std::min(best, (Now() - start) * 1000.0);
    }
    return best;
}

struct Launch {
    double ms = -1; // -1: no ready dialog within the bound
    int rows32 = 0;
    int rows64 = 0;
};

struct DialogSearch {
    DWORD processId;
    HWND found;
};

BOOL CALLBACK FindDialog(HWND window, LPARAM param) {
    DialogSearch* search = reinterpret_cast<DialogSearch*>(param);
    DWORD owner = 0;
    ::GetWindowThreadProcessId(window, &owner);
    char className[16] = {}, caption[32] = {};
    ::GetClassNameA(window, className, sizeof className);
    ::GetWindowTextA(window, caption, sizeof caption);
    if (owner == search->processId && ::IsWindowVisible(window) && std::string(className) == "#32770" &&
        std::string(caption) == "Quorvane") {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

// The rows of a list box of the dialog; -1 when the dialog did not answer within a minute.
int Rows(HWND dialog, int id) {
    DWORD_PTR count = 0;
    if (!::SendMessageTimeoutA(::GetDlgItem(dialog, id), LB_GETCOUNT, 0, 0, SMTO_NORMAL, 60000, &count))
        return -1;
    return static_cast<int>(count);
}

// Starts the program and waits until its dialog is on the screen; the lists are filled before the
// dialog shows, so a visible dialog is a ready one.
Launch StartToReadyDialog(const std::string& exe) {
    Launch result;
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    std::string commandLine = "\"" + exe + "\"";
    double start = Now();
    if (!::CreateProcessA(exe.c_str(), &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                          &process))
        return result;
    DialogSearch search = {process.dwProcessId, nullptr};
    while (!search.found && Now() - start < 60.0 && ::WaitForSingleObject(process.hProcess, 1) == WAIT_TIMEOUT)
        ::EnumWindows(FindDialog, reinterpret_cast<LPARAM>(&search));
    if (search.found) {
        result.ms = (Now() - start) * 1000.0;
        result.rows32 = Rows(search.found, 1000);
        result.rows64 = Rows(search.found, 1003);
        ::PostMessageA(search.found, WM_COMMAND, IDCANCEL, 0);
    }
    if (::WaitForSingleObject(process.hProcess, 10000) != WAIT_OBJECT_0)
        ::TerminateProcess(process.hProcess, 1);
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    return result;
}

// Best of a few starts.
Launch BestLaunch(const std::string& exe) {
    Launch best;
    for (int i = 0; i < 3; ++i) {
        Launch run = StartToReadyDialog(exe);
        if (run.ms >= 0 && (best.ms < 0 || run.ms < best.ms))
            best = run;
    }
    return best;
}

// QV_EXE as Windows sees it: a Linux path becomes a Z: path.
std::string ProgramUnderTest() {
    char value[1024] = {};
    DWORD length = ::GetEnvironmentVariableA("QV_EXE", value, sizeof value);
    if (length == 0 || length >= sizeof value)
        return std::string();
    std::string path(value);
    if (path[0] == '/') {
        std::replace(path.begin(), path.end(), '/', '\\');
        path = "Z:" + path;
    }
    return path;
}

const char kAdobeKey[] = "Software\\Adobe";

bool RegisterVersions(REGSAM view) {
    for (int i = 0; i < kVersions; ++i) {
        std::string path = std::string(kAdobeKey) + "\\Photoshop\\" + std::to_string(i) + ".0\\PluginPath";
        std::string folder = "C:\\Bench\\Photoshop " + std::to_string(i) + "\\Plug-ins";
        if (qvtest::WriteString(HKEY_LOCAL_MACHINE, view, path, "", folder) != ERROR_SUCCESS)
            return false;
    }
    return true;
}

void BenchDedupe() {
    const int count = 100000;
    CStringArray input;
    input.Reserve(count);
    for (int i = 0; i < count; ++i) {
        int id = i % 2 ? (i * 7919) % (count / 2) : i / 2; // every odd entry repeats an even one
        input.Add(("C:\\Hosts\\" + std::to_string(id) + "\\Plug-ins").c_str());
    }
    int survivors = 0;
    double best = 1e30;
    for (int i = 0; i < kRepeats; ++i) {
        CStringArray list = input; // the copy stays outside the timing
        double start = Now();
        RemoveDuplicateFolders(list);
        best = std::min(best, (Now() - start) * 1000.0);
        survivors = list.GetSize();
    }
    std::printf("dedupe: %d entries, 50%% duplicates -> %d entries in %.2f ms (best of %d)\n", count, survivors,
                best, kRepeats);
}

void BenchScans() {
    std::printf("scan: this writes %d Photoshop versions under HKLM\\Software\\Adobe in both registry views of "
                "this prefix, then removes them\n",
                kVersions);
    for (REGSAM view : kViews) {
        if (qvtest::KeyExists(HKEY_LOCAL_MACHINE, view, kAdobeKey)) {
            std::printf("scan: skipped, HKLM\\Software\\Adobe exists already in the %s view; run this in a "
                        "throwaway prefix\n",
                        view == KEY_WOW64_32KEY ? "32-bit" : "64-bit");
            return;
        }
    }
    const std::string exe = ProgramUnderTest();
    Launch emptyLaunch;
    if (!exe.empty())
        emptyLaunch = BestLaunch(exe);
    CStringArray list32, list64;
    double empty32 = BestMs([&] { ScanHostFolders32(list32); });
    double empty64 = BestMs([&] { ScanHostFolders64(list64); });

    bool written = true;
    for (REGSAM view : kViews)
        written = RegisterVersions(view) && written;
    if (written) {
        double full32 = BestMs([&] { ScanHostFolders32(list32); });
        double full64 = BestMs([&] { ScanHostFolders64(list64); });
        std::printf("scan 32-bit view: empty %.2f ms, %d versions %.2f ms (%d folders), ratio %.1f\n", empty32,
                    kVersions, full32, list32.GetSize(), full32 / empty32);
        std::printf("scan 64-bit view: empty %.2f ms, %d versions %.2f ms (%d folders), ratio %.1f\n", empty64,
                    kVersions, full64, list64.GetSize(), full64 / empty64);
        std::printf("scan both: empty %.2f ms, %d versions each %.2f ms, ratio %.1f (best of %d)\n",
                    empty32 + empty64, kVersions, full32 + full64, (full32 + full64) / (empty32 + empty64),
                    kRepeats);
        if (exe.empty()) {
            std::printf("start to ready dialog: skipped, QV_EXE does not name Quorvane.exe\n");
        } else {
            Launch fullLaunch = BestLaunch(exe);
            if (emptyLaunch.ms < 0 || fullLaunch.ms < 0) {
                std::printf("start to ready dialog: no dialog appeared (is there a display?)\n");
            } else {
                std::printf("start to ready dialog: empty registry %.0f ms (%d + %d rows), %d versions %.0f ms "
                            "(%d + %d rows), ratio %.2f (best of 3)\n",
                            emptyLaunch.ms, emptyLaunch.rows32, emptyLaunch.rows64, kVersions, fullLaunch.ms,
                            fullLaunch.rows32, fullLaunch.rows64, fullLaunch.ms / emptyLaunch.ms);
            }
        }
    } else {
        std::printf("scan: could not write the fixture keys\n");
    }
    for (REGSAM view : kViews)
        qvtest::DeleteTree(HKEY_LOCAL_MACHINE, view, kAdobeKey);
    std::printf("scan: fixture keys removed\n");
}

} // namespace

int main() {
    BenchDedupe();
    BenchScans();
    return 0;
}
