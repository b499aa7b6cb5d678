#include "app/QuorvaneApp.h"

#include <commctrl.h>

#include "app/CommandLine.h"
#include "ui/QuorvaneDlg.h"

// The settings key named to the framework; the program stores nothing under it.
static const char kRegistryKey[] = "Local AppWizard-Generated Applications";

CQuorvaneApp::CQuorvaneApp() : CWinAppEx(TRUE) {}

CQuorvaneApp::~CQuorvaneApp() = default;

CMessageMap CQuorvaneApp::GetMessageMap() const {
    static const MsgEntry map[] = {
        OnCommand<CWinApp, &CWinApp::OnHelp>(0, 57670 /* ID_HELP */),
    };
    return CMessageMap::Of(map);
}

void InitCommonControlsFromSystem() {
    HMODULE comctl = ::LoadLibraryExA("comctl32.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (!comctl) {
        // Systems without the search flag: name the system folder explicitly.
        char folder[MAX_PATH];
        UINT length = ::GetSystemDirectoryA(folder, MAX_PATH);
        if (length == 0 || length >= MAX_PATH)
            return;
        comctl = ::LoadLibraryA((CString(folder) + "\\comctl32.dll").GetString());
        if (!comctl)
            return;
    }
    using InitFn = BOOL(WINAPI*)(const INITCOMMONCONTROLSEX*);
    auto init = reinterpret_cast<InitFn>(reinterpret_cast<void*>(::GetProcAddress(comctl, "InitCommonControlsEx")));
    if (!init)
        return;
    INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_WIN95_CLASSES};
    init(&controls);
}

BOOL CQuorvaneApp::InitInstance() {
    InitCommonControlsFromSystem();
    CWinAppEx::InitInstance();
    SetRegistryKey(kRegistryKey);

    CString mode;
    ParseUninstallSwitch(::GetCommandLineA(), mode);

    CQuorvaneDlg dialog;
    m_pMainWnd = &dialog;
    if (mode == "x")
        dialog.m_uninstallMode = TRUE;
    dialog.DoModal();
    m_pMainWnd = nullptr;
    return FALSE;
}
