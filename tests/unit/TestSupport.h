// Small helpers shared by the unit tests.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/String.h"

// Double-byte cases need the process to run in code page 932 (Wine takes it from LC_ALL);
// elsewhere they are skipped, and the code-page run of the tests checks that it got 932.
#define REQUIRE_DOUBLE_BYTE_CODE_PAGE()                                                                  \
    do {                                                                                                 \
        if (GetACP() != 932)                                                                             \
            GTEST_SKIP() << "needs code page 932 (LC_ALL=ja_JP.UTF-8)";                                  \
    } while (0)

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
