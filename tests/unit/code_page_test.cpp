// The code-page run of the tests really runs in the code page it asks for.
#include <cstdlib>

#include "TestSupport.h"

TEST(CodePage, IsTheOneThisRunAsksFor) {
    const char* expected = std::getenv("QV_EXPECT_ACP");
    if (!expected || !*expected)
        GTEST_SKIP() << "no code page asked for";
    EXPECT_EQ(static_cast<UINT>(std::atoi(expected)), GetACP());
}
