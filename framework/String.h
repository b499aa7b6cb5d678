// Narrow strings in the process's ANSI code page, and an ordered list of them.
#pragma once

#include <windows.h>

#include <string>
#include <utility>
#include <vector>

// True when the byte starts a double-byte character in the process's ANSI code page. The code
// page is fixed for the life of the process, so its lead bytes are looked up once: a system call
// per byte is a visible share of reading a long list of paths.
bool IsLeadByte(char ch);

// The C library's space class: blank, tab, line feed, vertical tab, form feed and carriage
// return. CString's trimming takes these away.
bool IsCSpace(char ch);

class CString {
public:
    CString() = default;
    CString(const char* text) : m_text(text ? text : "") {}
    CString(const char* text, int length) : m_text(text, static_cast<size_t>(length)) {}
    CString(const std::string& text) : m_text(text) {}
    CString(std::string&& text) : m_text(std::move(text)) {}

    int GetLength() const { return static_cast<int>(m_text.size()); }
    bool IsEmpty() const { return m_text.empty(); }
    void Empty() { m_text.clear(); }
    const char* GetString() const { return m_text.c_str(); }
    // Keeps the storage it has, so that a string filled again and again allocates once.
    void SetString(const char* text, int length) { m_text.assign(text, static_cast<size_t>(length)); }
    operator const char*() const { return m_text.c_str(); }
    const std::string& str() const { return m_text; }
    char GetAt(int index) const { return m_text[static_cast<size_t>(index)]; }

    CString& operator+=(const CString& other) {
        m_text += other.m_text;
        return *this;
    }
    CString& operator+=(const char* other) {
        m_text += other ? other : "";
        return *this;
    }
    CString& operator+=(char ch) {
        m_text += ch;
        return *this;
    }
    friend CString operator+(CString a, const CString& b) { return a += b; }
    friend CString operator+(CString a, const char* b) { return a += b; }
    friend CString operator+(const char* a, const CString& b) { return CString(a) += b; }
    friend bool operator==(const CString& a, const CString& b) { return a.m_text == b.m_text; }
    friend bool operator==(const CString& a, const char* b) { return a.m_text == (b ? b : ""); }
    friend bool operator!=(const CString& a, const CString& b) { return !(a == b); }
    friend bool operator!=(const CString& a, const char* b) { return !(a == b); }

    CString Left(int count) const;
    CString Mid(int first) const;
    CString Mid(int first, int count) const;
    CString Right(int count) const;

    // Index of the last occurrence of a single-byte character, stepping over double-byte
    // characters as units so that a trail byte never matches; -1 when there is none.
    int ReverseFind(char ch) const;
    int Find(char ch) const;

    // A to Z become a to z; other single bytes follow the code page's case mapping; double-byte
    // characters are kept as they are.
    CString& MakeLower();
    // Whitespace as IsCSpace tells it.
    CString& TrimLeft();
    CString& TrimRight();
    CString& TrimLeft(char ch);
    CString& TrimRight(char ch);

    void Format(const char* format, ...) __attribute__((format(gnu_printf, 2, 3)));
    // Loads a string resource of the program; false (and an empty string) when it is missing.
    bool LoadString(UINT id);

private:
    std::string m_text;
};

class CStringArray {
public:
    int GetSize() const { return static_cast<int>(m_items.size()); }
    int GetCount() const { return GetSize(); }
    bool IsEmpty() const { return m_items.empty(); }
    const CString& GetAt(int index) const { return m_items[static_cast<size_t>(index)]; }
    void SetAt(int index, const CString& value) { m_items[static_cast<size_t>(index)] = value; }
    // Stores at any index, growing the list with empty strings where needed.
    void SetAtGrow(int index, const CString& value);
    int Add(const CString& value) {
        m_items.push_back(value);
        return GetSize() - 1;
    }
    int Add(CString&& value) {
        m_items.push_back(std::move(value));
        return GetSize() - 1;
    }
    void RemoveAll() { m_items.clear(); }
    const CString& operator[](int index) const { return GetAt(index); }
    CString& operator[](int index) { return m_items[static_cast<size_t>(index)]; }
    void Reserve(int count) { m_items.reserve(static_cast<size_t>(count)); }
    // Keeps the first count entries; a larger count adds empty ones.
    void SetSize(int count) { m_items.resize(count > 0 ? static_cast<size_t>(count) : 0); }

private:
    std::vector<CString> m_items;
};
