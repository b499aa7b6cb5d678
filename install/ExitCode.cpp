/*
 * Turns an install or uninstall outcome into an exit code, checking failures that a later run
 * cannot mend before conditions that a retry can clear.
 */
#include "install/ExitCode.h"

#include "install/InstallLog.h"

int ExitCodeFor(const InstallResult& result) {
    const bool logHeld = !result.logOpened && IsHeldFileError(result.logError);
    const bool copied = result.copiesAttempted > 0;
    // For example, a log that could not be opened for a reason other than being held, with 3
    // copies attempted, gives 1603; the same log held by another process gives 1618.
    const bool unrecorded =
        (!result.logOpened && !logHeld && copied) || result.logIncomplete || (result.recordError != 0 && copied);
    if (unrecorded || result.copiesFailed > result.copiesFailedInUse)
        return kExitFailed;
    if (logHeld || result.copiesFailedInUse > 0)
        return kExitRetryLater;
    return kExitSuccess;
}

int ExitCodeFor(const UninstallResult& result) {
    if (result.openError != 0)
        return IsHeldFileError(result.openError) ? kExitRetryLater : kExitFailed;
    if (result.error)
        return kExitFailed;
    // A log that was not opened but gave no open error counts as success.
    if (!result.logOpened)
        return kExitSuccess;
    if (!result.untrusted.IsEmpty() || (!result.logRemoved && !result.logRewritten))
        return kExitFailed;
    return result.remaining.IsEmpty() ? kExitSuccess : kExitRetryLater;
}
