/*
 * Holds the framework's process-wide state: the resource module, the display name and a callback
 * for the main window, each falling back to the executable when unset. AfxGetAppName fills in the
 * name on first use.
 */
#include "framework/Module.h"

#include <string>

namespace {

HINSTANCE g_resources = nullptr;
CString g_appName;
HWND (*g_mainWindow)() = nullptr;

} // namespace

HINSTANCE AfxGetResourceHandle() { return g_resources ? g_resources : ::GetModuleHandleA(nullptr); }

void AfxSetResourceHandle(HINSTANCE instance) { g_resources = instance; }

const char* AfxGetAppName() {
    if (g_appName.IsEmpty())
        g_appName = AfxDisplayNameFromPath(AfxGetModuleFileName());
    return g_appName;
}

void AfxSetAppName(const CString& name) { g_appName = name; }

void AfxSetMainWindowSource(HWND (*mainWindow)()) { g_mainWindow = mainWindow; }

int AfxMessageBox(const char* text, UINT type) {
    HWND owner = ::GetActiveWindow();
    if (!owner && g_mainWindow)
        owner = g_mainWindow();
    // The box's owner is the active window, else the main window; with no owner at all,
    // MB_TASKMODAL still disables the thread's top-level windows while the box is shown.
    return ::MessageBoxA(owner, text, AfxGetAppName(), owner ? type : type | MB_TASKMODAL);
}

CString AfxGetModuleFileName(HMODULE module) {
    // The buffer grows until the whole path fits, so long paths are never cut.
    for (DWORD size = MAX_PATH; size <= 65536; size *= 2) {
        std::string path(size, '\0');
        DWORD got = ::GetModuleFileNameA(module, &path[0], size);
        if (got == 0)
            return CString();
        // A full buffer shows as size - 1 with ERROR_INSUFFICIENT_BUFFER, or as size; either
        // retries at double size: 260, 520, up to 33280, after which the path is empty.
        if (got < size - 1 || (got == size - 1 && ::GetLastError() != ERROR_INSUFFICIENT_BUFFER)) {
            path.resize(got);
            return CString(path);
        }
    }
    return CString();
}

CString AfxDisplayNameFromPath(const CString& path) {
    // Example: "C:\tools\setup.v2.exe" gives "setup.v2"; a name without a dot is kept whole.
    CString name = path.Mid(path.ReverseFind('\\') + 1);
    int dot = name.ReverseFind('.');
    return dot >= 0 ? name.Left(dot) : name;
}
