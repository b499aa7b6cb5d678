// The installer dialog: host folders and "Install" in install mode, the logged files and
// "Un-Install" in uninstall mode.
#pragma once

#include "framework/Dialog.h"

class CQuorvaneDlg : public CDialog {
public:
    CQuorvaneDlg();
    ~CQuorvaneDlg() override;
    CMessageMap GetMessageMap() const override;

    BOOL m_uninstallMode;
    BOOL m_isWow64;
    CStringArray m_hostFolders32;
    CStringArray m_hostFolders64;
    CString m_logPath;
    HICON m_hIcon;
    CListBox m_hostList32;
    CListBox m_hostList64;
    CString m_extraFolder32;
    CString m_extraFolder64;
    CStatic m_hostsCaption32;
    // The program's exit code once the dialog has ended: the action's outcome, or "cancelled" when
    // it was closed without one.
    int m_exitCode;

    // Rebuild the folder lists from the registry.
    void FindHostFolders32();
    void FindHostFolders64();

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;

    void OnSysCommand(UINT id, LPARAM lParam);
    void OnPaint();
    HCURSOR OnQueryDragIcon();
    void OnBrowse32();
    void OnBrowse64();
    void OnUninstall();
    void OnInstall();

private:
    void InitInstallMode();
    void InitUninstallMode();
    void SetActionButton(int action, int hidden);
    void ShowControl(int id, int command) { GetDlgItem(id).ShowWindow(command); }
};

// Adds every line of the log to the list box; a read error is reported in the standard file-error
// box and the rows read before it stay.
void ListLogLines(const CString& logPath, CListBox& list);
