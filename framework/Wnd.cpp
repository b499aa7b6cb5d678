/*
 * Implements message-map dispatch and the window subclassing that feeds it. SubclassWindow stores
 * the object pointer as a window property and puts SubclassProc in place of the window procedure.
 * SubclassProc finds the object through that property, records the current message, runs the first
 * matching map row, and hands anything unhandled to the previous procedure. On WM_NCDESTROY it
 * restores that procedure and removes the property before the window goes away.
 */
#include "framework/Wnd.h"

#include <string>

namespace {
// SubclassWindow, UnsubclassWindow and SubclassProc all use this one property name to store and
// find the object.
const char kSubclassProp[] = "Quorvane.CWnd";
}

bool CCmdTarget::DispatchMessageMap(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    CMessageMap map = GetMessageMap();
    for (size_t i = 0; i < map.count; ++i) {
        const MsgEntry& row = map.entries[i];
        if (row.message != message)
            continue;
        // A WM_COMMAND row matches only when both the notification code in the high word and the
        // control id in the low word agree; any other row matches on the message alone.
        if (message == WM_COMMAND && (HIWORD(wParam) != row.code || LOWORD(wParam) != row.id))
            continue;
        // The first matching row decides: its handler's answer is returned, and later rows are not
        // tried.
        return row.handler(this, wParam, lParam, result);
    }
    return false;
}

CWnd::~CWnd() {
    // Puts the old procedure back, so that a window that outlives this object no longer calls into
    // it.
    if (m_oldProc)
        UnsubclassWindow();
}

CString CWnd::GetWindowText() const {
    int length = ::GetWindowTextLengthA(m_hWnd);
    std::string text(static_cast<size_t>(length) + 1, '\0');
    int got = ::GetWindowTextA(m_hWnd, &text[0], length + 1);
    // The buffer is cut back to what GetWindowTextA copied; zero or a failure gives an empty
    // string.
    text.resize(got > 0 ? static_cast<size_t>(got) : 0);
    return CString(text);
}

void CWnd::ScreenToClient(RECT* rect) const {
    POINT corners[2] = {{rect->left, rect->top}, {rect->right, rect->bottom}};
    ::ScreenToClient(m_hWnd, &corners[0]);
    ::ScreenToClient(m_hWnd, &corners[1]);
    *rect = {corners[0].x, corners[0].y, corners[1].x, corners[1].y};
}

BOOL CWnd::SubclassWindow(HWND hwnd) {
    // The property goes on first, so a window that cannot take it is never subclassed; an object
    // that already has a subclass refuses a second one.
    if (!hwnd || m_oldProc || !::SetPropA(hwnd, kSubclassProp, this))
        return FALSE;
    m_hWnd = hwnd;
    m_oldProc = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CWnd::SubclassProc)));
    return m_oldProc != nullptr;
}

HWND CWnd::UnsubclassWindow() {
    HWND hwnd = m_hWnd;
    if (hwnd && m_oldProc) {
        ::SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_oldProc));
        ::RemovePropA(hwnd, kSubclassProp);
    }
    m_oldProc = nullptr;
    m_hWnd = nullptr;
    return hwnd;
}

LRESULT CALLBACK CWnd::SubclassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    CWnd* self = static_cast<CWnd*>(::GetPropA(hwnd, kSubclassProp));
    if (!self)
        return ::DefWindowProcA(hwnd, message, wParam, lParam);
    // Read before UnsubclassWindow clears it, so that WM_NCDESTROY still reaches the previous
    // procedure.
    WNDPROC oldProc = self->m_oldProc;
    if (message == WM_NCDESTROY) {
        self->UnsubclassWindow();
        return ::CallWindowProcA(oldProc, hwnd, message, wParam, lParam);
    }
    // Saved and restored around the dispatch, so a message sent from inside a handler cannot
    // change what Default sees for the outer message.
    CurrentMessage saved = self->m_current;
    self->m_current = {message, wParam, lParam};
    LRESULT result = 0;
    if (!self->DispatchMessageMap(message, wParam, lParam, result))
        result = ::CallWindowProcA(oldProc, hwnd, message, wParam, lParam);
    self->m_current = saved;
    return result;
}

LRESULT CWnd::Default() {
    if (m_oldProc)
        return ::CallWindowProcA(m_oldProc, m_hWnd, m_current.message, m_current.wParam, m_current.lParam);
    // Without a saved procedure, as for a dialog, only the flag records the request for default
    // handling, and 0 is returned.
    m_current.passedToDefault = true;
    return 0;
}

CWnd* CWnd::GetSafeOwner(CWnd* parent) {
    if (parent && parent->m_hWnd)
        return parent;
    // One shared object wraps whatever window is active now, so each call reuses the pointer that
    // the previous call returned.
    static CWnd active;
    active.m_hWnd = ::GetActiveWindow();
    return active.m_hWnd ? &active : nullptr;
}

CString CListBox::GetText(int index) const {
    LRESULT length = SendMessage(LB_GETTEXTLEN, static_cast<WPARAM>(index));
    if (length == LB_ERR)
        return CString();
    std::string text(static_cast<size_t>(length) + 1, '\0');
    LRESULT got = SendMessage(LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&text[0]));
    // A failed read gives an empty string, not a buffer of zeros.
    text.resize(got == LB_ERR ? 0 : static_cast<size_t>(got));
    return CString(text);
}
