/*
 * Runs modal dialogs through the system's dialog manager. DoModal passes the object as the
 * creation parameter, and DialogProc stores it in the window's user data and hands each message to
 * HandleMessage. HandleMessage centers the dialog and starts data exchange on WM_INITDIALOG, and
 * otherwise tries the message map before the default OK and Cancel handling.
 */
#include "framework/Dialog.h"

#include "framework/Module.h"

void DDX_Control(CDataExchange* dx, int id, CWnd& control) {
    // Only an unbound control is looked up, so repeated exchanges keep the first binding.
    if (!control.m_hWnd)
        control.m_hWnd = ::GetDlgItem(dx->m_pDlgWnd->m_hWnd, id);
}

void DDX_Text(CDataExchange* dx, int id, CString& value) {
    CWnd control = dx->m_pDlgWnd->GetDlgItem(id);
    if (dx->m_bSaveAndValidate)
        value = control.GetWindowText();
    else
        control.SetWindowText(value);
}

INT_PTR CDialog::DoModal() {
    CWnd* owner = GetSafeOwner(m_pParentWnd);
    return ::DialogBoxParamA(AfxGetResourceHandle(), MAKEINTRESOURCEA(m_templateId), owner ? owner->m_hWnd : nullptr,
                             &CDialog::DialogProc, reinterpret_cast<LPARAM>(this));
}

BOOL CDialog::OnInitDialog() {
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::DoDataExchange(CDataExchange*) {}

BOOL CDialog::UpdateData(BOOL saveAndValidate) {
    CDataExchange dx(this, saveAndValidate);
    DoDataExchange(&dx);
    return TRUE;
}

void CDialog::OnOK() {
    if (UpdateData(TRUE))
        EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

void CDialog::CenterOverOwner() {
    RECT area;
    HWND owner = ::GetWindow(m_hWnd, GW_OWNER);
    if (owner && ::IsWindowVisible(owner) && !::IsIconic(owner))
        ::GetWindowRect(owner, &area);
    else
        ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
    RECT self;
    ::GetWindowRect(m_hWnd, &self);
    // Example: an owner from 100 to 900 and a dialog 400 wide give x = 100 + (800 - 400) / 2 =
    // 300; a hidden, minimized or missing owner is replaced by the work area.
    int x = area.left + ((area.right - area.left) - (self.right - self.left)) / 2;
    int y = area.top + ((area.bottom - area.top) - (self.bottom - self.top)) / 2;
    ::SetWindowPos(m_hWnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

INT_PTR CALLBACK CDialog::DialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    CDialog* self;
    if (message == WM_INITDIALOG) {
        // The object arrives as DoModal's creation parameter; messages sent before WM_INITDIALOG
        // find no user data and get FALSE.
        self = reinterpret_cast<CDialog*>(lParam);
        ::SetWindowLongPtrA(hwnd, GWLP_USERDATA, lParam);
        self->m_hWnd = hwnd;
    } else {
        self = reinterpret_cast<CDialog*>(::GetWindowLongPtrA(hwnd, GWLP_USERDATA));
    }
    if (!self)
        return FALSE;
    INT_PTR result = self->HandleMessage(message, wParam, lParam);
    // Once the window is destroyed, the user data and m_hWnd are cleared, so neither side refers
    // to the other.
    if (message == WM_NCDESTROY) {
        ::SetWindowLongPtrA(hwnd, GWLP_USERDATA, 0);
        self->m_hWnd = nullptr;
    }
    return result;
}

INT_PTR CDialog::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        CenterOverOwner();
        return OnInitDialog();
    }
    // The current message is saved and restored around dispatch because a handler may send
    // messages that re-enter here.
    CurrentMessage saved = m_current;
    m_current = {message, wParam, lParam, false};
    LRESULT result = 0;
    bool handled = DispatchMessageMap(message, wParam, lParam, result);
    const bool passedToDefault = m_current.passedToDefault;
    m_current = saved;
    // A handler that called Default() leaves the message to the dialog manager, which FALSE asks
    // for.
    if (handled && passedToDefault)
        return FALSE;
    if (handled) {
        // These messages return their value directly; all others through the message result.
        if (message == WM_QUERYDRAGICON || message == WM_CTLCOLORSTATIC || message == WM_CTLCOLORDLG)
            return static_cast<INT_PTR>(result);
        ::SetWindowLongPtrA(m_hWnd, DWLP_MSGRESULT, result);
        return TRUE;
    }
    // Clicks on OK and Cancel that the map does not take end the dialog through the overridable
    // OnOK and OnCancel.
    if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) {
        if (LOWORD(wParam) == IDOK) {
            OnOK();
            return TRUE;
        }
        if (LOWORD(wParam) == IDCANCEL) {
            OnCancel();
            return TRUE;
        }
    }
    return FALSE;
}
