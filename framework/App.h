// The application object, the program's entry into it, and the application's message box.
#pragma once

#include <windows.h>

#include "Wnd.h"

class CWinApp : public CCmdTarget {
public:
    CWinApp();
    ~CWinApp() override;

    // Called once after start-up; FALSE ends the program without a message loop.
    virtual BOOL InitInstance() { return TRUE; }
    virtual int ExitInstance() { return 0; }
    // Names the registry key under which settings would be kept; nothing is read or written.
    void SetRegistryKey(const char* key) { m_registryKey = key; }
    const CString& GetRegistryKey() const { return m_registryKey; }
    void OnHelp() {}

    HINSTANCE m_hInstance = nullptr;
    CWnd* m_pMainWnd = nullptr;
    // The display name: the executable's file name without its extension.
    CString m_appName;

private:
    CString m_registryKey;
};

class CWinAppEx : public CWinApp {
public:
    explicit CWinAppEx(BOOL resourceSmartUpdate = FALSE) : m_bResourceSmartUpdate(resourceSmartUpdate) {}
    BOOL m_bResourceSmartUpdate;
};

CWinApp* AfxGetApp();
HINSTANCE AfxGetResourceHandle();
const char* AfxGetAppName();
// A modal message box captioned with the display name, owned by the active window.
int AfxMessageBox(const char* text, UINT type = MB_OK);
// The full path of a module (the executable for none), however long.
CString AfxGetModuleFileName(HMODULE module = nullptr);
// The display name for an executable path: its file name without the extension.
CString AfxDisplayNameFromPath(const CString& path);
// Takes the application's folder and the current folder out of the DLL search, where it can.
void AfxHardenDllSearch();
// The program's body: sets up the application object and runs it.
int AfxWinMain(HINSTANCE instance);
