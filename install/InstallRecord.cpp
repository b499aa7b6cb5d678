#include "install/InstallRecord.h"

#include <windows.h>

#include <aclapi.h>
#include <sddl.h>
#include <shlobj.h>

#include "framework/FileSystem.h"
#include "install/InstallLog.h"

namespace {

// Owned by Administrators; SYSTEM and Administrators may do anything, Users may read; "P" keeps
// the folder's parent from adding anything, and the entries pass on to the record files.
const char kRecordFolderAccess[] = "O:BAD:P(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)(A;OICI;FR;;;BU)";

// The log's path as the system resolves it: full, long names, upper case, so that every way of
// writing one path gives one record.
std::wstring CanonicalPath(const CString& logPath) {
    std::wstring path = LongNamePath(ExtendedPath(logPath));
    if (!path.empty())
        ::CharUpperBuffW(&path[0], static_cast<DWORD>(path.size()));
    return path;
}

// 64-bit FNV-1a over the UTF-16 units.
unsigned long long HashOf(const std::wstring& text) {
    unsigned long long hash = 14695981039346656037ull;
    for (wchar_t unit : text) {
        for (int shift = 0; shift < 16; shift += 8) {
            hash ^= static_cast<unsigned char>(unit >> shift);
            hash *= 1099511628211ull;
        }
    }
    return hash;
}

class LocalSecurityDescriptor {
public:
    LocalSecurityDescriptor() {
        if (!::ConvertStringSecurityDescriptorToSecurityDescriptorA(kRecordFolderAccess, SDDL_REVISION_1, &m_descriptor,
                                                                    nullptr))
            m_descriptor = nullptr;
    }
    ~LocalSecurityDescriptor() {
        if (m_descriptor)
            ::LocalFree(m_descriptor);
    }
    LocalSecurityDescriptor(const LocalSecurityDescriptor&) = delete;
    LocalSecurityDescriptor& operator=(const LocalSecurityDescriptor&) = delete;
    PSECURITY_DESCRIPTOR Get() const { return m_descriptor; }

private:
    PSECURITY_DESCRIPTOR m_descriptor = nullptr;
};

} // namespace

CString RecordFolder() {
    char folder[MAX_PATH] = "";
    if (FAILED(::SHGetFolderPathA(nullptr, CSIDL_COMMON_APPDATA, nullptr, SHGFP_TYPE_CURRENT, folder)) || !folder[0])
        return CString();
    return CString(folder) + "\\Quorvane";
}

CString RecordPathFor(const CString& logPath) {
    CString folder = RecordFolder();
    if (folder.IsEmpty())
        return CString();
    CString name;
    name.Format("%016llx.log", HashOf(CanonicalPath(logPath)));
    return folder + "\\" + name;
}

bool PrepareRecordFolder(DWORD* error) {
    const CString folder = RecordFolder();
    LocalSecurityDescriptor access;
    if (folder.IsEmpty() || !access.Get()) {
        *error = folder.IsEmpty() ? ERROR_PATH_NOT_FOUND : ::GetLastError();
        return false;
    }
    SECURITY_ATTRIBUTES attributes = {sizeof attributes, access.Get(), FALSE};
    if (!::CreateDirectoryA(folder, &attributes) && ::GetLastError() != ERROR_ALREADY_EXISTS) {
        *error = ::GetLastError();
        return false;
    }
    // A folder that someone made before us, or a link in its place, is not ours as it stands.
    DWORD kind = ::GetFileAttributesA(folder);
    if (kind == INVALID_FILE_ATTRIBUTES || !(kind & FILE_ATTRIBUTE_DIRECTORY) ||
        (kind & FILE_ATTRIBUTE_REPARSE_POINT)) {
        *error = kind == INVALID_FILE_ATTRIBUTES ? ::GetLastError() : ERROR_DIRECTORY;
        return false;
    }
    BOOL present = FALSE, defaulted = FALSE;
    PACL dacl = nullptr;
    PSID owner = nullptr;
    ::GetSecurityDescriptorDacl(access.Get(), &present, &dacl, &defaulted);
    ::GetSecurityDescriptorOwner(access.Get(), &owner, &defaulted);
    DWORD status = ::SetNamedSecurityInfoA(const_cast<char*>(folder.GetString()), SE_FILE_OBJECT,
                                           OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION |
                                               PROTECTED_DACL_SECURITY_INFORMATION,
                                           owner, nullptr, dacl, nullptr);
    if (status != ERROR_SUCCESS) {
        *error = status;
        return false;
    }
    return true;
}

std::unordered_set<std::string> ReadRecord(const CString& logPath) {
    std::unordered_set<std::string> lines;
    const CString record = RecordPathFor(logPath);
    CStdioFile reader;
    if (record.IsEmpty() || !OpenLogReader(record, reader))
        return lines;
    // Straight into the set: a list of the lines first would copy every one of them once more.
    try {
        CString line;
        while (reader.ReadString(line))
            lines.insert(line.str());
        reader.Close();
    } catch (const CFileException&) {
        reader.Abort();
        lines.clear();
    }
    return lines;
}
