/*
 * Gathers the payload files from the plugin32 and plugin64 folders beside the executable, copies
 * each one into every target folder, and keeps two lists of destinations: the install log and a
 * protected record. InstallPayload opens both lists, then runs InstallPass for the 32-bit folders
 * and, under WOW64 only, once more for the 64-bit folders. Both passes share one InstallResult, so
 * their counts add up. Each destination goes into both lists before its copy is tried.
 * InstallWarningText turns the result's counts, first failures and errors into the message shown
 * to the user.
 */
#include "install/Install.h"

#include "framework/FileFind.h"
#include "install/InstallLog.h"
#include "install/InstallRecord.h"
#include "framework/FileSystem.h"

namespace {

// A destination that another program uses, or that is read-only, refuses the copy only until it is
// freed. Access is denied for other reasons too, so that error counts only for a read-only file.
bool IsInUseOrReadOnly(const CString& destination, DWORD error) {
    // An error for a file held by another process always counts as in use.
    if (IsHeldFileError(error))
        return true;
    if (error != ERROR_ACCESS_DENIED)
        return false;
    const DWORD attributes = PathAttributes(destination);
    // A folder at the destination, or attributes that cannot be read, leave a denied access
    // counted as a lasting failure.
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY) &&
           (attributes & FILE_ATTRIBUTE_READONLY);
}

void InstallPass(const CStringArray& payload, const CStringArray& folders, CInstallLog& log, CInstallLog& record,
                 InstallResult& result) {
    for (int f = 0; f < folders.GetSize(); ++f) {
        for (int p = 0; p < payload.GetSize(); ++p) {
            CString destination = DestinationFor(folders[f], payload[p]);
            // A payload path without a file name gives an empty destination; it is skipped and not
            // counted as attempted.
            if (destination.IsEmpty())
                continue;
            // The lines go first: a run that ends in the copy still leaves the file named. The
            // record takes every copy of this run, also one that an earlier log already names.
            const bool recorded = record.AddLine(destination);
            // The record's line is written in its own statement, so it runs even when the log line
            // fails; a copy counts as named only when both lists took it.
            const bool named = log.AddLine(destination) && recorded;
            ++result.copiesAttempted;
            if (!CopyPath(payload[p], destination)) {
                // The error is read at once, before IsInUseOrReadOnly makes calls of its own.
                DWORD error = ::GetLastError();
                // Every failure is counted, but only the first five are kept with their errors:
                // the sixth is counted and not listed.
                if (++result.copiesFailed <= kListedCopyFailures)
                    result.firstFailures.push_back({destination, error});
                if (IsInUseOrReadOnly(destination, error))
                    ++result.copiesFailedInUse;
            } else if (!named && ++result.copiesUnrecorded <= kListedUnrecorded) {
                result.firstUnrecorded.push_back(destination);
            }
        }
    }
}

} // namespace

void CollectPayload(const CString& pattern, CStringArray& payload) {
    CFileFind finder;
    if (!finder.FindFile(pattern, 0))
        return;
    BOOL more;
    do {
        // The entry made current by the last call still counts.
        more = finder.FindNextFile();
        CString path = finder.GetFilePath();
        // The search entries with an empty name, the dot entries and subfolders are left out.
        if (!finder.GetFileName().IsEmpty() && !finder.IsDots() && !finder.IsDirectory())
            payload.Add(path);
    } while (more);
    finder.Close();
}

CString DestinationFor(const CString& folder, const CString& filePath) {
    int slash = filePath.ReverseFind('\\');
    // A path that ends in a backslash has no name, so it gives an empty string, the same as a path
    // with no backslash.
    if (slash < 0 || slash == filePath.GetLength() - 1)
        return CString();
    CString base = folder;
    if (!base.IsEmpty() && base.ReverseFind('\\') == base.GetLength() - 1)
        base = base.Left(base.GetLength() - 1);
    // For folder "C:\Plugins\" and file "D:\pkg\plugin32\a.dll", the trailing backslash is dropped
    // and the result is "C:\Plugins\a.dll".
    return base + "\\" + filePath.Mid(slash + 1);
}

