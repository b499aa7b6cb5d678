/*
 * Tells whether a file name is one the system reserves for a device, whatever extension follows.
 */
#include "framework/PathName.h"

#include <cctype>
#include <cstring>

bool IsReservedDeviceName(const char* name, size_t length) {
    // The system looks only at what comes before the first dot, less trailing blanks.
    size_t stem = 0;
    while (stem < length && name[stem] != '.')
        ++stem;
    // Example: "nul .txt" stems to "nul" and is reserved; "COM10" has a five-letter stem and is
    // not.
    while (stem > 0 && name[stem - 1] == ' ')
        --stem;
    char upper[5] = {};
    if (stem < 3 || stem > 4)
        return false;
    for (size_t i = 0; i < stem; ++i)
        upper[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[i])));
    if (stem == 3)
        return std::strcmp(upper, "CON") == 0 || std::strcmp(upper, "PRN") == 0 || std::strcmp(upper, "AUX") == 0 ||
               std::strcmp(upper, "NUL") == 0;
    return (std::strncmp(upper, "COM", 3) == 0 || std::strncmp(upper, "LPT", 3) == 0) && upper[3] >= '1' &&
           upper[3] <= '9';
}
