// The uninstall: removes every file install.log names, then the log, keeping in the log the lines
// of files that are still there so that Un-Install can be run again.
#pragma once

#include <optional>

#include "framework/File.h"
#include "framework/String.h"

struct UninstallResult {
    bool logOpened = false;
    // The log was removed, or rewritten to hold only the lines in remaining.
    bool logRemoved = false;
    bool logRewritten = false;
    // Lines whose file could not be removed and still exists, in log order.
    CStringArray remaining;
    // A read or close error of the log; the log is then left as it was and remaining is empty.
    std::optional<CFileException> error;
    // The log is there but could not be opened (held by another program, access denied): the
    // system's error; nothing was removed. Zero otherwise, also when there is no log.
    DWORD openError = 0;
};

// How many remaining files the warning names one by one.
const int kListedRemainingFiles = 10;

// Reads the log as it is on the disk now, removing each named file as its line is read.
UninstallResult UninstallFiles(const CString& logPath);
// The same with the log already open in the reader, which is closed here; logPath names the log
// to remove or rewrite afterwards.
UninstallResult UninstallListedFiles(CStdioFile& reader, const CString& logPath);
// The request to close the programs that hold the remaining files, or that hold the log itself;
// empty when there is nothing to tell.
CString UninstallWarningText(const UninstallResult& result, const CString& logPath);
