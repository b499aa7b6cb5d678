// The program's exit codes, in the conventions of Windows Installer that deployment tools (Intune,
// Configuration Manager, Ansible's win_package) already read: success, retry later, failure.
#pragma once

#include <windows.h>

#include "install/Install.h"
#include "install/Uninstall.h"

const int kExitSuccess = ERROR_SUCCESS;                      // 0: everything asked was done
const int kExitInvalidCommandLine = ERROR_INVALID_PARAMETER; // 87: nothing was done
const int kExitCancelled = ERROR_INSTALL_USEREXIT;           // 1602: the user closed the dialog
const int kExitFailed = ERROR_INSTALL_FAILURE;               // 1603: a later run would not do better
const int kExitRetryLater = ERROR_INSTALL_ALREADY_RUNNING;   // 1618: a later run finishes the job

// A failure that a later run cannot mend outweighs a file in use: 1603 when the log or the
// protected record could not name the copies made, or a copy failed other than on a file in use
// or read-only; otherwise 1618 when another process held the log or a destination was in use or
// read-only; otherwise 0.
int ExitCodeFor(const InstallResult& result);
// 1603 when the log could not be read or updated, or holds lines left alone as not installed from
// this folder (a later run leaves them alone too); otherwise 1618 when another process held the
// log or a file could not be removed; otherwise 0, also when there is no log.
int ExitCodeFor(const UninstallResult& result);
