// Narrow-string operations that must treat double-byte characters as units.
#include "TestSupport.h"
#include "framework/String.h"

namespace {

TEST(CStringSearch, SingleByteCodePage) {
    CString path("C:\\a\\b.exe");
    EXPECT_EQ(4, path.ReverseFind('\\'));
    EXPECT_EQ(2, path.Find('\\'));
    EXPECT_EQ(-1, CString("abc").ReverseFind('\\'));
    CString upper("AbC\xC0");
    EXPECT_EQ("abc\xE0", upper.MakeLower().str()); // 1252: A-grave becomes a-grave
}

TEST(CStringSearch, DoubleByteTrailBytesNeverMatch) {
    ASSERT_DOUBLE_BYTE_CODE_PAGE();
    // 0x95 0x5C is one character whose trail byte has the value of a backslash.
    CString path("C:\\\x95\x5C\\x\x95\x5C");
    EXPECT_EQ(5, path.ReverseFind('\\'));
    EXPECT_EQ(2, path.Find('\\'));
    // 0x83 0x41 has the trail byte 'A', which lower-casing must leave alone.
    CString text("\x83\x41"
                 "B");
    EXPECT_EQ("\x83\x41"
              "b",
              text.MakeLower().str());
}

TEST(CStringTrim, CSpaceClassAndQuotes) {
    CString text(" \t\n\v\f\r\"x\" \r");
    text.TrimLeft();
    text.TrimRight();
    EXPECT_EQ("\"x\"", text.str());
    text.TrimLeft('"');
    text.TrimRight('"');
    EXPECT_EQ("x", text.str());
}

TEST(CStringArrayGrow, SetAtGrowAppendsAndFills) {
    CStringArray list;
    list.SetAtGrow(list.GetSize(), "a");
    list.SetAtGrow(2, "c");
    ASSERT_EQ(3, list.GetSize());
    EXPECT_EQ("a", list[0].str());
    EXPECT_EQ("", list[1].str());
    EXPECT_EQ("c", list[2].str());
}

} // namespace
