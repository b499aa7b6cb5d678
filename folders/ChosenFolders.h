// A folder the user chose, added to a destination list.
#pragma once

#include "framework/String.h"

// Appends the folder, then drops duplicates: a folder already listed stays where it was.
void AppendChosenFolder(CStringArray& folders, const CString& folder);
