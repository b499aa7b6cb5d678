#include "app/QuorvaneApp.h"

#include <commctrl.h>

#include "app/CommandLine.h"
#include "app/Unattended.h"
#include "framework/System.h"
#include "install/ExitCode.h"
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
    const char* commandLine = ::GetCommandLineA();
    // The unattended run needs no controls and shows no window; the interactive start only reads
    // its command line once more.
    const UnattendedArguments unattended = ReadUnattendedArguments(commandLine);
    if (unattended.quiet) {
        m_exitCode = RunUnattended(unattended);
        return FALSE;
    }

    InitCommonControlsFromSystem();
    CWinAppEx::InitInstance();
    SetRegistryKey(kRegistryKey);

    CString mode;
    ParseUninstallSwitch(commandLine, mode);

    CQuorvaneDlg dialog;
    m_pMainWnd = &dialog;
    if (mode == "x")
        dialog.m_uninstallMode = TRUE;
    m_exitCode = dialog.DoModal() == -1 ? kExitFailed : dialog.m_exitCode;
    m_pMainWnd = nullptr;
    return FALSE;
}
