// The kit folder and the launched program.
#include "tests/e2e/Driver.h"
#include "tests/support/FileTree.h"

#include <cstdlib>

namespace e2e {

namespace {

// Owns a search handle from FindFirstFileA and closes it on destruction unless the search failed;
// copying is deleted so the handle is closed exactly once.
class FindHandle {
public:
    explicit FindHandle(HANDLE handle) : m_handle(handle) {}
    ~FindHandle() {
        if (m_handle != INVALID_HANDLE_VALUE)
            FindClose(m_handle);
    }
    FindHandle(const FindHandle&) = delete;
    FindHandle& operator=(const FindHandle&) = delete;
    bool Valid() const { return m_handle != INVALID_HANDLE_VALUE; }
    HANDLE Get() const { return m_handle; }

private:
    HANDLE m_handle;
};

// Calls visit(name, data) for every entry of the folder but "." and "..".
template <class Visit> void ForEachEntry(const std::string& folder, Visit visit) {
    WIN32_FIND_DATAA data;
    FindHandle find(FindFirstFileA((folder + "\\*").c_str(), &data));
    // A folder that cannot be searched, such as one that does not exist, yields no entries rather
    // than an error.
    if (!find.Valid())
        return;
    do {
        std::string name = data.cFileName;
        if (name != "." && name != "..")
            visit(name, data);
    } while (FindNextFileA(find.Get(), &data));
}

// Recursion keeps keys relative to the top folder: a file f.txt in sub gives "sub\f.txt", and sub
// itself gives "sub\" with empty content.
void SnapshotInto(const std::string& folder, const std::string& prefix, std::map<std::string, std::string>& out) {
    ForEachEntry(folder, [&](const std::string& name, const WIN32_FIND_DATAA& data) {
        if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            out[prefix + name + "\\"] = "";
            SnapshotInto(folder + "\\" + name, prefix + name + "\\", out);
        } else {
            out[prefix + name] = ReadWholeFile(folder + "\\" + name);
        }
    });
}

} // namespace

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::string WindowsPathOf(const std::string& linuxPath) {
    std::string path = "Z:" + linuxPath;
    for (char& c : path)
        if (c == '/')
            c = '\\';
    return path;
}

std::string TestProgramFolder() {
    char path[MAX_PATH];
    DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder(path, length);
    return folder.substr(0, folder.rfind('\\'));
}

std::string ReadWholeFile(const std::string& path) {
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    // A file that cannot be opened reads as empty, the same as an empty file.
    if (file == INVALID_HANDLE_VALUE)
        return "";
    std::string bytes = qvtest::ReadAll(file);
    CloseHandle(file);
    return bytes;
}

std::map<std::string, std::string> FilesIn(const std::string& folder, std::vector<std::string>* order) {
    std::map<std::string, std::string> files;
    ForEachEntry(folder, [&](const std::string& name, const WIN32_FIND_DATAA& data) {
        if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            files[name + "\\"] = "";
        } else {
            files[name] = ReadWholeFile(folder + "\\" + name);
            if (order)
                order->push_back(name);
        }
    });
    return files;
}

std::map<std::string, ULONGLONG> FileSizesIn(const std::string& folder) {
    std::map<std::string, ULONGLONG> sizes;
    ForEachEntry(folder, [&](const std::string& name, const WIN32_FIND_DATAA& data) {
        // The size is put together from its two 32-bit halves: a high part of 1 and a low part of
        // 5 give 4294967301.
        if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            sizes[name + "\\"] = 0;
        else
            sizes[name] = (static_cast<ULONGLONG>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    });
    return sizes;
}

Kit::Kit(const std::string& exeName) : m_exeName(exeName) {
    std::string source = Env("QV_EXE");
    // The copy is attempted only when the temporary folder exists and QV_EXE names the built
    // program, and Ready stays false if any of the three fails; exeName is the name the copy gets
    // inside the kit.
    m_ready = !Folder().empty() && !source.empty() && Copy(WindowsPathOf(source), exeName);
}

bool Kit::Write(const std::string& relative, const std::string& bytes) const {
    // For "a\b\f.txt" the folders "a\b" are made first; MakeFolder's result is not checked, so a
    // folder that could not be made shows up as the write failing.
    size_t slash = relative.rfind('\\');
    if (slash != std::string::npos)
        MakeFolder(relative.substr(0, slash));
    return qvtest::WriteWholeFile(Path(relative), bytes);
}

bool Kit::MakeFolder(const std::string& relative) const {
    // Creates each leading part in turn, for "a\b\c" first "a" then "a\b", ignoring their results;
    // only the last part decides the answer, and a folder that already exists counts as success.
    for (size_t at = relative.find('\\'); at != std::string::npos; at = relative.find('\\', at + 1))
        CreateDirectoryA(Path(relative.substr(0, at)).c_str(), nullptr);
    return CreateDirectoryA(Path(relative).c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS;
}

bool Kit::Copy(const std::string& from, const std::string& relative) const {
    return CopyFileA(from.c_str(), Path(relative).c_str(), FALSE) != FALSE;
}

bool Kit::Exists(const std::string& relative) const { return qvtest::Exists(Path(relative)); }

std::map<std::string, std::string> Kit::Snapshot() const {
    std::map<std::string, std::string> entries;
    SnapshotInto(Folder(), "", entries);
    return entries;
}

Process::Process(const std::string& application, const std::string& commandLine, const std::string& folder) {
    // CreateProcessA may write into the command line, so it gets a writable, terminated copy.
    std::vector<char> line(commandLine.begin(), commandLine.end());
    line.push_back('\0');
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    // With no application the first token of the command line names the program, which is why
    // callers quote the path. On failure m_info is zeroed, so Started is false, WaitForExit and
    // Running answer false and ExitCode stays STILL_ACTIVE.
    if (!CreateProcessA(application.empty() ? nullptr : application.c_str(), line.data(), nullptr, nullptr, FALSE, 0,
                        nullptr, folder.c_str(), &startup, &m_info))
        m_info = {};
}

Process::~Process() {
    if (!Started())
        return;
    // A program still running is ended before its handles are closed, so the test does not leave
    // it behind.
    Kill();
    CloseHandle(m_info.hThread);
    CloseHandle(m_info.hProcess);
}

bool Process::WaitForExit(DWORD timeoutMs) const {
    return Started() && WaitForSingleObject(m_info.hProcess, timeoutMs) == WAIT_OBJECT_0;
}

// A zero wait tells running from ended without blocking: WAIT_TIMEOUT means the process handle is
// not yet signalled.
bool Process::Running() const { return Started() && WaitForSingleObject(m_info.hProcess, 0) == WAIT_TIMEOUT; }

DWORD Process::ExitCode() const {
    DWORD code = STILL_ACTIVE;
    if (Started())
        GetExitCodeProcess(m_info.hProcess, &code);
    return code;
}

void Process::Kill() {
    if (Running()) {
        // Ends it with exit code 1 and then waits up to kTimeoutMs, so that Running normally
        // reports false once Kill returns.
        TerminateProcess(m_info.hProcess, 1);
        WaitForSingleObject(m_info.hProcess, kTimeoutMs);
    }
}

} // namespace e2e
