/*
 * Runs the shell's folder browser as a modal chooser whose result is the text of an edit box it
 * adds above the tree. BrowseCallback passes the browse window's start and selection changes to
 * the CPathDialog given in lParam: at start it subclasses the window, hides the status line and
 * builds the path box, and each selection copies its file-system path into that box.
 * CPathDialogSub then handles OK: it reads the box into m_path and runs ValidateChosenFolder. Only
 * when that accepts does it set m_accepted and close the window, and DoModal returns IDOK only
 * then; the item list the shell returns is freed unread.
 */
#include "folders/PathDialog.h"

#include "folders/FolderCheck.h"
#include "folders/ShellMalloc.h"
#include "framework/Module.h"
#include "res/resource.h"

namespace {

// Controls of the shell's browse window.
const int kTreeId = 14145;
const int kTitleId = 14146;
const int kStatusLineId = 14147;

// The path box sits in the band just above the tree.
const int kPathBoxAboveTree = 27;
// Space left between the path box's bottom edge and the tree's top edge.
const int kPathBoxGap = 4;

// Any result other than kFolderInvalid gets the "can not be created" text.
void ReportRefusal(int result, const char* path) {
    CString text;
    if (result == kFolderInvalid)
        text.Format("The folder:\n\n%s\n\nis invalid. Please reenter.", path);
    else
        text.Format("The folder:\n\n%s\n\ncan not be created. Please double check.", path);
    AfxMessageBox(text, MB_ICONWARNING | MB_OK);
}

// Some browse windows (Wine's among them) let the title's box reach down into the band that the
// hidden status line leaves; the title is drawn from its top, so ending its box where the path
// box begins keeps its lines whole and the path box uncovered.
void EndTitleAbove(HWND window, LONG pathBoxTop) {
    HWND title = ::GetDlgItem(window, kTitleId);
    RECT rect = {};
    if (!title || !::GetWindowRect(title, &rect))
        return;
    CWnd(window).ScreenToClient(&rect);
    if (rect.top < pathBoxTop && rect.bottom > pathBoxTop)
        ::SetWindowPos(title, nullptr, 0, 0, rect.right - rect.left, pathBoxTop - rect.top,
                       SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

} // namespace

int ValidateChosenFolder(const char* path) {
    // A check-only pass comes first, so a malformed path is refused before the user is asked
    // anything or any level is made.
    int result = CheckOrCreateFolder(path, true);
    if (result != kFolderAcceptable) {
        ReportRefusal(result, path);
        return result;
    }
    // An existing path, even a file, is accepted without a question.
    if (FolderPathExists(path))
        return kFolderAcceptable;
    CString question;
    question.Format("The folder:\n\n%s\n\ndoes not exist. Do you want the folder to be created?", path);
    // Answering No ends with kFolderDeclined and no further message.
    if (AfxMessageBox(question, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return kFolderDeclined;
    // Creates the levels outermost first; when one fails, the levels before it stay created.
    result = CheckOrCreateFolder(path, false);
    if (result != kFolderAcceptable)
        ReportRefusal(result, path);
    return result;
}

CPathDialogSub::~CPathDialogSub() = default;

CMessageMap CPathDialogSub::GetMessageMap() const {
    // Code 0 on IDOK is a button click; EN_CHANGE comes from the path box added in OnInitialized.
    static const MsgEntry map[] = {
        OnCommand<CPathDialogSub, &CPathDialogSub::OnOkClicked>(0, IDOK),
        OnCommand<CPathDialogSub, &CPathDialogSub::OnPathEditChange>(EN_CHANGE, IDC_PATH_EDIT),
    };
    return CMessageMap::Of(map);
}

void CPathDialogSub::OnPathEditChange() {
    m_pPathDialog->ReadPathBox();
    // OK is enabled whenever the box holds any text, whatever the tree shows.
    SendMessage(BFFM_ENABLEOK, 0, m_pPathDialog->m_path[0] != '\0' ? 1 : 0);
}

// Only this handler sets m_accepted, so any close of the window that does not pass through here
// makes DoModal return -1.
void CPathDialogSub::OnOkClicked() {
    CPathDialog& chooser = *m_pPathDialog;
    CWnd pathBox = GetDlgItem(IDC_PATH_EDIT);
    // A text that does not fit the path buffer is refused as it stands, never cut to fit: the
    // first 259 characters would be another folder than the one typed.
    if (::GetWindowTextLengthA(pathBox) >= static_cast<int>(sizeof chooser.m_path)) {
        // The message quotes the box's full text, not the part m_path could hold.
        ReportRefusal(kFolderInvalid, pathBox.GetWindowText());
        pathBox.SetFocus();
        return;
    }
    chooser.ReadPathBox();
    // On refusal the window stays open and focus returns to the path box for correction.
    if (ValidateChosenFolder(chooser.m_path) == kFolderAcceptable) {
        chooser.m_accepted = TRUE;
        ::EndDialog(chooser.m_hBrowseWnd, IDOK);
    } else {
        ::SetFocus(::GetDlgItem(chooser.m_hBrowseWnd, IDC_PATH_EDIT));
    }
}

CPathDialog::CPathDialog(const char* title, const char* initialFolder)
    : m_caption("Select Directory"), m_initialFolder(initialFolder), m_path(), m_browseInfo(), m_hBrowseWnd(nullptr),
      m_pOwner(CWnd::GetSafeOwner(nullptr)), m_accepted(FALSE) {
    m_browseInfo.hwndOwner = m_pOwner ? m_pOwner->m_hWnd : nullptr;
    m_browseInfo.pidlRoot = nullptr;
    m_browseInfo.lpszTitle = title;
    m_browseInfo.ulFlags = BIF_RETURNONLYFSDIRS | BIF_STATUSTEXT;
    m_browseInfo.lpfn = &CPathDialog::BrowseCallback;
    m_browseInfo.iImage = 0;
    // Lets the subclass handlers reach m_path and m_hBrowseWnd.
    m_browseWndSub.m_pPathDialog = this;
}

int CPathDialog::DoModal() {
    char displayName[260];
    m_browseInfo.lpfn = &CPathDialog::BrowseCallback;
    // Set on each call so the callback always receives this object.
    m_browseInfo.lParam = reinterpret_cast<LPARAM>(this);
    m_browseInfo.pszDisplayName = displayName;
    ShellMalloc allocator;
    // Without the shell allocator the browser is never shown and the result is -1.
    if (allocator) {
        // A previous acceptance must not carry over into this run.
        m_accepted = FALSE;
        ShellItemList chosen(allocator.get(), ::SHBrowseForFolderA(&m_browseInfo));
    }
    // The buffer lives only for this call.
    m_browseInfo.pszDisplayName = nullptr;
    return allocator && m_accepted ? IDOK : -1;
}

int CALLBACK CPathDialog::BrowseCallback(HWND window, UINT message, LPARAM item, LPARAM chooser) {
    CPathDialog* self = reinterpret_cast<CPathDialog*>(chooser);
    if (message == BFFM_INITIALIZED)
        self->OnInitialized(window);
    else if (message == BFFM_SELCHANGED)
        self->OnSelectionChanged(reinterpret_cast<LPCITEMIDLIST>(item));
    return 0;
}

void CPathDialog::OnInitialized(HWND window) {
    // Stored first: every later handler finds its controls through m_hBrowseWnd.
    m_hBrowseWnd = window;
    ::SetWindowTextA(window, m_caption);
    // Subclassing routes OK and EN_CHANGE to CPathDialogSub from here on.
    m_browseWndSub.SubclassWindow(window);
    ::ShowWindow(::GetDlgItem(window, kStatusLineId), SW_HIDE);

    RECT box = {};
    ::GetWindowRect(::GetDlgItem(window, kTreeId), &box);
    // With the tree's top at screen y 100, the box spans y 73 to 96.
    box.bottom = box.top - kPathBoxGap;
    box.top -= kPathBoxAboveTree;
    CWnd(window).ScreenToClient(&box);
    // The title is trimmed before the path box is created in the band.
    EndTitleAbove(window, box.top);

    HWND pathBox =
        ::CreateWindowExA(WS_EX_CLIENTEDGE, "EDIT", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL, box.left,
                          box.top, box.right - box.left, box.bottom - box.top, window, nullptr, nullptr, nullptr);
    ::SetWindowLongA(pathBox, GWL_ID, IDC_PATH_EDIT);
    ::ShowWindow(pathBox, SW_SHOW);
    ::SendMessageA(pathBox, WM_SETFONT, static_cast<WPARAM>(::SendMessageA(window, WM_GETFONT, 0, 0)), TRUE);

    char currentDirectory[260] = "";
    const char* initial = m_initialFolder;
    // A null initial folder falls back to the current directory.
    if (!initial) {
        ::GetCurrentDirectoryA(sizeof currentDirectory, currentDirectory);
        initial = currentDirectory;
    }
    ::SendMessageA(window, BFFM_SETSELECTIONA, TRUE, reinterpret_cast<LPARAM>(initial));
}

void CPathDialog::OnSelectionChanged(LPCITEMIDLIST item) {
    char path[260] = "";
    // Items without a file-system path clear the box and disable OK.
    BOOL hasPath = ::SHGetPathFromIDListA(item, path);
    if (!hasPath)
        path[0] = '\0';
    ::SendMessageA(m_hBrowseWnd, BFFM_ENABLEOK, 0, hasPath ? 1 : 0);
    ::SendMessageA(m_hBrowseWnd, BFFM_SETSTATUSTEXTA, 0, reinterpret_cast<LPARAM>(path));
    ::SetDlgItemTextA(m_hBrowseWnd, IDC_PATH_EDIT, path);
}

void CPathDialog::ReadPathBox() {
    // A text longer than the buffer would be cut here, which is why OnOkClicked tests its length
    // first; empty or failed reads leave an empty m_path.
    if (::GetWindowTextA(::GetDlgItem(m_hBrowseWnd, IDC_PATH_EDIT), m_path, sizeof m_path) <= 0)
        m_path[0] = '\0';
}
