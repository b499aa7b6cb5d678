/*
 * Gets the system's message text for an error code and strips trailing spaces, tabs and line ends;
 * a code with no message gives an empty string.
 */
#include "tests/support/SystemError.h"

namespace qvtest {

std::string Reason(DWORD error) {
    char* text = nullptr;
    DWORD length = ::FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                        FORMAT_MESSAGE_IGNORE_INSERTS,
                                    nullptr, error, 0, reinterpret_cast<char*>(&text), 0, nullptr);
    std::string reason(text ? text : "", length);
    // The buffer allocated by FormatMessageA is freed with LocalFree.
    if (text)
        ::LocalFree(text);
    while (!reason.empty() && std::string(" \t\r\n").find(reason.back()) != std::string::npos)
        reason.pop_back();
    return reason;
}

} // namespace qvtest
