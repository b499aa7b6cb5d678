#include "App.h"

#include <string>

namespace {
CWinApp* g_app = nullptr;
}

CWinApp::CWinApp() { g_app = this; }

CWinApp::~CWinApp() {
    if (g_app == this)
        g_app = nullptr;
}

CWinApp* AfxGetApp() { return g_app; }

HINSTANCE AfxGetResourceHandle() {
    return g_app && g_app->m_hInstance ? g_app->m_hInstance : ::GetModuleHandleA(nullptr);
}

const char* AfxGetAppName() {
    if (g_app && !g_app->m_appName.IsEmpty())
        return g_app->m_appName;
    static CString fallback;
    fallback = AfxDisplayNameFromPath(AfxGetModuleFileName());
    return fallback;
}

int AfxMessageBox(const char* text, UINT type) {
    HWND owner = ::GetActiveWindow();
    if (!owner && g_app && g_app->m_pMainWnd)
        owner = g_app->m_pMainWnd->m_hWnd;
    return ::MessageBoxA(owner, text, AfxGetAppName(), owner ? type : type | MB_TASKMODAL);
}

CString AfxGetModuleFileName(HMODULE module) {
    // The buffer grows until the whole path fits, so long paths are never cut.
    for (DWORD size = MAX_PATH; size <= 65536; size *= 2) {
        std::string path(size, '\0');
        DWORD got = ::GetModuleFileNameA(module, &path[0], size);
        if (got == 0)
            return CString();
        if (got < size - 1 || (got == size - 1 && ::GetLastError() != ERROR_INSUFFICIENT_BUFFER)) {
            path.resize(got);
            return CString(path);
        }
    }
    return CString();
}

CString AfxDisplayNameFromPath(const CString& path) {
    CString name = path.Mid(path.ReverseFind('\\') + 1);
    int dot = name.ReverseFind('.');
    return dot >= 0 ? name.Left(dot) : name;
}

void AfxHardenDllSearch() {
    using SetDefaultDllDirectoriesFn = BOOL(WINAPI*)(DWORD);
    HMODULE kernel = ::GetModuleHandleA("kernel32");
    auto setDirs = kernel ? reinterpret_cast<SetDefaultDllDirectoriesFn>(
                                reinterpret_cast<void*>(::GetProcAddress(kernel, "SetDefaultDllDirectories")))
                          : nullptr;
    if (setDirs)
        setDirs(LOAD_LIBRARY_SEARCH_SYSTEM32);
    // Older systems lack the call; at least keep the current folder out of the search.
    ::SetDllDirectoryA("");
}

int AfxWinMain(HINSTANCE instance) {
    AfxHardenDllSearch();
    CWinApp* app = AfxGetApp();
    if (!app)
        return -1;
    app->m_hInstance = instance;
    app->m_appName = AfxDisplayNameFromPath(AfxGetModuleFileName());
    if (!app->InitInstance())
        return app->ExitInstance();
    MSG msg;
    while (::GetMessageA(&msg, nullptr, 0, 0) > 0) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
    return app->ExitInstance();
}
