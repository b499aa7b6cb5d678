/*
 * Takes the folder part of a path and puts install.log in the executable's folder.
 */
#include "install/LogPath.h"

CString FolderOfPath(const CString& path) {
    int slash = path.ReverseFind('\\');
    return slash >= 0 ? path.Left(slash) : path;
}

CString LogPathForExecutable(const CString& exePath) { return FolderOfPath(exePath) + "\\install.log"; }
