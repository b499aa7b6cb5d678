// The system's own libraries and what the process may ask of them, in one place: the DLL search
// kept to the system folder, system libraries loaded from there only, typed entry points, and
// WOW64 detection.
#pragma once

#include <windows.h>

// Takes the application's folder and the current folder out of the DLL search, where it can.
void AfxHardenDllSearch();
// Loads a system library from the system folder only, never from the application's folder.
HMODULE LoadSystemLibrary(const char* name);
// An entry point of a loaded module as the function type it has; null when the module or the
// entry point is missing (older systems lack some).
template <class Fn> Fn SystemProc(HMODULE module, const char* name) {
    return module ? reinterpret_cast<Fn>(reinterpret_cast<void*>(::GetProcAddress(module, name))) : nullptr;
}
// The same for a module the process has loaded already, such as kernel32.
template <class Fn> Fn SystemProc(const char* module, const char* name) {
    return SystemProc<Fn>(::GetModuleHandleA(module), name);
}
// True when this 32-bit process runs on 64-bit Windows; false also where the system cannot say.
BOOL DetectWow64();
