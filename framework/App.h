// The application object and the program's entry into it.
#pragma once

#include <windows.h>

#include "framework/Module.h"
#include "framework/Wnd.h"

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
// The program's body: sets up the application object and runs it.
int AfxWinMain(HINSTANCE instance);
