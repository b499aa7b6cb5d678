// One registry key opened for reading in a chosen registry view.
#pragma once

#include <windows.h>

#include "framework/String.h"

// Every open made through the object uses m_viewAccess, so a 32-bit process can read the
// 64-bit view as well. The object only reads; it never creates, writes or deletes anything.
class CSARegKey {
public:
    CSARegKey();
    CSARegKey(const CSARegKey&) = delete;
    CSARegKey& operator=(const CSARegKey&) = delete;
    virtual ~CSARegKey();

    // The status of RegOpenKeyExA; the key is open only when it is 0.
    LONG OpenKey(HKEY root, const char* subkeyPath);
    // Text of a value of the open key, or a copy of the default when the read fails.
    LONG QueryStringValue(const char* valueName, CString& value, CString defaultValue);
    // Text of a value of the open key; "" when it cannot be read.
    CString ReadStringValue(const char* valueName);
    // Replaces the list with the names of the key's direct subkeys; on a failed open the list
    // is left alone and the open's status returned. No key is open afterwards.
    LONG EnumSubkeyNames(HKEY root, const char* keyPath, CStringArray& names);
    void CloseKey();

    HKEY m_hKey;
    CString m_keyPath;
    LONG m_flag;
    // KEY_WOW64_32KEY or KEY_WOW64_64KEY, set by the owner before the first open.
    REGSAM m_viewAccess;
};
