// The uninstall: removes every file install.log names that this program installed there, then the
// log, keeping in the log the lines of files that are still there so that Un-Install can be run
// again.
#pragma once

#include <optional>

#include "framework/File.h"
#include "framework/String.h"

struct UninstallResult {
    bool logOpened = false;
    // The log was removed, or rewritten to hold only the lines in kept.
    bool logRemoved = false;
    bool logRewritten = false;
    // Lines whose file could not be removed and still exists, in log order.
    CStringArray remaining;
    // Lines left alone because the record of this kit folder does not name them, or because no
    // installed file can have that form (relative, a device, a folder...), in log order.
    CStringArray untrusted;
    // A read or close error of the log; the log is then left as it was and the lists are empty.
    std::optional<CFileException> error;
    // The log is there but could not be opened (held by another program, access denied, a link):
    // the error; nothing was removed. Zero otherwise, also when there is no log.
    DWORD openError = 0;
};

// How many remaining files, and how many lines left alone, the warning names one by one.
const int kListedRemainingFiles = 10;

// True when the line has the form of a file that an install can have written: a drive letter
// and a backslash, or \\server\share\, then names none of which is "." or "..", ends in a blank
// or a dot, holds a colon or is a device name (NUL, COM1...). No "\\?\" or "\\.\" forms.
bool IsRemovablePath(const CString& line);

// Reads the log as it is on the disk now, removing each named file as its line is read.
UninstallResult UninstallFiles(const CString& logPath);
// The same with the log already open in the reader, which is closed here; logPath names the log
// to remove or rewrite afterwards.
UninstallResult UninstallListedFiles(CStdioFile& reader, const CString& logPath);
// What the user has to know: files still in use, lines left alone, or a log that could not be
// opened; empty when there is nothing to tell.
CString UninstallWarningText(const UninstallResult& result, const CString& logPath);