InstallResult InstallPayload(const InstallRequest& request) {
    const CString& logPath = request.logPath;
    InstallResult result;
    CInstallLog log;
    result.logOpened = log.Open(logPath);
    result.logError = log.OpenError();
    // Returning here leaves logOpened false and copiesAttempted 0, which ExitCodeFor reports as
    // retry later.
    if (request.copyNothingWhenLogHeld && !result.logOpened && IsHeldFileError(result.logError))
        return result;
    CInstallLog record;
    result.recordPath = RecordPathFor(logPath);
    // A record that cannot be set up does not stop the install: the copies still go ahead, and the
    // record error is reported once anything was attempted.
    if (result.recordPath.IsEmpty())
        result.recordError = ERROR_PATH_NOT_FOUND;
    else if (PrepareRecordFolder(&result.recordError) && !record.Open(result.recordPath))
        result.recordError = record.OpenError();

    CStringArray payload;
    CollectPayload(request.exeFolder + "\\plugin32\\*.*", payload);
    InstallPass(payload, request.folders32, log, record, result);
    if (request.isWow64) {
        // Emptied so that the 64-bit pass copies only the plugin64 files.
        payload.RemoveAll();
        CollectPayload(request.exeFolder + "\\plugin64\\*.*", payload);
        InstallPass(payload, request.folders64, log, record, result);
    }
    result.logIncomplete = log.WriteFailed();
    result.logWriteError = log.WriteError();
    // A failed record write replaces whatever recordError held from opening.
    if (record.WriteFailed())
        result.recordError = record.WriteError();
    log.Close();
    record.Close();
    return result;
}

CString InstallWarningText(const InstallResult& result, const CString& logPath) {
    CString text;
    if (result.copiesFailed > 0) {
        // For 7 failures in 20 attempts, five destinations are listed and the text ends with "and
        // 2 more."
        text.Format("%d of %d plug-in files could not be copied:\n", result.copiesFailed, result.copiesAttempted);
        for (const CopyFailure& failure : result.firstFailures)
            text += "\n" + failure.destination + "\n    " + SystemErrorText(failure.error);
        if (result.copiesFailed > static_cast<int>(result.firstFailures.size())) {
            CString more;
            more.Format("\n\nand %d more.", result.copiesFailed - static_cast<int>(result.firstFailures.size()));
            text += more;
        }
    }
    // A log that never opened takes precedence over an incomplete one, so at most one of the two
    // log paragraphs is added.
    if (!result.logOpened && result.copiesAttempted > 0) {
        if (!text.IsEmpty())
            text += "\n\n";
        text += "The list of installed files could not be written to\n" + logPath + "\n    " +
                SystemErrorText(result.logError) +
                "\n\nUn-Install will not be able to remove the files that were installed.";
    } else if (result.logIncomplete) {
        if (!text.IsEmpty())
            text += "\n\n";
        text += "The list of installed files could not be completed in\n" + logPath + "\n    " +
                SystemErrorText(result.logWriteError) + "\n\n";
        const int missing = result.copiesUnrecorded;
        // copiesUnrecorded counts only successful copies that lack their line, so zero means every
        // file that was copied is named.
        if (missing == 0) {
            text += "It names every file that was installed.";
        } else {
            CString count;
            // The singular or plural sentence is chosen by the count.
            count.Format(missing == 1
                             ? "It does not name %d installed file; Un-Install will not be able to remove it:\n"
                             : "It does not name %d installed files; Un-Install will not be able to remove them:\n",
                         missing);
            text += count;
            for (const CString& destination : result.firstUnrecorded)
                text += "\n" + destination;
            if (missing > static_cast<int>(result.firstUnrecorded.size())) {
                CString more;
                more.Format("\n\nand %d more.", missing - static_cast<int>(result.firstUnrecorded.size()));
                text += more;
            }
        }
    }
    // A record error matters only when copies were attempted.
    if (result.recordError != 0 && result.copiesAttempted > 0) {
        if (!text.IsEmpty())
            text += "\n\n";
        text += "The protected record of installed files could not be written to\n" + result.recordPath + "\n    " +
                SystemErrorText(result.recordError) + "\n\nUn-Install will not remove the files that it does not name.";
    }
    return text;
}
