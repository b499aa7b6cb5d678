/*
 * Constructs the About dialog from its dialog resource and appends a separator and an About
 * command to a window's system menu, only when both the menu and the string resource exist.
 */
#include "ui/AboutDlg.h"

#include "framework/Module.h"
#include "res/resource.h"

CAboutDlg::CAboutDlg() : CDialog(IDD_ABOUTBOX) {}

CAboutDlg::~CAboutDlg() = default;

void AddAboutEntry(HWND window) {
    HMENU menu = ::GetSystemMenu(window, FALSE);
    if (!menu)
        return;
    CString text;
    text.LoadString(IDS_ABOUTBOX);
    // Checking before any append means an empty text never leaves a separator with no entry after
    // it.
    if (text.IsEmpty())
        return;
    ::AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    ::AppendMenuA(menu, MF_STRING, IDM_ABOUTBOX, text);
}
