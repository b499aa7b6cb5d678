#include "ui/QuorvaneDlg.h"

#include <optional>

#include "discovery/HostDiscovery.h"
#include "folders/ChosenFolders.h"
#include "folders/PathDialog.h"
#include "framework/File.h"
#include "framework/Module.h"
#include "framework/System.h"
#include "install/ExitCode.h"
#include "install/Install.h"
#include "install/InstallLog.h"
#include "install/LogPath.h"
#include "install/Uninstall.h"
#include "res/resource.h"
#include "ui/AboutDlg.h"

CQuorvaneDlg::CQuorvaneDlg() : CDialog(IDD_MAIN) {
    m_hIcon = static_cast<HICON>(::LoadImageA(AfxGetResourceHandle(), MAKEINTRESOURCEA(IDR_MAINFRAME), IMAGE_ICON,
                                              ::GetSystemMetrics(SM_CXICON), ::GetSystemMetrics(SM_CYICON), LR_SHARED));
    m_isWow64 = FALSE;
    m_uninstallMode = FALSE;
    m_exitCode = kExitCancelled;
}

CQuorvaneDlg::~CQuorvaneDlg() = default;

CMessageMap CQuorvaneDlg::GetMessageMap() const {
    static const MsgEntry map[] = {
        OnSysCommandEntry<CQuorvaneDlg, &CQuorvaneDlg::OnSysCommand>(),
        OnMessage<CQuorvaneDlg, &CQuorvaneDlg::OnPaint>(WM_PAINT),
        OnQueryDragIconEntry<CQuorvaneDlg, &CQuorvaneDlg::OnQueryDragIcon>(),
        OnClicked<CQuorvaneDlg, &CQuorvaneDlg::OnBrowse32>(IDC_BROWSE32),
        OnClicked<CQuorvaneDlg, &CQuorvaneDlg::OnBrowse64>(IDC_BROWSE64),
        OnClicked<CQuorvaneDlg, &CQuorvaneDlg::OnUninstall>(IDC_UNINSTALL),
        OnClicked<CQuorvaneDlg, &CQuorvaneDlg::OnInstall>(IDOK),
    };
    return CMessageMap::Of(map);
}

void CQuorvaneDlg::DoDataExchange(CDataExchange* dx) {
    DDX_Control(dx, IDC_HOSTS32, m_hostList32);
    DDX_Control(dx, IDC_HOSTS64, m_hostList64);
    DDX_Text(dx, IDC_EXTRA32, m_extraFolder32);
    DDX_Text(dx, IDC_EXTRA64, m_extraFolder64);
    DDX_Control(dx, IDC_HOSTS32_LABEL, m_hostsCaption32);
}

BOOL CQuorvaneDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_logPath = LogPathForExecutable(AfxGetModuleFileName());
    AddAboutEntry(m_hWnd);
    SendMessage(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(m_hIcon));
    SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(m_hIcon));
    if (m_uninstallMode)
        InitUninstallMode();
    else
        InitInstallMode();
    return TRUE;
}

namespace {

// Without redrawing, a list box repaints and resets its scroll bar after every added row; with a
// few thousand rows that costs more than reading them. Rows added while it is off show once, at
// the one invalidation at the end. A list box that is hidden is filled as it is: turning redraw
// on again would make it visible.
class BatchedFill {
public:
    explicit BatchedFill(CListBox& list)
        : m_list(list), m_batched((::GetWindowLongA(list, GWL_STYLE) & WS_VISIBLE) != 0) {
        if (m_batched)
            m_list.SendMessage(WM_SETREDRAW, FALSE);
    }
    ~BatchedFill() {
        if (!m_batched)
            return;
        m_list.SendMessage(WM_SETREDRAW, TRUE);
        ::InvalidateRect(m_list, nullptr, TRUE);
    }
    BatchedFill(const BatchedFill&) = delete;
    BatchedFill& operator=(const BatchedFill&) = delete;

private:
    CListBox& m_list;
    bool m_batched;
};

// Adds the folders as rows after the list's present ones.
void AddRows(CListBox& list, const CStringArray& folders) {
    const int count = folders.GetSize();
    if (count == 0)
        return;
    size_t bytes = 0;
    for (int i = 0; i < count; ++i)
        bytes += static_cast<size_t>(folders[i].GetLength()) + 1;
    BatchedFill batch(list);
    list.InitStorage(count, bytes);
    for (int i = 0; i < count; ++i)
        list.AddString(folders[i]);
}

} // namespace

void CQuorvaneDlg::InitInstallMode() {
    ShowControl(IDC_PICTURE_UNINSTALL, SW_HIDE);
    m_isWow64 = DetectWow64();
    FindHostFolders32();
    AddRows(m_hostList32, m_hostFolders32);
    if (m_isWow64) {
        FindHostFolders64();
        AddRows(m_hostList64, m_hostFolders64);
    } else {
        for (int id : {IDC_HOSTS64, IDC_EXTRA64, IDC_BROWSE64, IDC_EXTRA64_LABEL, IDC_HOSTS64_LABEL})
            GetDlgItem(id).EnableWindow(FALSE);
    }
    ShowControl(IDC_UNINSTALL, SW_HIDE);
    SetActionButton(IDOK, IDC_UNINSTALL);
}

