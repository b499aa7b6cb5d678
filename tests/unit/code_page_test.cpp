// The code-page run of the tests really runs in the code page it asks for.
#include <cstdlib>

#include "TestSupport.h"

// Registered for the code-page run only, which names the code page it asks for.
TEST(CodePage, IsTheOneThisRunAsksFor) {
    const char* expected = std::getenv("QV_EXPECT_ACP");
    ASSERT_TRUE(expected && *expected) << "no code page asked for";
    EXPECT_EQ(static_cast<UINT>(std::atoi(expected)), GetACP());
}
