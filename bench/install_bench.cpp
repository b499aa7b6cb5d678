// Times the install of 400 payload files of 20 KB into 5 folders over a 20,000-line earlier
// install.log, and the uninstall of a 20,000-line log, each against the least a program can do for
// the same result. Every figure is the median of interleaved runs, with min and max:
// - whole process: Quorvane.exe started in a kit folder, Install clicked through a posted window
//   message as the end-to-end driver does, until the process ends; less Quorvane started and
//   cancelled; against this program started again as a bare installer that makes the same copies
//   and appends the same lines (one line per copy to install.log, or two: install.log and the
//   protected record, which Quorvane writes by design);
// - in process: the install engine against the same bare loop run inside this program;
// - uninstall: the engine (reading the log and the record, checking each line) against bare
//   remove() calls.
// The hosts are registered under HKLM\Software\Adobe in this prefix and removed at the end, so
// run it only in a throwaway prefix (scripts/bench.sh does). Files live in a folder of its own
// under the prefix's temporary folder, removed at the end.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bench/BenchClock.h"
#include "bench/BenchLaunch.h"
#include "bench/BenchStats.h"
#include "install/Install.h"
#include "install/InstallRecord.h"
#include "install/Uninstall.h"
#include "tests/support/FileTree.h"
#include "tests/support/Registry.h"
#include "tests/support/TempFolder.h"

