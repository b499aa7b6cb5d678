// The dialog's two "..." handlers, which add a destination folder chosen by the user.
#include "ui/QuorvaneDlg.h"

#include "discovery/HostDiscovery.h"
#include "folders/PathDialog.h"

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
    folders.SetAtGrow(folders.GetSize(), chosen);
    list.ResetContent();
    RemoveDuplicateFolders(folders);
    for (int i = 0; i < folders.GetSize(); ++i)
        list.AddString(folders[i]);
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
