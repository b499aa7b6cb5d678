#include "discovery/RegKey.h"

#include <cstring>

namespace {

const DWORD kValueBufferSize = 200;
const DWORD kNameBufferSize = 260;

// Text up to the first zero byte, or all of the bytes when there is none: data stored without
// a terminating zero must not pull in what lies past them.
CString TextOf(const char* bytes, DWORD size) {
    const void* zero = std::memchr(bytes, 0, size);
    DWORD length = zero ? static_cast<DWORD>(static_cast<const char*>(zero) - bytes) : size;
    return CString(bytes, static_cast<int>(length));
}

} // namespace

CSARegKey::CSARegKey() : m_hKey(nullptr), m_flag(1), m_viewAccess(0) {}

CSARegKey::~CSARegKey() { CloseKey(); }

LONG CSARegKey::OpenKey(HKEY root, const char* subkeyPath) {
    // One key at a time: a key still held would otherwise stay open until the process ends.
    CloseKey();
    m_keyPath = subkeyPath;
    m_flag = 1;
    HKEY opened = nullptr;
    LONG status = ::RegOpenKeyExA(root, subkeyPath, 0, m_viewAccess | KEY_READ, &opened);
    m_hKey = status == ERROR_SUCCESS ? opened : nullptr;
    return status;
}

LONG CSARegKey::QueryStringValue(const char* valueName, CString& value, CString defaultValue) {
    char buffer[kValueBufferSize];
    DWORD type = 0;
    DWORD size = kValueBufferSize;
    LONG status = ::RegQueryValueExA(m_hKey, valueName, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size);
    // The registry never reports more than it was given room for on success; the bound is kept
    // anyway so the text can never leave the buffer.
    if (status == ERROR_SUCCESS)
        value = TextOf(buffer, size < kValueBufferSize ? size : kValueBufferSize);
    else
        value = defaultValue;
    return status;
}

CString CSARegKey::ReadStringValue(const char* valueName) {
    CString value;
    QueryStringValue(valueName, value, "");
    return value;
}

LONG CSARegKey::EnumSubkeyNames(HKEY root, const char* keyPath, CStringArray& names) {
    LONG status = OpenKey(root, keyPath);
    if (status != ERROR_SUCCESS)
        return status;
    names.RemoveAll();
    char name[kNameBufferSize];
    for (DWORD index = 0; ::RegEnumKeyA(m_hKey, index, name, kNameBufferSize) == ERROR_SUCCESS; ++index)
        names.Add(TextOf(name, kNameBufferSize));
    CloseKey();
    return ERROR_SUCCESS;
}

void CSARegKey::CloseKey() {
    if (m_hKey) {
        ::RegCloseKey(m_hKey);
        m_hKey = nullptr;
    }
}
