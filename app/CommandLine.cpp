#include "app/CommandLine.h"

#include <string>
#include <vector>

void ParseUninstallSwitch(const char* commandLine, CString& mode) {
    CString line(commandLine);
    CString tail = line.Right(3);
    tail.MakeLower();
    // The bare, unquoted program path ends in "exe" and carries no switch.
    if (tail == "exe")
        return;
    tail.TrimLeft();
    tail.TrimRight();
    tail.TrimLeft('"');
    tail.TrimRight('"');
    if (tail == "/x")
        mode = "x";
}

namespace {

// Arguments are separated by the blanks that the uninstall switch's rule trims away.
bool IsBlank(char ch) { return IsCSpace(ch); }

// Letter case of ASCII letters only: the switches are ASCII, and the trail bytes of double-byte
// characters must stay as they are.
std::string AsciiLower(std::string text) {
    for (char& ch : text)
        if (ch >= 'A' && ch <= 'Z')
            ch = static_cast<char>(ch - 'A' + 'a');
    return text;
}

// No trail byte of a double-byte character is a quote or a blank, so the line is read byte by byte.
std::vector<std::string> ArgumentsAfterProgramPath(const char* line) {
    const char* at = line;
    if (*at == '"') {
        ++at;
        while (*at && *at != '"')
            ++at;
        if (*at)
            ++at;
    } else {
        while (*at && !IsBlank(*at))
            ++at;
    }
    std::vector<std::string> arguments;
    for (;;) {
        while (IsBlank(*at))
            ++at;
        if (!*at)
            return arguments;
        std::string argument;
        bool quoted = false;
        for (; *at && (quoted || !IsBlank(*at)); ++at) {
            if (*at == '"')
                quoted = !quoted;
            else
                argument += *at;
        }
        arguments.push_back(argument);
    }
}

// The value of "/folderNN=VALUE" when the argument has that name; false otherwise.
bool FolderValue(const std::string& argument, const char* name, std::string& value) {
    const std::string prefix = std::string(name) + "=";
    if (AsciiLower(argument.substr(0, prefix.size())) != prefix)
        return false;
    value = argument.substr(prefix.size());
    return true;
}

} // namespace

UnattendedArguments ReadUnattendedArguments(const char* commandLine) {
    UnattendedArguments read;
    const std::vector<std::string> arguments = ArgumentsAfterProgramPath(commandLine ? commandLine : "");
    for (const std::string& argument : arguments)
        if (AsciiLower(argument) == "/quiet")
            read.quiet = true;
    if (!read.quiet)
        return read;

    int switches = 0;
    for (const std::string& argument : arguments) {
        const std::string lower = AsciiLower(argument);
        std::string value;
        if (lower == "/quiet")
            continue;
        if (lower == "/x")
            ++switches;
        else if (FolderValue(argument, "/folder32", value) && !value.empty())
            read.folders32.Add(value);
        else if (FolderValue(argument, "/folder64", value) && !value.empty())
            read.folders64.Add(value);
        else
            read.refused = true;
    }
    CString mode;
    ParseUninstallSwitch(commandLine ? commandLine : "", mode);
    read.uninstall = mode == "x";
    const bool lastIsSwitch = AsciiLower(arguments.back()) == "/x";
    if (read.uninstall ? switches != 1 || !lastIsSwitch : switches != 0)
        read.refused = true;
    if (read.uninstall && (!read.folders32.IsEmpty() || !read.folders64.IsEmpty()))
        read.refused = true;
    return read;
}
