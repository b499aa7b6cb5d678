#include "install/Uninstall.h"

#include <string>

#include "framework/PathName.h"
#include "install/InstallLog.h"
#include "install/InstallRecord.h"
#include "framework/FileSystem.h"

namespace {

bool IsSeparator(char ch) { return ch == '\\' || ch == '/'; }

bool IsAcceptableName(const char* name, size_t length) {
    if (length == 0)
        return true; // a doubled backslash, which the system reads as one
    if ((length == 1 && name[0] == '.') || (length == 2 && name[0] == '.' && name[1] == '.'))
        return false;
    if (name[length - 1] == ' ' || name[length - 1] == '.')
        return false;
    return !IsReservedDeviceName(name, length);
}

// What the line names. Only "not found" means gone; access denied or a network path that is not
// there now may hide a file that still exists.
enum class Found { Gone, File, Folder, Unknown };

Found Look(const CString& line) {
    DWORD attributes = PathAttributes(line);
    if (attributes != INVALID_FILE_ATTRIBUTES)
        return (attributes & FILE_ATTRIBUTE_DIRECTORY) ? Found::Folder : Found::File;
    DWORD error = ::GetLastError();
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? Found::Gone : Found::Unknown;
}

// True when the line names no file any more: removed now, or gone by the system's own word.
bool RemoveListedFile(const CString& line) { return DeletePath(line) || Look(line) == Found::Gone; }

} // namespace

bool IsRemovablePath(const CString& line) {
    const char* path = line;
    const size_t length = static_cast<size_t>(line.GetLength());
    size_t start;
    if (length >= 3 && ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z')) && path[1] == ':' &&
        path[2] == '\\') {
        start = 3;
    } else if (length >= 2 && path[0] == '\\' && path[1] == '\\') {
        // \\server\share\ : both named, and neither "?" nor "." (the device forms).
        size_t server = 2;
        while (server < length && !IsSeparator(path[server]))
            server += IsLeadByte(path[server]) ? 2 : 1;
        size_t share = server + 1;
        while (share < length && !IsSeparator(path[share]))
            share += IsLeadByte(path[share]) ? 2 : 1;
        if (server == 2 || share >= length || share == server + 1)
            return false;
        if (server == 3 && (path[2] == '?' || path[2] == '.'))
            return false;
        start = share + 1;
    } else {
        return false;
    }
    if (start >= length)
        return false;
    for (size_t i = start, name = start;;) {
        if (i >= length || IsSeparator(path[i])) {
            if (!IsAcceptableName(path + name, i - name))
                return false;
            // The last name is the file's: a path that ends in a separator names a folder.
            if (i >= length)
                return i > name;
            name = ++i;
            continue;
        }
        if (path[i] == ':')
            return false;
        i += IsLeadByte(path[i]) && i + 1 < length ? 2 : 1;
    }
}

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
    const std::unordered_set<std::string> installed = ReadRecord(logPath);
    // Every line that stays, in log order.
    CStringArray kept;
    try {
        CString line;
        while (reader.ReadString(line)) {
            if (line.IsEmpty())
                continue;
            const bool removable = IsRemovablePath(line);
            const bool recorded = removable && installed.count(line.str()) != 0;
            if (!recorded) {
                // Not ours to remove; a line whose file is gone has nothing at stake.
                if (!removable || Look(line) != Found::Gone) {
                    result.untrusted.Add(line);
                    kept.Add(line);
                }
            } else if (!RemoveListedFile(line)) {
                // No install writes a folder's name: a folder is never ours to remove.
                (Look(line) == Found::Folder ? result.untrusted : result.remaining).Add(line);
                kept.Add(line);
            }
        }
        reader.Close();
    } catch (const CFileException& error) {
        // Lines after the error were not looked at, so the whole log stays for another run; the
        // lines of files already removed cost that run only a failed removal each.
        reader.Abort();
        result.error = error;
        result.remaining.RemoveAll();
        result.untrusted.RemoveAll();
        return result;
    }
    const CString record = RecordPathFor(logPath);
    if (kept.IsEmpty()) {
        result.logRemoved = DeletePath(logPath) != FALSE;
        if (result.logRemoved && !record.IsEmpty())
            DeletePath(record);
        return result;
    }
    result.logRewritten = RewriteLogLines(logPath, kept);
    // The record keeps what it named and the log still holds; a line it never named gains nothing
    // by staying in the log.
    if (result.logRewritten && !record.IsEmpty()) {
        if (result.remaining.IsEmpty())
            DeletePath(record);
        else
            RewriteLogLines(record, result.remaining);
    }
    return result;
}

namespace {

// The first lines of the list one by one, then how many more there are.
CString ListedLines(const CStringArray& lines) {
    CString text;
    const int count = lines.GetSize();
    for (int i = 0; i < count && i < kListedRemainingFiles; ++i)
        text += "\n" + lines[i];
    if (count > kListedRemainingFiles) {
        CString more;
        more.Format("\nand %d more.", count - kListedRemainingFiles);
        text += more;
    }
    return text;
}

} // namespace

CString UninstallWarningText(const UninstallResult& result, const CString& logPath) {
    if (result.openError != 0) {
        CString text = "The list of installed files could not be opened:\n" + logPath + "\n    " +
                       SystemErrorText(result.openError) + "\n\nNothing was removed.";
        if (result.openError != kErrorLinkedFile)
            text += " Please close the program that holds this file and run Un-Install again.";
        return text;
    }
    // After a read error the file error box has spoken and the log is kept whole.
    if (result.error)
        return CString();
    CString text;
    const int count = result.remaining.GetSize();
    if (count > 0) {
        text = count == 1 ? "This file could not be removed; it is in use or read-only:\n"
                          : "These files could not be removed; they are in use or read-only:\n";
        text += ListedLines(result.remaining);
        text += "\n\nPlease close the programs that use them and run Un-Install again.";
    }
    const int untrusted = result.untrusted.GetSize();
    if (untrusted > 0) {
        if (!text.IsEmpty())
            text += "\n\n";
        text += untrusted == 1
                    ? "This line of the list was not installed from this folder, so it was left alone:\n"
                    : "These lines of the list were not installed from this folder, so they were left alone:\n";
        text += ListedLines(result.untrusted);
    }
    return text;
}
