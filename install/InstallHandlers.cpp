// The dialog's "Install" and "Un-Install" handlers: they gather the dialog's data, run the logic
// and show what the user has to know.
#include "framework/App.h"
#include "install/Install.h"
#include "install/LogPath.h"
#include "install/Uninstall.h"
#include "ui/QuorvaneDlg.h"

void CQuorvaneDlg::OnInstall() {
    // Only the mode's own action runs, whatever sent the command.
    if (m_uninstallMode)
        return;
    InstallResult result = InstallPayload(m_logPath, FolderOfPath(AfxGetModuleFileName()), m_hostFolders32,
                                          m_isWow64 != FALSE, m_hostFolders64);
    CString warning = InstallWarningText(result, m_logPath);
    if (!warning.IsEmpty())
        AfxMessageBox(warning, MB_ICONWARNING | MB_OK);
    OnOK();
}

void CQuorvaneDlg::OnUninstall() {
    if (!m_uninstallMode)
        return;
    UninstallResult result = UninstallFiles(m_logPath);
    if (result.error)
        result.error->ReportError(MB_OK, 0);
    CString warning = UninstallWarningText(result, m_logPath);
    if (!warning.IsEmpty())
        AfxMessageBox(warning, MB_ICONWARNING | MB_OK);
    OnOK();
}
