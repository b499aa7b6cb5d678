#include "framework/System.h"

#include <string>

void AfxHardenDllSearch() {
    if (auto setDirs = SystemProc<BOOL(WINAPI*)(DWORD)>("kernel32", "SetDefaultDllDirectories"))
        setDirs(LOAD_LIBRARY_SEARCH_SYSTEM32);
    // Older systems lack the call; at least keep the current folder out of the search.
    ::SetDllDirectoryA("");
}

HMODULE LoadSystemLibrary(const char* name) {
    HMODULE module = ::LoadLibraryExA(name, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (module)
        return module;
    // Systems without the search flag: name the system folder explicitly.
    char folder[MAX_PATH];
    UINT length = ::GetSystemDirectoryA(folder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return nullptr;
    return ::LoadLibraryA((std::string(folder) + "\\" + name).c_str());
}

BOOL DetectWow64() {
    BOOL wow64 = FALSE;
    if (auto isWow64 = SystemProc<BOOL(WINAPI*)(HANDLE, PBOOL)>("kernel32", "IsWow64Process"))
        isWow64(::GetCurrentProcess(), &wow64);
    return wow64;
}
