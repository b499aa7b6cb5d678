// Small helpers shared by the unit tests.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

// Double-byte cases need the process to run in code page 932 (Wine takes it from LC_ALL);
// elsewhere they are skipped, and the code-page run of the tests checks that it got 932.
#define REQUIRE_DOUBLE_BYTE_CODE_PAGE()                                                                  \
    do {                                                                                                 \
        if (GetACP() != 932)                                                                             \
            GTEST_SKIP() << "needs code page 932 (LC_ALL=ja_JP.UTF-8)";                                  \
    } while (0)
