// The unattended run for deployment tools: the dialog's install or uninstall without any window,
// ending with an exit code that tells success, "retry later" and failure apart.
#pragma once

#include "app/CommandLine.h"
#include "framework/String.h"

// The folders of /folder32= or /folder64=, tested and created as the folder chooser does when
// its user agrees to create a missing folder: 87 when one is malformed (then none is created),
// 1603 when one cannot be created, 0 when all of them exist now.
int PrepareChosenFolders(const CStringArray& folders);

// Runs what the arguments ask for with no window (no dialog, no message box, no system error box)
// and returns the exit code: 87 for a refused line, before anything is touched.
int RunUnattended(const UnattendedArguments& arguments);
