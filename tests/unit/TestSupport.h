// Small helpers shared by the unit tests.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/String.h"

// Double-byte cases are registered for the run in code page 932 only (tests/CMakeLists.txt; Wine
// takes the code page from LC_ALL). Run anywhere else they would fail for the wrong reason, so
// they say so first.
#define ASSERT_DOUBLE_BYTE_CODE_PAGE()                                                                                 \
    ASSERT_EQ(932u, GetACP()) << "double-byte cases run in code page 932 (LC_ALL=ja_JP.UTF-8)"

namespace qvtest {

inline std::vector<std::string> Items(const CStringArray& list) {
    std::vector<std::string> items;
    for (int i = 0; i < list.GetSize(); ++i)
        items.push_back(list[i].str());
    return items;
}

inline CStringArray ListOf(const std::vector<std::string>& items) {
    CStringArray list;
    for (const std::string& item : items)
        list.Add(item);
    return list;
}

} // namespace qvtest
