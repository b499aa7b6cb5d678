#include "app/QuorvaneApp.h"

#include <commctrl.h>

#include "app/CommandLine.h"
#include "framework/System.h"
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
    auto init = SystemProc<BOOL(WINAPI*)(const INITCOMMONCONTROLSEX*)>(LoadSystemLibrary("comctl32.dll"),
                                                                      "InitCommonControlsEx");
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
