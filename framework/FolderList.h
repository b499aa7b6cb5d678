// The folder list shared by discovery, the folder chooser and the install: an ordered list of
// paths, each held exactly as read or chosen.
#pragma once

#include "framework/String.h"

// Keeps the first of each byte-identical path, in order.
void RemoveDuplicateFolders(CStringArray& folders);
