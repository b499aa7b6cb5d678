#include "tests/support/TempFolder.h"

#include <windows.h>

#include <atomic>

#include "tests/support/FileTree.h"

namespace qvtest {

TempFolder::TempFolder(const std::string& stem) {
    static std::atomic<int> counter{0};
    char temp[MAX_PATH];
    DWORD length = ::GetTempPathA(MAX_PATH, temp);
    std::string base(temp, length < MAX_PATH ? length : 0);
    if (!base.empty() && base.back() == '\\')
        base.pop_back();
    // The process, the time and a count name it; the next count is tried while a name is taken.
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string folder = base + "\\" + stem + std::to_string(::GetCurrentProcessId()) + "-" +
                             std::to_string(::GetTickCount()) + "-" + std::to_string(++counter);
        if (::CreateDirectoryW(ExtendedPath(folder).c_str(), nullptr)) {
            m_path = folder;
            return;
        }
    }
}

TempFolder::~TempFolder() { RemoveTree(m_path); }

} // namespace qvtest
