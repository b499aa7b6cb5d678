// Owners for what the shell hands out through its allocator: the allocator itself and an item
// list that it allocated.
#pragma once

#include <windows.h>

#include <shlobj.h>

class ShellMalloc {
public:
    ShellMalloc() {
        if (FAILED(::SHGetMalloc(&m_malloc)))
            m_malloc = nullptr;
    }
    ~ShellMalloc() {
        if (m_malloc)
            m_malloc->Release();
    }
    ShellMalloc(const ShellMalloc&) = delete;
    ShellMalloc& operator=(const ShellMalloc&) = delete;

    IMalloc* get() const { return m_malloc; }
    explicit operator bool() const { return m_malloc != nullptr; }

private:
    IMalloc* m_malloc = nullptr;
};

class ShellItemList {
public:
    ShellItemList(IMalloc* malloc, LPITEMIDLIST items) : m_malloc(malloc), m_items(items) {}
    ~ShellItemList() {
        if (m_items)
            m_malloc->Free(m_items);
    }
    ShellItemList(const ShellItemList&) = delete;
    ShellItemList& operator=(const ShellItemList&) = delete;

private:
    IMalloc* m_malloc;
    LPITEMIDLIST m_items;
};
