/*
 * Implements the narrow string helpers: substrings with clamped bounds, searches and lower-casing
 * that step over double-byte characters, C-space trimming, printf-style formatting, loading string
 * resources, and growing the string list. Find, ReverseFind and MakeLower share one scan rule: a
 * lead byte followed by another byte is skipped together with its trail byte, so a trail byte is
 * never compared or changed. The substring methods never go out of range, because Clamp turns a
 * negative count into zero and caps every count at the string's length.
 */
#include "framework/String.h"

#include <cstdarg>
#include <cstdio>

#include "framework/Module.h"

bool IsLeadByte(char ch) {
    // A function-local static, so the table is filled on the first call only, and C++11 makes that
    // first fill safe across threads; each entry holds the system's answer for one byte value.
    static const struct LeadBytes {
        bool lead[256];
        LeadBytes() {
            for (int b = 0; b < 256; ++b)
                lead[b] = ::IsDBCSLeadByte(static_cast<BYTE>(b)) != FALSE;
        }
    } table;
    // The cast to BYTE keeps negative chars in range: char -127 indexes entry 129.
    return table.lead[static_cast<BYTE>(ch)];
}

bool IsCSpace(char ch) { return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\v' || ch == '\f' || ch == '\r'; }

namespace {

// Maps an int into 0..limit: -3 gives 0, and 7 with limit 5 gives 5, so substr never gets a start
// past the end.
size_t Clamp(int value, size_t limit) {
    if (value < 0)
        return 0;
    return static_cast<size_t>(value) < limit ? static_cast<size_t>(value) : limit;
}

} // namespace

CString CString::Left(int count) const { return CString(m_text.substr(0, Clamp(count, m_text.size()))); }

CString CString::Mid(int first) const {
    size_t start = Clamp(first, m_text.size());
    return CString(m_text.substr(start));
}

CString CString::Mid(int first, int count) const {
    size_t start = Clamp(first, m_text.size());
    // The count is capped at what remains after start: for "abcdef", Mid(4, 10) starts at 4 and
    // takes min(10, 2) = 2 bytes, giving "ef".
    return CString(m_text.substr(start, Clamp(count, m_text.size() - start)));
}

CString CString::Right(int count) const {
    size_t n = Clamp(count, m_text.size());
    // For "abcdef", Right(2) starts at 6 - 2 = 4 and gives "ef"; a count beyond the length gives
    // the whole string.
    return CString(m_text.substr(m_text.size() - n));
}

int CString::ReverseFind(char ch) const {
    int found = -1;
    // The scan runs forward because a trail byte can only be told from a single byte by knowing
    // where characters start; the last match seen wins.
    for (size_t i = 0; i < m_text.size(); ++i) {
        // A lead byte in the last position has no trail byte, so it is compared as a single byte.
        if (IsLeadByte(m_text[i]) && i + 1 < m_text.size()) {
            ++i;
            continue;
        }
        if (m_text[i] == ch)
            found = static_cast<int>(i);
    }
    return found;
}

int CString::Find(char ch) const {
    for (size_t i = 0; i < m_text.size(); ++i) {
        if (IsLeadByte(m_text[i]) && i + 1 < m_text.size()) {
            ++i;
            continue;
        }
        if (m_text[i] == ch)
            return static_cast<int>(i);
    }
    return -1;
}

CString& CString::MakeLower() {
    for (size_t i = 0; i < m_text.size(); ++i) {
        BYTE b = static_cast<BYTE>(m_text[i]);
        if (IsLeadByte(static_cast<char>(b)) && i + 1 < m_text.size()) {
            ++i;
        } else if (b >= 'A' && b <= 'Z') {
            m_text[i] = static_cast<char>(b - 'A' + 'a');
        } else if (b >= 0x80) {
            char one[2] = {m_text[i], 0};
            CharLowerBuffA(one, 1);
            m_text[i] = one[0];
        }
    }
    return *this;
}

CString& CString::TrimLeft() {
    size_t i = 0;
    while (i < m_text.size() && IsCSpace(m_text[i]))
        ++i;
    m_text.erase(0, i);
    return *this;
}

CString& CString::TrimRight() {
    while (!m_text.empty() && IsCSpace(m_text.back()))
        m_text.pop_back();
    return *this;
}

CString& CString::TrimLeft(char ch) {
    size_t i = 0;
    while (i < m_text.size() && m_text[i] == ch)
        ++i;
    m_text.erase(0, i);
    return *this;
}

CString& CString::TrimRight(char ch) {
    while (!m_text.empty() && m_text.back() == ch)
        m_text.pop_back();
    return *this;
}

void CString::Format(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    // This call only measures the length; a va_list is used up by a call, so it measures with a
    // copy and keeps the original for the real write.
    int length = vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (length < 0) {
        m_text.clear();
    } else {
        // One extra byte takes the terminator that vsnprintf writes; the resize afterwards cuts it
        // off again.
        std::string text(static_cast<size_t>(length) + 1, '\0');
        vsnprintf(&text[0], text.size(), format, args);
        text.resize(static_cast<size_t>(length));
        m_text.swap(text);
    }
    va_end(args);
}

bool CString::LoadString(UINT id) {
    m_text.clear();
    // LoadStringA cuts the text to fit the buffer, so a result that fills size - 1 bytes may be
    // cut short; the buffer doubles from 256 up to 65536 until the text fits with room to spare.
    for (size_t size = 256; size <= 65536; size *= 2) {
        std::string text(size, '\0');
        int got = ::LoadStringA(AfxGetResourceHandle(), id, &text[0], static_cast<int>(size));
        if (got <= 0)
            return false;
        if (static_cast<size_t>(got) < size - 1) {
            text.resize(static_cast<size_t>(got));
            m_text.swap(text);
            return true;
        }
    }
    // Text that still fills 65536 bytes counts as not loaded, and the string stays empty from the
    // clear above.
    return false;
}

// A negative index is ignored; index 3 on an empty list makes 4 entries, the first three of them
// empty.
void CStringArray::SetAtGrow(int index, const CString& value) {
    if (index < 0)
        return;
    if (static_cast<size_t>(index) >= m_items.size())
        m_items.resize(static_cast<size_t>(index) + 1);
    m_items[static_cast<size_t>(index)] = value;
}
