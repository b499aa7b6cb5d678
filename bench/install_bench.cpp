// Times the install of 400 payload files into 5 folders against the least any install with a log
// can do (the same copies and the same one-write-per-line log, in a bare loop) and against Wine's
// xcopy making the same copies, and the uninstall of a 20,000-line log against bare remove calls.
// Everything happens in a folder of its own under the prefix's temporary folder, removed at the end.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/BenchClock.h"
#include "install/Install.h"
#include "install/Uninstall.h"
#include "tests/support/FileTree.h"
#include "tests/support/TempFolder.h"

namespace {

const int kPayloadFiles = 400;
const int kFolders = 5;
const int kPayloadBytes = 16 * 1024;
const int kLogLines = 20000;
const int kUninstallFolders = 50;
// One timed run each keeps the whole program near a minute under Wine's emulation here.
const int kRepeats = 1;

using qvtest::RemoveTree;
using qvtest::WriteWholeFile;

struct Setup {
    std::string root, app, payload, log;
    std::vector<std::string> folders;
};

// The destination folders emptied and made again, and no log, before each timed install.
void FreshDestinations(const Setup& s) {
    ::DeleteFileA(s.log.c_str());
    for (const std::string& folder : s.folders) {
        RemoveTree(folder);
        ::CreateDirectoryA(folder.c_str(), nullptr);
    }
}

// The least an install with a log can do: the same copies, one write per line, no checks.
void BareInstall(const Setup& s) {
    HANDLE log = ::CreateFileA(s.log.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS, FILE_FLAG_WRITE_THROUGH,
                               nullptr);
    std::vector<std::string> names;
    WIN32_FIND_DATAA entry;
    HANDLE find = ::FindFirstFileA((s.payload + "\\*.*").c_str(), &entry);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            if (!(entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
                names.push_back(entry.cFileName);
        } while (::FindNextFileA(find, &entry));
        ::FindClose(find);
    }
    for (const std::string& folder : s.folders) {
        for (const std::string& name : names) {
            std::string destination = folder + "\\" + name;
            ::CopyFileA((s.payload + "\\" + name).c_str(), destination.c_str(), FALSE);
            std::string line = destination + "\r\n";
            DWORD written = 0;
            ::WriteFile(log, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
        }
    }
    ::CloseHandle(log);
}

// Wine's xcopy, one run per folder, as a script would install the payload.
bool XcopyInstall(const Setup& s) {
    for (const std::string& folder : s.folders) {
        std::string commandLine = "xcopy /Y /Q \"" + s.payload + "\\*.*\" \"" + folder + "\\\"";
        STARTUPINFOA startup = {};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESTDHANDLES;
        HANDLE nul = ::CreateFileA("NUL", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                   0, nullptr);
        ::SetHandleInformation(nul, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
        startup.hStdOutput = nul;
        startup.hStdError = nul;
        startup.hStdInput = nullptr;
        PROCESS_INFORMATION process = {};
        bool started = ::CreateProcessA(nullptr, &commandLine[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                                        &startup, &process) != FALSE;
        ::CloseHandle(nul);
        if (!started)
            return false;
        ::WaitForSingleObject(process.hProcess, 60000);
        ::CloseHandle(process.hThread);
        ::CloseHandle(process.hProcess);
    }
    return true;
}

int CountFiles(const std::vector<std::string>& folders) {
    int count = 0;
    for (const std::string& folder : folders) {
        WIN32_FIND_DATAA entry;
        HANDLE find = ::FindFirstFileA((folder + "\\*").c_str(), &entry);
        if (find == INVALID_HANDLE_VALUE)
            continue;
        do {
            if (!(entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
                ++count;
        } while (::FindNextFileA(find, &entry));
        ::FindClose(find);
    }
    return count;
}

template <typename Prepare, typename Work> double BestMs(Prepare prepare, Work work) {
    double best = 1e30;
    for (int i = 0; i < kRepeats; ++i) {
        prepare();
        double start = Now();
        work();
        best = std::min(best, (Now() - start) * 1000.0);
    }
    return best;
}

void BenchInstall(const Setup& s) {
    std::string bytes(kPayloadBytes, 'p');
    for (int i = 0; i < kPayloadFiles; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "\\filter%03d.8bf", i);
        if (!WriteWholeFile(s.payload + name, bytes)) {
            std::printf("install: could not write the payload\n");
            return;
        }
    }
    CStringArray folders, none;
    for (const std::string& folder : s.folders)
        folders.Add(folder.c_str());

    InstallResult result;
    double engine = BestMs([&] { FreshDestinations(s); },
                           [&] { result = InstallPayload({.logPath = s.log.c_str(), .exeFolder = s.app.c_str(), .folders32 = folders, .isWow64 = false, .folders64 = none}); });
    int engineCopies = CountFiles(s.folders);
    double bare = BestMs([&] { FreshDestinations(s); }, [&] { BareInstall(s); });
    int bareCopies = CountFiles(s.folders);
    bool xcopyRan = true;
    double xcopy = BestMs([&] { FreshDestinations(s); }, [&] { xcopyRan = XcopyInstall(s) && xcopyRan; });
    int xcopyCopies = CountFiles(s.folders);

    std::printf("install: %d files of %d KB into %d folders (%s)\n", kPayloadFiles, kPayloadBytes / 1024, kFolders,
                kRepeats > 1 ? "best of several runs" : "one run each");
    std::printf("install: Quorvane %.0f ms (%d copies, %d failed, %d files on disk)\n", engine,
                result.copiesAttempted, result.copiesFailed, engineCopies);
    std::printf("install: bare CopyFileA + WriteFile loop %.0f ms (%d files on disk), ratio %.2f\n", bare,
                bareCopies, engine / bare);
    if (xcopyRan)
        std::printf("install: xcopy, one run per folder %.0f ms (%d files on disk), ratio %.2f\n", xcopy,
                    xcopyCopies, engine / xcopy);
    else
        std::printf("install: xcopy could not be started\n");
    FreshDestinations(s);
}

// An empty file for every line of the log; false when one cannot be made.
bool MakeListedFiles(const std::vector<std::string>& paths) {
    for (const std::string& path : paths) {
        HANDLE file = ::CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        if (file == INVALID_HANDLE_VALUE)
            return false;
        ::CloseHandle(file);
    }
    return true;
}

// The log of 400 files installed into 50 folders. Wine looks through a whole folder for another
// spelling of every new name, so spreading the files keeps making them from dominating the run.
void BenchUninstall(const Setup& s) {
    std::vector<std::string> folders;
    for (int i = 0; i < kUninstallFolders; ++i) {
        folders.push_back(s.root + "\\listed" + std::to_string(i));
        ::CreateDirectoryA(folders.back().c_str(), nullptr);
    }
    std::vector<std::string> paths;
    std::string log;
    for (int i = 0; i < kLogLines; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "\\filter%03d.8bf", i % (kLogLines / kUninstallFolders));
        paths.push_back(folders[static_cast<size_t>(i / (kLogLines / kUninstallFolders))] + name);
        log += paths.back() + "\r\n";
    }

    if (!MakeListedFiles(paths) || !WriteWholeFile(s.log, log)) {
        std::printf("uninstall: could not make the listed files\n");
        return;
    }
    double start = Now();
    UninstallResult result = UninstallFiles(s.log.c_str());
    double engine = (Now() - start) * 1000.0;
    int leftByEngine = CountFiles(folders);

    if (!MakeListedFiles(paths)) {
        std::printf("uninstall: could not make the listed files again\n");
        return;
    }
    start = Now();
    for (const std::string& path : paths)
        std::remove(path.c_str());
    double bare = (Now() - start) * 1000.0;
    int leftByBare = CountFiles(folders);

    std::printf("uninstall: %d-line log, one file per line in %d folders (one run each)\n", kLogLines,
                kUninstallFolders);
    std::printf("uninstall: Quorvane %.0f ms (%d files left, log %s)\n", engine, leftByEngine,
                result.logRemoved ? "removed" : "kept");
    std::printf("uninstall: bare remove() per path %.0f ms (%d files left), ratio %.2f\n", bare, leftByBare,
                engine / bare);
}

} // namespace

int main() {
    const qvtest::TempFolder root("qv-install-bench-");
    Setup s;
    s.root = root.path();
    if (s.root.empty()) {
        std::printf("could not make a folder under the temporary folder\n");
        return 0;
    }
    s.app = s.root + "\\app";
    s.payload = s.app + "\\plugin32";
    s.log = s.app + "\\install.log";
    for (const std::string& folder : {s.app, s.payload}) {
        if (!::CreateDirectoryA(folder.c_str(), nullptr)) {
            std::printf("could not make %s\n", folder.c_str());
            return 0;
        }
    }
    for (int i = 0; i < kFolders; ++i) {
        s.folders.push_back(s.root + "\\host" + std::to_string(i) + "\\Plug-ins");
        ::CreateDirectoryA((s.root + "\\host" + std::to_string(i)).c_str(), nullptr);
        ::CreateDirectoryA(s.folders.back().c_str(), nullptr);
    }
    std::printf("working in %s\n", s.root.c_str());
    double start = Now();
    BenchInstall(s);
    std::printf("(install part took %.0f s)\n", Now() - start);
    start = Now();
    BenchUninstall(s);
    std::printf("(uninstall part took %.0f s)\n", Now() - start);
    return 0;
}
