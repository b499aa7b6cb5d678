/*
 * Queries about the running Windows: whether the process runs under WOW64, system error text, a
 * free drive letter, and a scoped change of the current folder.
 */
#include "tests/support/System.h"

namespace qvtest {

bool OnWow64() {
    BOOL wow64 = FALSE;
    // A failed IsWow64Process counts as not WOW64.
    return ::IsWow64Process(::GetCurrentProcess(), &wow64) && wow64;
}

std::string Reason(DWORD error) {
    char* text = nullptr;
    DWORD length =
        ::FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                         nullptr, error, 0, reinterpret_cast<char*>(&text), 0, nullptr);
    // The length is zero on failure, giving an empty reason.
    std::string reason(text ? text : "", length);
    if (text)
        ::LocalFree(text);
    while (!reason.empty() && std::string(" \t\r\n").find(reason.back()) != std::string::npos)
        reason.pop_back();
    return reason;
}

std::string MissingDriveRoot() {
    const DWORD drives = ::GetLogicalDrives();
    // Checks Y down to E and skips A to D; bit 0 is A, so Y tests bit 24.
    for (char letter = 'Y'; letter > 'D'; --letter)
        if (!(drives & (1u << (letter - 'A'))))
            return std::string(1, letter) + ":\\";
    return std::string();
}

CurrentFolder::CurrentFolder(const std::string& folder) {
    char saved[MAX_PATH] = "";
    ::GetCurrentDirectoryA(MAX_PATH, saved);
    m_saved = saved;
    ::SetCurrentDirectoryA(folder.c_str());
}

// Restores the folder read at construction, even if the change failed.
CurrentFolder::~CurrentFolder() { ::SetCurrentDirectoryA(m_saved.c_str()); }

} // namespace qvtest
