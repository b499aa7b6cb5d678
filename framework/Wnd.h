// Window objects: a non-owning wrapper of a window handle, the message map that routes a
// window's messages to member handlers, and the list box and static text controls.
#pragma once

#include <windows.h>

#include "framework/String.h"

class CCmdTarget;

// One row of a message map: a message (and, for WM_COMMAND, a notification code and a control
// id) and the member handler it goes to. The handler reports whether it took the message.
struct MsgEntry {
    UINT message;
    UINT code;
    UINT id;
    bool (*handler)(CCmdTarget* target, WPARAM wParam, LPARAM lParam, LRESULT& result);
};

// A class's message map: its rows, tried in order; the first that matches handles the message.
struct CMessageMap {
    const MsgEntry* entries;
    size_t count;
    template <size_t N> static CMessageMap Of(const MsgEntry (&rows)[N]) { return {rows, N}; }
};

class CCmdTarget {
public:
    virtual ~CCmdTarget() = default;
    virtual CMessageMap GetMessageMap() const { return {nullptr, 0}; }
    // Runs the first matching row of the message map; false when no row matches.
    bool DispatchMessageMap(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
};

// Builders for message-map rows; each binds one member function without arguments or with the
// message's own arguments.
template <class T, void (T::*Fn)()> MsgEntry OnCommand(UINT code, UINT id) {
    return {WM_COMMAND, code, id, [](CCmdTarget* t, WPARAM, LPARAM, LRESULT& r) {
                (static_cast<T*>(t)->*Fn)();
                r = 0;
                return true;
            }};
}
template <class T, void (T::*Fn)()> MsgEntry OnClicked(UINT id) { return OnCommand<T, Fn>(BN_CLICKED, id); }
template <class T, void (T::*Fn)()> MsgEntry OnMessage(UINT message) {
    return {message, 0, 0, [](CCmdTarget* t, WPARAM, LPARAM, LRESULT& r) {
                (static_cast<T*>(t)->*Fn)();
                r = 0;
                return true;
            }};
}
template <class T, void (T::*Fn)(UINT, LPARAM)> MsgEntry OnSysCommandEntry() {
    return {WM_SYSCOMMAND, 0, 0, [](CCmdTarget* t, WPARAM w, LPARAM l, LRESULT& r) {
                (static_cast<T*>(t)->*Fn)(static_cast<UINT>(w), l);
                r = 0;
                return true;
            }};
}
template <class T, HCURSOR (T::*Fn)()> MsgEntry OnQueryDragIconEntry() {
    return {WM_QUERYDRAGICON, 0, 0, [](CCmdTarget* t, WPARAM, LPARAM, LRESULT& r) {
                r = reinterpret_cast<LRESULT>((static_cast<T*>(t)->*Fn)());
                return true;
            }};
}

class CWnd : public CCmdTarget {
public:
    CWnd() = default;
    explicit CWnd(HWND hwnd) : m_hWnd(hwnd) {}
    // A copy names the same window; it never takes over a subclass.
    CWnd(const CWnd& other) : CCmdTarget(), m_hWnd(other.m_hWnd) {}
    CWnd& operator=(const CWnd&) = delete;
    ~CWnd() override;

    HWND GetSafeHwnd() const { return m_hWnd; }
    operator HWND() const { return m_hWnd; }

    CWnd GetDlgItem(int id) const { return CWnd(::GetDlgItem(m_hWnd, id)); }
    BOOL ShowWindow(int command) { return ::ShowWindow(m_hWnd, command); }
    BOOL EnableWindow(BOOL enable = TRUE) { return ::EnableWindow(m_hWnd, enable); }
    BOOL IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }
    void SetWindowText(const char* text) { ::SetWindowTextA(m_hWnd, text); }
    CString GetWindowText() const;
    void GetClientRect(RECT* rect) const { ::GetClientRect(m_hWnd, rect); }
    void GetWindowRect(RECT* rect) const { ::GetWindowRect(m_hWnd, rect); }
    void ScreenToClient(RECT* rect) const;
    BOOL SetWindowPos(HWND after, int x, int y, int cx, int cy, UINT flags) {
        return ::SetWindowPos(m_hWnd, after, x, y, cx, cy, flags);
    }
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const {
        return ::SendMessageA(m_hWnd, message, wParam, lParam);
    }
    HWND SetFocus() { return ::SetFocus(m_hWnd); }
    BOOL IsIconic() const { return ::IsIconic(m_hWnd); }

    // Routes the window's messages through this object's message map; what the map does not take
    // goes on to the window's own procedure. Undone when the window is destroyed.
    BOOL SubclassWindow(HWND hwnd);
    HWND UnsubclassWindow();

    // The window a new modal window should be owned by: the given parent, else the active
    // top-level window of this thread, else none.
    static CWnd* GetSafeOwner(CWnd* parent = nullptr);

    HWND m_hWnd = nullptr;

protected:
    // Hands the message being handled to the default handling: the subclassed window's own
    // procedure, or for a dialog the system's dialog handling.
    LRESULT Default();

    // The message being handled, and whether its handler passed it to the default handling. Kept
    // per dispatch and restored afterwards, so a message handled inside a handler (a paint while
    // its message box is up) cannot change what the outer message returns.
    struct CurrentMessage {
        UINT message = 0;
        WPARAM wParam = 0;
        LPARAM lParam = 0;
        bool passedToDefault = false;
    };
    CurrentMessage m_current;

private:
    static LRESULT CALLBACK SubclassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    WNDPROC m_oldProc = nullptr;
};

class CListBox : public CWnd {
public:
    int AddString(const char* text) {
        return static_cast<int>(SendMessage(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text)));
    }
    void ResetContent() { SendMessage(LB_RESETCONTENT); }
    // Reserves room for this many more rows and bytes of text, so a long fill grows the list once.
    void InitStorage(int rows, size_t bytes) {
        SendMessage(LB_INITSTORAGE, static_cast<WPARAM>(rows), static_cast<LPARAM>(bytes));
    }
    int GetCount() const { return static_cast<int>(SendMessage(LB_GETCOUNT)); }
    CString GetText(int index) const;
};

class CStatic : public CWnd {};
