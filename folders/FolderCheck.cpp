#include "folders/FolderCheck.h"

#include "framework/PathName.h"
#include "framework/String.h"

#include <windows.h>

#include <io.h>
#include <string.h>

namespace {

// The chooser reads paths into buffers of this size, terminator included.
const size_t kPathBufferSize = 260;

// Index of the character after the one at index; a lead byte takes its trail with it.
size_t NextChar(const char* text, size_t index) {
    if (IsLeadByte(text[index]) && text[index + 1] != '\0')
        return index + 2;
    return index + 1;
}

bool IsEdgeChar(char ch) { return ch == '\t' || ch == ' ' || ch == '.'; }

bool IsForbiddenChar(char ch) { return ch != '\0' && strchr("\"*/:<>?\\|", ch) != nullptr; }

bool IsAsciiLetter(char ch) { return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z'); }

// A drive prefix such as C:\ , or a backslash as the first or the second character.
bool HasAcceptedForm(const char* path, size_t length) {
    if (length >= 3 && IsAsciiLetter(path[0]) && path[1] == ':' && path[2] == '\\')
        return true;
    if (length >= 1 && path[0] == '\\')
        return true;
    return length >= 2 && path[1] == '\\' && !IsLeadByte(path[0]);
}

// Paths too short to hold a level (a drive root, a lone backslash): accepted as they are, and in
// create mode only when they exist, since nothing is created for them.
int CheckWithoutLevels(const char* path, bool checkOnly) {
    if (checkOnly || FolderPathExists(path))
        return kFolderAcceptable;
    return kFolderNotCreatable;
}

} // namespace

bool FolderPathExists(const char* path) { return _access(path, 0) == 0; }

bool IsValidFolderName(const char* name) {
    if (!name || name[0] == '\0')
        return false;
    if (IsEdgeChar(name[0]))
        return false;
    // A level named like a device would open the device, never a folder.
    if (IsReservedDeviceName(name, strlen(name)))
        return false;
    size_t last = 0;
    for (size_t i = 0; name[i] != '\0'; i = NextChar(name, i)) {
        if (!IsLeadByte(name[i]) && IsForbiddenChar(name[i]))
            return false;
        last = i;
    }
    return !IsEdgeChar(name[last]);
}

int CheckOrCreateFolder(const char* path, bool checkOnly) {
    if (!path)
        return kFolderInvalid;
    size_t length = strlen(path);
    if (length >= kPathBufferSize)
        return kFolderInvalid;
    char copy[kPathBufferSize];
    memcpy(copy, path, length + 1);

    if (!HasAcceptedForm(copy, length))
        return kFolderInvalid;
    if (length <= 3)
        return CheckWithoutLevels(copy, checkOnly);

    // Levels begin at the fourth character; a double-byte character is never split.
    size_t start = 0;
    while (start < 3)
        start = NextChar(copy, start);
    for (;;) {
        size_t end = start;
        while (copy[end] != '\0' && (IsLeadByte(copy[end]) || copy[end] != '\\'))
            end = NextChar(copy, end);
        const char separator = copy[end];
        copy[end] = '\0';
        if (!IsValidFolderName(copy + start))
            return kFolderInvalid;
        if (!checkOnly) {
            // An existing level makes the call fail; only the existence test afterwards counts.
            ::CreateDirectoryA(copy, nullptr);
            if (!FolderPathExists(copy))
                return kFolderNotCreatable;
        }
        if (separator == '\0')
            return kFolderAcceptable;
        copy[end] = separator;
        start = end + 1;
        if (copy[start] == '\0')
            return kFolderInvalid;
    }
}
