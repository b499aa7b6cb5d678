// The install: every payload file into every listed folder, each attempted copy logged.
#pragma once

#include <vector>

#include "framework/String.h"

struct CopyFailure {
    CString destination;
    DWORD error;
};

struct InstallResult {
    bool logOpened = false;
    DWORD logError = 0;
    int copiesAttempted = 0;
    int copiesFailed = 0;
    // Of the failed copies, those onto a file in use or read-only: a later run can make them.
    int copiesFailedInUse = 0;
    // The first few failures, in the order they happened; copiesFailed counts them all.
    std::vector<CopyFailure> firstFailures;
    // A write of the log failed after it was opened; later lines were not written.
    bool logIncomplete = false;
    DWORD logWriteError = 0;
    // The protected record of this log, and the error that kept it from naming every copy.
    CString recordPath;
    DWORD recordError = 0;
    // Files copied that the log does not name, and the first few of them.
    int copiesUnrecorded = 0;
    std::vector<CString> firstUnrecorded;
};

// How many failed copies, and how many files the log misses, the warning names one by one.
const int kListedCopyFailures = 5;
const int kListedUnrecorded = 5;

// Full paths of the entries of a folder search that are not folders, in the order the search
// yields them.
void CollectPayload(const CString& pattern, CStringArray& payload);
// The folder less one trailing backslash, a backslash and the file's name (the part of its path
// after the last backslash); empty when the path has no backslash, as there is then no name.
CString DestinationFor(const CString& folder, const CString& filePath);
// What an install is asked to do.
struct InstallRequest {
    CString logPath;
    CString exeFolder; // holds plugin32 and plugin64
    CStringArray folders32;
    bool isWow64 = false; // plugin64 goes into folders64 only on 64-bit Windows
    CStringArray folders64;
    // An unattended run must never leave a file that the log does not name: when another process
    // holds the log, it copies nothing and leaves the job to a later run.
    bool copyNothingWhenLogHeld = false;
};

// Opens the log, copies <exeFolder>\plugin32 into the 32-bit folders and, under WOW64,
// <exeFolder>\plugin64 into the 64-bit folders, logging each destination before its copy, so
// that no file is ever on the disk without its line.
InstallResult InstallPayload(const InstallRequest& request);
// The warning for failed copies or a log that could not be written; empty when there is none.
CString InstallWarningText(const InstallResult& result, const CString& logPath);
