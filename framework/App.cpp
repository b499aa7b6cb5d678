/*
 * Keeps the one application object in a global that its constructor sets, and drives it from
 * AfxWinMain. The object must exist before AfxWinMain runs. AfxWinMain names the object, calls
 * InitInstance, pumps messages until the loop ends and returns ExitInstance's value as the exit
 * code.
 */
#include "framework/App.h"

#include <string>

#include "framework/System.h"

namespace {

CWinApp* g_app = nullptr;

// The main window owns the application's message boxes when none of its windows is active.
HWND MainWindowOfTheApp() { return g_app && g_app->m_pMainWnd ? g_app->m_pMainWnd->m_hWnd : nullptr; }

} // namespace

CWinApp::CWinApp() {
    g_app = this;
    AfxSetMainWindowSource(&MainWindowOfTheApp);
}

CWinApp::~CWinApp() {
    if (g_app == this)
        g_app = nullptr;
}

CWinApp* AfxGetApp() { return g_app; }

int AfxWinMain(HINSTANCE instance) {
    AfxHardenDllSearch();
    CWinApp* app = AfxGetApp();
    if (!app)
        return -1;
    app->m_hInstance = instance;
    AfxSetResourceHandle(instance);
    app->m_appName = AfxDisplayNameFromPath(AfxGetModuleFileName());
    AfxSetAppName(app->m_appName);
    // The resource module and display name are set first, so message boxes shown from InitInstance
    // already carry the name.
    if (!app->InitInstance())
        return app->ExitInstance();
    MSG msg;
    while (::GetMessageA(&msg, nullptr, 0, 0) > 0) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
    return app->ExitInstance();
}
