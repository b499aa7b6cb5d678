// The system's own text for an error code, as the program words its reasons in its messages.
#pragma once

#include <windows.h>

#include <string>

namespace qvtest {

// The system's message for the error, without the line end it comes with.
std::string Reason(DWORD error);

} // namespace qvtest
