// The About box and the system-menu entry that opens it.
#pragma once

#include "framework/Dialog.h"

class CAboutDlg : public CDialog {
public:
    CAboutDlg();
    ~CAboutDlg() override;
    CMessageMap GetMessageMap() const override { return {nullptr, 0}; }
};

// Appends a separator and "&About Quorvane..." (command IDM_ABOUTBOX) to the window's system
// menu. Nothing is appended when the window has no system menu or the text is missing.
void AddAboutEntry(HWND window);
