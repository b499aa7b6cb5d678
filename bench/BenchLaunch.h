// Starting Quorvane.exe as a user does and working its dialog through window messages, as the
// end-to-end driver does: the click is posted, never sent, so the benchmark never waits inside it.
#pragma once

#include <windows.h>

#include <string>

#include "bench/BenchClock.h"

struct DialogSearch {
    DWORD processId;
    HWND found;
};

inline BOOL CALLBACK FindQuorvaneDialog(HWND window, LPARAM param) {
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
inline int ListRows(HWND dialog, int id) {
    DWORD_PTR count = 0;
    if (!::SendMessageTimeoutA(::GetDlgItem(dialog, id), LB_GETCOUNT, 0, 0, SMTO_NORMAL, 60000, &count))
        return -1;
    return static_cast<int>(count);
}

struct Launch {
    double readyMs = -1; // start to visible dialog; -1: none within the bound
    double endMs = -1;   // start to the end of the process; -1: it did not end by itself
    int rows32 = -1;
    int rows64 = -1;
};

// Starts the program in its folder, waits until its dialog is on the screen (the lists are filled
// before the dialog shows, so a visible dialog is a ready one), posts the command and waits for
// the process to end. A process that does not end within the bound is ended and reported so.
inline Launch RunDialog(const std::string& exe, const std::string& folder, WPARAM command) {
    Launch result;
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    std::string commandLine = "\"" + exe + "\"";
    double start = Now();
    if (!::CreateProcessA(exe.c_str(), &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr,
                          folder.empty() ? nullptr : folder.c_str(), &startup, &process))
        return result;
    DialogSearch search = {process.dwProcessId, nullptr};
    while (!search.found && Now() - start < 120.0 && ::WaitForSingleObject(process.hProcess, 1) == WAIT_TIMEOUT)
        ::EnumWindows(FindQuorvaneDialog, reinterpret_cast<LPARAM>(&search));
    if (search.found) {
        result.readyMs = (Now() - start) * 1000.0;
        result.rows32 = ListRows(search.found, 1000);
        result.rows64 = ListRows(search.found, 1003);
        ::PostMessageA(search.found, WM_COMMAND, MAKEWPARAM(command, BN_CLICKED),
                       reinterpret_cast<LPARAM>(::GetDlgItem(search.found, static_cast<int>(command))));
    }
    if (::WaitForSingleObject(process.hProcess, 120000) == WAIT_OBJECT_0)
        result.endMs = (Now() - start) * 1000.0;
    else
        ::TerminateProcess(process.hProcess, 1);
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    return result;
}
