/*
 * Appends a folder, then RemoveDuplicateFolders prunes repeated entries.
 */
#include "folders/ChosenFolders.h"

#include "framework/FolderList.h"

void AppendChosenFolder(CStringArray& folders, const CString& folder) {
    folders.SetAtGrow(folders.GetSize(), folder);
    RemoveDuplicateFolders(folders);
}
