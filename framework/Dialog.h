// Modal dialogs run from a resource template, with data exchange between members and controls.
#pragma once

#include "framework/Wnd.h"

class CDataExchange {
public:
    CDataExchange(CWnd* dialog, BOOL saveAndValidate) : m_bSaveAndValidate(saveAndValidate), m_pDlgWnd(dialog) {}
    BOOL m_bSaveAndValidate; // TRUE: controls to members; FALSE: members to controls
    CWnd* m_pDlgWnd;
};

// Binds a control object to the dialog's control of that id, once.
void DDX_Control(CDataExchange* dx, int id, CWnd& control);
// Moves a member's text into the control, or the control's text into the member.
void DDX_Text(CDataExchange* dx, int id, CString& value);

class CDialog : public CWnd {
public:
    explicit CDialog(UINT templateId, CWnd* parent = nullptr) : m_templateId(templateId), m_pParentWnd(parent) {}

    // Runs the dialog until it ends; its result, or -1 when it could not be created.
    virtual INT_PTR DoModal();
    // Runs the data exchange towards the controls; TRUE lets the system set the focus.
    virtual BOOL OnInitDialog();
    virtual void DoDataExchange(CDataExchange* dx);
    BOOL UpdateData(BOOL saveAndValidate = TRUE);
    void EndDialog(int result) { ::EndDialog(m_hWnd, result); }

protected:
    virtual void OnOK();
    virtual void OnCancel();
    // System commands the map passes on, for handlers that take only some of them.
    void OnSysCommand(UINT, LPARAM) { Default(); }

private:
    static INT_PTR CALLBACK DialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    INT_PTR HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void CenterOverOwner();

    UINT m_templateId;
    CWnd* m_pParentWnd;
};
