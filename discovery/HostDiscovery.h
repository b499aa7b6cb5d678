// Finds the plug-in folders that the image editors record in the registry.
#pragma once

#include "framework/FolderList.h"
#include "framework/String.h"

// Rebuilds the list with the folders of the 32-bit hosts (Photoshop, Photoshop Elements, JASC),
// read in the 32-bit registry view.
void ScanHostFolders32(CStringArray& folders);
// Rebuilds the list with the folders of the 64-bit Photoshop, read in the 64-bit registry view.
void ScanHostFolders64(CStringArray& folders);
