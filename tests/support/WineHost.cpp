#include "tests/support/WineHost.h"

#include <windows.h>

#include "tests/support/FileTree.h"

namespace qvtest {

namespace {

// Waits up to five seconds for a path to appear or to vanish.
bool WaitUntilExists(const std::string& path, bool wanted) {
    // 100 checks 50 ms apart.
    for (int i = 0; i < 100; ++i) {
        if (Exists(path) == wanted)
            return true;
        ::Sleep(50);
    }
    return false;
}

} // namespace

std::string UnixPathOf(const std::string& windowsPath) {
    using ToUnix = char*(CDECL*)(const WCHAR*);
    // The export is looked up at run time; where kernel32 lacks it, the result is empty.
    auto toUnix = reinterpret_cast<ToUnix>(
        reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleA("kernel32"), "wine_get_unix_file_name")));
    if (!toUnix)
        return std::string();
    // One unit per byte plus the zero is enough, since the ANSI conversion gives at most one
    // UTF-16 unit per byte.
    std::wstring wide(windowsPath.size() + 1, L'\0');
    int length = ::MultiByteToWideChar(CP_ACP, 0, windowsPath.c_str(), -1, &wide[0], static_cast<int>(wide.size()));
    if (length <= 0)
        return std::string();
    char* unixPath = toUnix(wide.c_str());
    if (!unixPath)
        return std::string();
    std::string result = unixPath;
    ::HeapFree(::GetProcessHeap(), 0, unixPath);
    return result;
}

bool StartUnixProgram(const char* program, std::string commandLine) {
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    if (!::CreateProcessA(program, &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return false;
    if (process.hProcess)
        ::CloseHandle(process.hProcess);
    if (process.hThread)
        ::CloseHandle(process.hThread);
    return true;
}

DriveMapping::DriveMapping(char letter, const std::string& folder) {
    std::string cDrive = UnixPathOf("C:\\");
    const std::string tail = "/c:/";
    // Only a C: drive whose Unix path ends in "/c:/" gives a folder to link in; otherwise m_ok
    // stays false.
    if (cDrive.size() < tail.size() || cDrive.compare(cDrive.size() - tail.size(), tail.size(), tail) != 0)
        return;
    m_root = std::string(1, letter) + ":\\";
    if (Exists(m_root))
        return; // never replace a drive the prefix already has
    // Setting bit 0x20 lowercases an ASCII capital letter, so 'Q' becomes 'q'.
    char lower = static_cast<char>(letter | 0x20);
    // For "/p/c:/" and 'Q' this drops "c:/" and gives "/p/q:".
    m_link = cDrive.substr(0, cDrive.size() - tail.size() + 1) + lower + ":";
    std::string target = UnixPathOf(folder);
    if (target.empty() || !StartUnixProgram("Z:\\bin\\ln", "ln -s \"" + target + "\" \"" + m_link + "\""))
        return;
    // m_ok is true only once Windows sees the new drive root.
    m_ok = WaitUntilExists(m_root, true);
}

DriveMapping::~DriveMapping() {
    // Only a link this object made, and saw appear, is removed.
    if (m_ok && StartUnixProgram("Z:\\bin\\rm", "rm -f \"" + m_link + "\""))
        WaitUntilExists(m_root, false);
}

} // namespace qvtest
