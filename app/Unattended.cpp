#include "app/Unattended.h"

#include "discovery/HostDiscovery.h"
#include "folders/ChosenFolders.h"
#include "folders/FolderCheck.h"
#include "framework/Module.h"
#include "framework/System.h"
#include "install/ExitCode.h"
#include "install/Install.h"
#include "install/LogPath.h"
#include "install/Uninstall.h"

int PrepareChosenFolders(const CStringArray& folders) {
    // Every form is tested before any folder is made, so a refused line leaves no trace.
    for (int i = 0; i < folders.GetSize(); ++i)
        if (CheckOrCreateFolder(folders[i], true) != kFolderAcceptable)
            return kExitInvalidCommandLine;
    for (int i = 0; i < folders.GetSize(); ++i)
        if (!FolderPathExists(folders[i]) && CheckOrCreateFolder(folders[i], false) != kFolderAcceptable)
            return kExitFailed;
    return kExitSuccess;
}

namespace {

int InstallUnattended(const UnattendedArguments& arguments) {
    // The 64-bit row is greyed on 32-bit Windows, so its folders are not even looked at there.
    const bool isWow64 = DetectWow64() != FALSE;
    const CStringArray none;
    const CStringArray& chosen64 = isWow64 ? arguments.folders64 : none;
    CStringArray chosen = arguments.folders32;
    for (int i = 0; i < chosen64.GetSize(); ++i)
        chosen.Add(chosen64[i]);
    const int prepared = PrepareChosenFolders(chosen);
    if (prepared != kExitSuccess)
        return prepared;

    const CString exePath = AfxGetModuleFileName();
    InstallRequest request;
    request.logPath = LogPathForExecutable(exePath);
    request.exeFolder = FolderOfPath(exePath);
    request.isWow64 = isWow64;
    request.copyNothingWhenLogHeld = true;
    // The dialog's lists: the discovered folders, then the chosen ones as "..." appends them.
    ScanHostFolders32(request.folders32);
    for (int i = 0; i < arguments.folders32.GetSize(); ++i)
        AppendChosenFolder(request.folders32, arguments.folders32[i]);
    if (isWow64) {
        ScanHostFolders64(request.folders64);
        for (int i = 0; i < chosen64.GetSize(); ++i)
            AppendChosenFolder(request.folders64, chosen64[i]);
    }
    return ExitCodeFor(InstallPayload(request));
}

} // namespace

int RunUnattended(const UnattendedArguments& arguments) {
    // Nobody is there to answer a box: a missing disk or a crash must end the run, not wait.
    ::SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
    if (arguments.refused)
        return kExitInvalidCommandLine;
    if (arguments.uninstall)
        return ExitCodeFor(UninstallFiles(LogPathForExecutable(AfxGetModuleFileName())));
    return InstallUnattended(arguments);
}
