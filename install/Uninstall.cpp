#include "install/Uninstall.h"

#include <string>

#include "install/InstallLog.h"
#include "install/PathOps.h"

namespace {

// True when the line names no file any more: removed now, a folder, empty, or gone by the
// system's own word. Any other answer (access denied, a network path that is not there now, a
// sharing violation) may hide a file that still exists, so its line stays.
bool RemoveListedFile(const CString& line) {
    if (line.IsEmpty() || DeletePath(line))
        return true;
    DWORD attributes = PathAttributes(line);
    if (attributes != INVALID_FILE_ATTRIBUTES)
        return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    DWORD error = ::GetLastError();
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

// Writes the lines beside the log and moves them over it, so the log is never left half written;
// on any failure the log stays as it was.
bool RewriteLog(const CString& logPath, const CStringArray& lines) {
    std::string content;
    for (int i = 0; i < lines.GetSize(); ++i)
        content += lines[i].str() + "\r\n";
    CString tempPath = logPath + ".tmp";
    CFileHandle temp(OpenPath(tempPath, GENERIC_WRITE, 0, CREATE_ALWAYS, FILE_FLAG_WRITE_THROUGH));
    if (!temp.IsValid())
        return false;
    DWORD written = 0;
    bool ok = ::WriteFile(temp.Get(), content.data(), static_cast<DWORD>(content.size()), &written, nullptr) &&
              written == content.size() && ::FlushFileBuffers(temp.Get());
    ok = temp.Close() && ok;
    ok = ok && ReplacePath(tempPath, logPath);
    if (!ok)
        DeletePath(tempPath);
    return ok;
}

} // namespace

UninstallResult UninstallFiles(const CString& logPath) {
    const CString path = logPath;
    CStdioFile reader;
    DWORD error = 0;
    if (!OpenLogReader(path, reader, &error)) {
        // A missing log means nothing to do; one that is there but cannot be read is told, and
        // left alone for another run.
        UninstallResult result;
        if (error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND)
            result.openError = error;
        return result;
    }
    return UninstallListedFiles(reader, path);
}

UninstallResult UninstallListedFiles(CStdioFile& reader, const CString& logPath) {
    UninstallResult result;
    result.logOpened = true;
    try {
        CString line;
        while (reader.ReadString(line)) {
            if (!RemoveListedFile(line))
                result.remaining.Add(line);
        }
        reader.Close();
    } catch (const CFileException& error) {
        // Lines after the error were not looked at, so the whole log stays for another run; the
        // lines of files already removed cost that run only a failed removal each.
        reader.Abort();
        result.error = error;
        result.remaining.RemoveAll();
        return result;
    }
    if (result.remaining.IsEmpty())
        result.logRemoved = DeletePath(logPath) != FALSE;
    else
        result.logRewritten = RewriteLog(logPath, result.remaining);
    return result;
}

CString UninstallWarningText(const UninstallResult& result, const CString& logPath) {
    if (result.openError != 0)
        return "The list of installed files could not be opened:\n" + logPath + "\n    " +
               SystemErrorText(result.openError) +
               "\n\nNothing was removed. Please close the program that holds this file and run Un-Install again.";
    const int count = result.remaining.GetSize();
    // After a read error the file error box has spoken and the log is kept whole.
    if (count == 0 || result.error)
        return CString();
    CString text = count == 1 ? "This file could not be removed; it is in use or read-only:\n"
                              : "These files could not be removed; they are in use or read-only:\n";
    for (int i = 0; i < count && i < kListedRemainingFiles; ++i)
        text += "\n" + result.remaining[i];
    if (count > kListedRemainingFiles) {
        CString more;
        more.Format("\nand %d more.", count - kListedRemainingFiles);
        text += more;
    }
    text += "\n\nPlease close the programs that use them and run Un-Install again.";
    return text;
}