void CQuorvaneDlg::InitUninstallMode() {
    m_hostsCaption32.SetWindowText("Installed Files");
    ShowControl(IDC_UNINSTALL, SW_SHOWNORMAL);
    for (int id : {IDOK, IDC_EXTRA64, IDC_BROWSE64, IDC_EXTRA32, IDC_BROWSE32, IDC_EXTRA32_LABEL, IDC_EXTRA64_LABEL,
                   IDC_HOSTS64, IDC_HOSTS64_LABEL, IDC_PICTURE64, IDC_PICTURE32})
        ShowControl(id, SW_HIDE);
    ShowControl(IDC_PICTURE_UNINSTALL, SW_SHOWNORMAL);
    SetActionButton(IDC_UNINSTALL, IDOK);

    // The list grows in place: its client width, three times its client height.
    RECT client;
    m_hostList32.GetClientRect(&client);
    m_hostList32.SetWindowPos(nullptr, 0, 0, client.right, client.bottom * 3, SWP_NOMOVE | SWP_NOZORDER);

    ListLogLines(m_logPath, m_hostList32);
}

// Enter must never reach the other mode's action: the hidden button is disabled and loses its
// default look, and the mode's own button becomes the dialog's default.
void CQuorvaneDlg::SetActionButton(int action, int hidden) {
    CWnd other = GetDlgItem(hidden);
    other.EnableWindow(FALSE);
    other.SendMessage(BM_SETSTYLE, BS_PUSHBUTTON, FALSE);
    SendMessage(DM_SETDEFID, static_cast<WPARAM>(action));
}

void ListLogLines(const CString& logPath, CListBox& list) {
    CStdioFile file;
    if (!OpenLogReader(logPath, file))
        return;
    std::optional<CFileException> failure;
    {
        BatchedFill batch(list);
        try {
            CString line;
            while (file.ReadString(line))
                list.AddString(line);
            file.Close();
        } catch (const CFileException& error) {
            file.Abort();
            failure = error;
        }
    }
    // The box shows over a list that already shows the rows read before the error.
    if (failure)
        failure->ReportError(MB_OK, 0);
}

void CQuorvaneDlg::FindHostFolders32() { ScanHostFolders32(m_hostFolders32); }

void CQuorvaneDlg::FindHostFolders64() { ScanHostFolders64(m_hostFolders64); }

void CQuorvaneDlg::OnSysCommand(UINT id, LPARAM lParam) {
    if ((id & 0xFFF0) == IDM_ABOUTBOX) {
        CAboutDlg about;
        about.DoModal();
    } else {
        CDialog::OnSysCommand(id, lParam);
    }
}

void CQuorvaneDlg::OnPaint() {
    if (!IsIconic()) {
        Default();
        return;
    }
    PAINTSTRUCT paint;
    HDC dc = ::BeginPaint(m_hWnd, &paint);
    SendMessage(WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
    int cxIcon = ::GetSystemMetrics(SM_CXICON);
    int cyIcon = ::GetSystemMetrics(SM_CYICON);
    RECT rect;
    GetClientRect(&rect);
    int x = (rect.right - rect.left - cxIcon + 1) / 2;
    int y = (rect.bottom - rect.top - cyIcon + 1) / 2;
    ::DrawIcon(dc, x, y, m_hIcon);
    ::EndPaint(m_hWnd, &paint);
}

HCURSOR CQuorvaneDlg::OnQueryDragIcon() { return static_cast<HCURSOR>(m_hIcon); }

namespace {

// Runs the chooser; on acceptance appends the folder, shows the list again without duplicates and
// puts the folder into the edit member. False when nothing changed.
bool AddChosenFolder(const char* title, const char* initialFolder, CStringArray& folders, CListBox& list,
                     CString& shown) {
    CString chosen;
    {
        CPathDialog chooser(title, initialFolder);
        if (chooser.DoModal() != IDOK)
            return false;
        chosen = chooser.GetChosenFolder();
    }
    AppendChosenFolder(folders, chosen);
    list.ResetContent();
    AddRows(list, folders);
    shown = chosen;
    return true;
}

} // namespace

void CQuorvaneDlg::OnBrowse32() {
    // Under WOW64 the 32-bit programs live in their own folder.
    CString initialFolder = m_isWow64 ? "C:\\Program Files (x86)" : "C:\\Program Files";
    if (AddChosenFolder("Plug-in folder", initialFolder, m_hostFolders32, m_hostList32, m_extraFolder32))
        UpdateData(FALSE);
}

void CQuorvaneDlg::OnBrowse64() {
    CString initialFolder = "C:\\Program Files";
    if (AddChosenFolder("64-bit Plug-in folder", initialFolder, m_hostFolders64, m_hostList64, m_extraFolder64))
        UpdateData(FALSE);
}

void CQuorvaneDlg::OnInstall() {
    // Only the mode's own action runs, whatever sent the command.
    if (m_uninstallMode)
        return;
    InstallRequest request;
    request.logPath = m_logPath;
    request.exeFolder = FolderOfPath(AfxGetModuleFileName());
    request.folders32 = m_hostFolders32;
    request.isWow64 = m_isWow64 != FALSE;
    request.folders64 = m_hostFolders64;
    const InstallResult result = InstallPayload(request);
    m_exitCode = ExitCodeFor(result);
    CString warning = InstallWarningText(result, m_logPath);
    if (!warning.IsEmpty())
        AfxMessageBox(warning, MB_ICONWARNING | MB_OK);
    OnOK();
}

void CQuorvaneDlg::OnUninstall() {
    if (!m_uninstallMode)
        return;
    UninstallResult result = UninstallFiles(m_logPath);
    m_exitCode = ExitCodeFor(result);
    if (result.error)
        result.error->ReportError(MB_OK, 0);
    CString warning = UninstallWarningText(result, m_logPath);
    if (!warning.IsEmpty())
        AfxMessageBox(warning, MB_ICONWARNING | MB_OK);
    OnOK();
}