namespace {

const int kPayloadFiles = 400;
const int kFolders = 5;
const int kPayloadBytes = 20 * 1024;
const int kEarlierLines = 20000;
const int kLogLines = 20000;
const int kUninstallFolders = 50;
const char kBareSwitch[] = "/bare-install";

using qvtest::RemoveTree;

using qvtest::WriteWholeFile;

template <typename Work> double TimeMs(Work work) {
    double start = Now();
    work();
    return (Now() - start) * 1000.0;
}

// The least an install with a log can do: the same copies, one write per line to each log (the
// earlier lines are not read), no checks. An empty record path writes install.log only.
void BareInstall(const std::string& payload, const std::string& logPath, const std::string& recordPath,
                 const std::vector<std::string>& folders) {
    HANDLE log =
        ::CreateFileA(logPath.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS, FILE_FLAG_WRITE_THROUGH, nullptr);
    ::SetFilePointer(log, 0, nullptr, FILE_END);
    HANDLE record = recordPath.empty() ? INVALID_HANDLE_VALUE
                                       : ::CreateFileA(recordPath.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                                                       FILE_FLAG_WRITE_THROUGH, nullptr);
    if (record != INVALID_HANDLE_VALUE)
        ::SetFilePointer(record, 0, nullptr, FILE_END);
    std::vector<std::string> names;
    WIN32_FIND_DATAA entry;
    HANDLE find = ::FindFirstFileA((payload + "\\*.*").c_str(), &entry);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            if (!(entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
                names.push_back(entry.cFileName);
        } while (::FindNextFileA(find, &entry));
        ::FindClose(find);
    }
    for (const std::string& folder : folders) {
        for (const std::string& name : names) {
            std::string destination = folder + "\\" + name;
            std::string line = destination + "\r\n";
            DWORD written = 0;
            ::WriteFile(log, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
            if (record != INVALID_HANDLE_VALUE)
                ::WriteFile(record, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
            ::CopyFileA((payload + "\\" + name).c_str(), destination.c_str(), FALSE);
        }
    }
    if (record != INVALID_HANDLE_VALUE)
        ::CloseHandle(record);
    ::CloseHandle(log);
}

// Runs a command line to its end; the time from start to end in ms, or -1.
double RunProcess(std::string commandLine) {
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    double start = Now();
    if (!::CreateProcessA(nullptr, &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return -1;
    bool ended = ::WaitForSingleObject(process.hProcess, 120000) == WAIT_OBJECT_0;
    double ms = (Now() - start) * 1000.0;
    if (!ended)
        ::TerminateProcess(process.hProcess, 1);
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    return ended ? ms : -1;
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

int CountLines(const std::string& path) {
    std::string bytes;
    HANDLE file = ::CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return 0;
    bytes = qvtest::ReadAll(file);
    ::CloseHandle(file);
    int lines = 0;
    for (char ch : bytes)
        lines += ch == '\n';
    return lines;
}

struct Setup {
    std::string root, kit, exe, payload, log, record, earlierLog;
    std::vector<std::string> folders;
};

// Before every install: empty destinations, the earlier log as it was, no record.
void FreshInstall(const Setup& s) {
    for (const std::string& folder : s.folders) {
        RemoveTree(folder);
        ::CreateDirectoryA(folder.c_str(), nullptr);
    }
    WriteWholeFile(s.log, s.earlierLog);
    ::DeleteFileA(s.record.c_str());
}

std::string BareCommand(const Setup& s, bool withRecord) {
    char self[MAX_PATH] = {};
    ::GetModuleFileNameA(nullptr, self, MAX_PATH);
    std::string line = "\"" + std::string(self) + "\" " + kBareSwitch + " \"" + s.payload + "\" \"" + s.log + "\" \"" +
                       (withRecord ? s.record : std::string()) + "\"";
    for (const std::string& folder : s.folders)
        line += " \"" + folder + "\"";
    return line;
}

const REGSAM kHostView = KEY_WOW64_32KEY;

const char kAdobeKey[] = "Software\\Adobe";

bool AdobeKeyExists() {
    return qvtest::KeyExists(HKEY_LOCAL_MACHINE, KEY_WOW64_32KEY, kAdobeKey) ||
           qvtest::KeyExists(HKEY_LOCAL_MACHINE, KEY_WOW64_64KEY, kAdobeKey);
}

bool RegisterHosts(const Setup& s) {
    for (size_t i = 0; i < s.folders.size(); ++i) {
        std::string path = std::string(kAdobeKey) + "\\Photoshop\\" + std::to_string(i + 1) + ".0\\PluginPath";
        if (qvtest::WriteString(HKEY_LOCAL_MACHINE, kHostView, path, "", s.folders[i]) != ERROR_SUCCESS)
            return false;
    }
    return true;
}

void RemoveHosts() { qvtest::DeleteTree(HKEY_LOCAL_MACHINE, kHostView, kAdobeKey); }

void BenchInstall(Setup& s) {
    std::string bytes(kPayloadBytes, 'p');
    for (int i = 0; i < kPayloadFiles; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "\\filter%03d.8bf", i);
        if (!WriteWholeFile(s.payload + name, bytes)) {
            std::printf("install: could not write the payload\n");
            return;
        }
    }
    for (int i = 0; i < kEarlierLines; ++i)
        s.earlierLog += s.root + "\\earlier" + std::to_string(i % 100) + "\\old" + std::to_string(i) + ".8bf\r\n";
    DWORD recordError = 0;
    if (!PrepareRecordFolder(&recordError))
        std::printf("install: the record folder could not be prepared (error %lu)\n", recordError);
    const std::string exe = ProgramUnderTest();
    bool whole = !exe.empty() && ::CopyFileA(exe.c_str(), s.exe.c_str(), FALSE);
    if (!whole)
        std::printf("install: whole-process figures skipped, QV_EXE does not name Quorvane.exe\n");
    if (whole && AdobeKeyExists()) {
        std::printf("install: whole-process figures skipped, HKLM\\Software\\Adobe exists already; run this in "
                    "a throwaway prefix\n");
        whole = false;
    }
    if (whole && !RegisterHosts(s)) {
        std::printf("install: whole-process figures skipped, the hosts could not be registered\n");
        whole = false;
    }

    CStringArray folders, none;
    for (const std::string& folder : s.folders)
        folders.Add(folder.c_str());
    Samples cancel, quorvane, bare1, bare2, engine, loop1, loop2;
    int quorvaneFiles = -1, quorvaneLines = -1, quorvaneRecord = -1, bareFiles = -1, bareLines = -1, engineFiles = -1,
        loopFiles = -1;
    bool quorvaneEnded = true;
    InstallResult result;
    for (int run = 0; run < kInterleavedRuns; ++run) {
        if (whole) {
            FreshInstall(s);
            Launch started = RunDialog(s.exe, s.kit, IDCANCEL);
            cancel.Add(started.endMs);
            FreshInstall(s);
            Launch installed = RunDialog(s.exe, s.kit, IDOK);
            quorvane.Add(installed.endMs);
            quorvaneEnded = quorvaneEnded && installed.endMs >= 0;
            quorvaneFiles = CountFiles(s.folders);
            quorvaneLines = CountLines(s.log);
            quorvaneRecord = CountLines(s.record);
            FreshInstall(s);
            bare1.Add(RunProcess(BareCommand(s, false)));
            FreshInstall(s);
            bare2.Add(RunProcess(BareCommand(s, true)));
            bareFiles = CountFiles(s.folders);
            bareLines = CountLines(s.log);
        }
        FreshInstall(s);
        engine.Add(TimeMs([&] {
            result = InstallPayload({.logPath = s.log.c_str(),
                                     .exeFolder = s.kit.c_str(),
                                     .folders32 = folders,
                                     .isWow64 = false,
                                     .folders64 = none});
        }));
        engineFiles = CountFiles(s.folders);
        FreshInstall(s);
        loop1.Add(TimeMs([&] { BareInstall(s.payload, s.log, std::string(), s.folders); }));
        FreshInstall(s);
        loop2.Add(TimeMs([&] { BareInstall(s.payload, s.log, s.record, s.folders); }));
        loopFiles = CountFiles(s.folders);
    }
    FreshInstall(s);
    if (whole)
        RemoveHosts();

    std::printf("install: %d files of %d KB into %d folders over a %d-line earlier install.log, %d interleaved "
                "runs\n",
                kPayloadFiles, kPayloadBytes / 1024, kFolders, kEarlierLines, kInterleavedRuns);
    if (whole) {
        std::printf("install, whole process: Quorvane start, Install, end %s (%d files, log %d lines, record %d "
                    "lines%s)\n",
                    Describe(quorvane).c_str(), quorvaneFiles, quorvaneLines, quorvaneRecord,
                    quorvaneEnded ? "" : "; a run did not end by itself");
        std::printf("install, whole process: Quorvane start and Cancel %s\n", Describe(cancel).c_str());
        std::printf("install, whole process: bare program, one line per copy %s\n", Describe(bare1).c_str());
        std::printf("install, whole process: bare program, two lines per copy (log and record) %s (%d files, log "
                    "%d lines)\n",
                    Describe(bare2).c_str(), bareFiles, bareLines);
        const double own = quorvane.Median() - cancel.Median();
        std::printf("install, whole process: (Install - Cancel) / bare, one line per copy: %.2f (goal <= 1.10)\n",
                    Ratio(own, bare1.Median()));
        std::printf("install, whole process: (Install - Cancel) / bare, two lines per copy: %.2f (goal <= 1.10)\n",
                    Ratio(own, bare2.Median()));
    }
    std::printf("install, in process: engine %s (%d copies, %d failed, %d files on disk)\n", Describe(engine).c_str(),
                result.copiesAttempted, result.copiesFailed, engineFiles);
    std::printf("install, in process: bare loop, one line per copy %s, ratio %.2f\n", Describe(loop1).c_str(),
                Ratio(engine.Median(), loop1.Median()));
    std::printf("install, in process: bare loop, two lines per copy %s (%d files on disk), ratio %.2f\n",
                Describe(loop2).c_str(), loopFiles, Ratio(engine.Median(), loop2.Median()));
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

// The log of 400 files installed into 50 folders, and its record naming the same lines, as an
// install leaves them. Wine looks through a whole folder for another spelling of every new name,
// so spreading the files keeps making them from dominating the run.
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
    const std::string logPath = s.root + "\\uninstall.log";
    const std::string recordPath = RecordPathFor(logPath.c_str()).GetString();
    Samples engine, bare;
    int leftByEngine = -1, leftByBare = -1;
    UninstallResult result;
    for (int run = 0; run < kInterleavedRuns; ++run) {
        if (!MakeListedFiles(paths) || !WriteWholeFile(logPath, log) || !WriteWholeFile(recordPath, log)) {
            std::printf("uninstall: could not make the listed files, the log or its record\n");
            return;
        }
        engine.Add(TimeMs([&] { result = UninstallFiles(logPath.c_str()); }));
        leftByEngine = CountFiles(folders);
        if (!MakeListedFiles(paths)) {
            std::printf("uninstall: could not make the listed files again\n");
            return;
        }
        bare.Add(TimeMs([&] {
            for (const std::string& path : paths)
                std::remove(path.c_str());
        }));
        leftByBare = CountFiles(folders);
    }
    ::DeleteFileA(recordPath.c_str());
    std::printf("uninstall: %d-line log and its record, one file per line in %d folders, %d interleaved runs\n",
                kLogLines, kUninstallFolders, kInterleavedRuns);
    std::printf("uninstall: Quorvane %s (%d files left, log %s)\n", Describe(engine).c_str(), leftByEngine,
                result.logRemoved ? "removed" : "kept");
    std::printf("uninstall: bare remove() per path %s (%d files left)\n", Describe(bare).c_str(), leftByBare);
    std::printf("uninstall: ratio %.2f (medians; goal <= 1.10)\n", Ratio(engine.Median(), bare.Median()));
}

// This program started again as the bare installer: payload, log, record ("" for none), folders.
int RunBare(int argc, char** argv) {
    if (argc < 6)
        return 2;
    std::vector<std::string> folders(argv + 5, argv + argc);
    BareInstall(argv[2], argv[3], argv[4], folders);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::string(argv[1]) == kBareSwitch)
        return RunBare(argc, argv);
    const qvtest::TempFolder root("qv-install-bench-");
    Setup s;
    s.root = root.path();
    if (s.root.empty()) {
        std::printf("could not make a folder under the temporary folder\n");
        return 0;
    }
    s.kit = s.root + "\\kit";
    s.exe = s.kit + "\\Quorvane.exe";
    s.payload = s.kit + "\\plugin32";
    s.log = s.kit + "\\install.log";
    s.record = RecordPathFor(s.log.c_str()).GetString();
    for (const std::string& folder : {s.kit, s.payload, s.kit + "\\plugin64"}) {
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
    ::DeleteFileA(s.record.c_str());
    return 0;
}
