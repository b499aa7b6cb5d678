// The folder chooser: the shell's browse window with a path box of our own above the tree. The
// path box's text, not the tree's selection, is the result, and it is tested (and on request
// created) before the window may close.
#pragma once

#include <windows.h>

#include <shlobj.h>

#include "framework/Wnd.h"

class CPathDialog;

// Takes over the browse window's OK and the path box's change notices while the window is open.
class CPathDialogSub : public CWnd {
public:
    ~CPathDialogSub() override;
    CMessageMap GetMessageMap() const override;

    void OnOkClicked();
    void OnPathEditChange();

    CPathDialog* m_pPathDialog = nullptr;
};

class CPathDialog {
public:
    // Both strings are held, not copied: they must outlive DoModal. A null initial folder means
    // the current directory.
    CPathDialog(const char* title, const char* initialFolder);

    // IDOK when a path was accepted, -1 otherwise (Cancel, close, no shell allocator).
    virtual int DoModal();
    // The accepted path; meaningful after DoModal returned IDOK.
    CString GetChosenFolder() const { return CString(m_path); }

    static int CALLBACK BrowseCallback(HWND window, UINT message, LPARAM item, LPARAM chooser);

private:
    friend class CPathDialogSub;

    void OnInitialized(HWND window);
    void OnSelectionChanged(LPCITEMIDLIST item);
    void ReadPathBox();

    const char* m_caption;
    const char* m_initialFolder;
    char m_path[260];
    BROWSEINFOA m_browseInfo;
    HWND m_hBrowseWnd;
    CWnd* m_pOwner;
    BOOL m_accepted;
    CPathDialogSub m_browseWndSub;
};

// Tests the path, offers to create it when it is missing, and reports a refusal in a message box.
// Returns a FolderCheckResult.
int ValidateChosenFolder(const char* path);
