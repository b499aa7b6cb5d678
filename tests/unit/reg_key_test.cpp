// CSARegKey against Wine's real registry: value bounds, the unnamed value, enumeration, the two
// registry views and the closing of keys.
#include "TestSupport.h"

#include <memory>
#include <string>
#include <vector>

#include "discovery/RegKey.h"
#include "tests/support/Registry.h"

using namespace qvtest;

namespace {

// Each test works below a key of its own, removed again at the end.
class RegKey : public ::testing::Test {
protected:
    // Builds the key path from the test's name and the process id, so tests running at the same
    // time in other processes each get a key of their own. An ASSERT failing here stops the test
    // before its body runs.
    void SetUp() override {
        m_path = std::string("Software\\QuorvaneTest\\") +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name() + "-" +
                 std::to_string(::GetCurrentProcessId());
        // Removes whatever an earlier run left behind when it ended before its TearDown, so each
        // test starts from an empty key.
        DeleteTree(HKEY_CURRENT_USER, 0, m_path);
        ASSERT_EQ(ERROR_SUCCESS, CreateKey(HKEY_CURRENT_USER, 0, m_path));
    }
    // Besides the key under HKCU, removes the same path in both HKLM views, where
    // EachViewReachesOnlyItsOwnKeys writes its keys.
    void TearDown() override {
        DeleteTree(HKEY_CURRENT_USER, 0, m_path);
        for (REGSAM view : {KEY_WOW64_32KEY, KEY_WOW64_64KEY})
            DeleteTree(HKEY_LOCAL_MACHINE, view, m_path);
        // Fails, as it should, while another test still has keys there.
        ::RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\QuorvaneTest");
    }

    // Writes a string value under the test's key in HKCU with no view flag; the type is REG_SZ
    // unless given.
    LONG Write(const char* name, const std::string& text, DWORD type = REG_SZ) {
        return WriteString(HKEY_CURRENT_USER, 0, m_path, name, text, type);
    }
    // The size passed is exactly bytes.size(), so the stored data ends in a zero only when the
    // bytes carry one, which the "string stored without its zero" case relies on.
    LONG WriteBytes(const char* name, DWORD type, const std::string& bytes) {
        return WriteValue(HKEY_CURRENT_USER, 0, m_path, name, type, bytes.data(), static_cast<DWORD>(bytes.size()));
    }

    std::string m_path;
};

TEST_F(RegKey, NewObjectHasNoKeyOpen) {
    CSARegKey key;
    EXPECT_EQ(nullptr, key.m_hKey);
    EXPECT_TRUE(key.m_keyPath.IsEmpty());
    EXPECT_EQ(1, key.m_flag);
}

// m_flag is set to 7 beforehand so the test can see that a failed open puts it back to 1, while
// still recording the path asked for in m_keyPath.
TEST_F(RegKey, OpenOfMissingPathLeavesNoKeyOpen) {
    CSARegKey key;
    key.m_viewAccess = KEY_WOW64_32KEY;
    key.m_flag = 7;
    std::string missing = m_path + "\\Missing";
    EXPECT_NE(ERROR_SUCCESS, key.OpenKey(HKEY_CURRENT_USER, missing.c_str()));
    EXPECT_EQ(nullptr, key.m_hKey);
    EXPECT_EQ(missing, key.m_keyPath.str());
    EXPECT_EQ(1, key.m_flag);
    // CloseKey with no key open must leave m_hKey null and not fail.
    key.CloseKey();
    EXPECT_EQ(nullptr, key.m_hKey);
}

// Opening another key, or the same one again, first closes the key the object holds.
TEST_F(RegKey, OpeningAgainClosesTheKeyHeld) {
    ASSERT_EQ(ERROR_SUCCESS, CreateKey(HKEY_CURRENT_USER, 0, m_path + "\\Other"));
    CSARegKey key;
    // Taken before any open, so that if either earlier key were still open when the last call
    // returns, the next free handle would differ.
    const HKEY free = NextKeyHandle();
    ASSERT_EQ(ERROR_SUCCESS, key.OpenKey(HKEY_CURRENT_USER, m_path.c_str()));
    ASSERT_EQ(ERROR_SUCCESS, key.OpenKey(HKEY_CURRENT_USER, (m_path + "\\Other").c_str()));
    // The failed open must still close the key held from the previous call, not only leave m_hKey
    // null.
    EXPECT_NE(ERROR_SUCCESS, key.OpenKey(HKEY_CURRENT_USER, (m_path + "\\Missing").c_str()));
    EXPECT_EQ(nullptr, key.m_hKey);
    EXPECT_EQ(free, NextKeyHandle()) << "an earlier key was left open";
}

// The read bound sits between 199 and 200 characters. Both read calls are checked for each length,
// on a fresh object each time.
TEST_F(RegKey, ValueOfUpTo199CharactersIsReadWholeAndLongerOnesNotAtAll) {
    struct Case {
        size_t length;
        bool fits;
    };
    for (Case c : std::vector<Case>{{0, true}, {1, true}, {198, true}, {199, true}, {200, false}, {260, false}}) {
        SCOPED_TRACE(c.length);
        std::string text(c.length, 'v');
        // Every tenth character becomes the tens digit of its index, e.g. index 30 gives '3' and
        // index 120 gives '2', so a read that is cut or shifted fails the comparison.
        for (size_t i = 0; i < text.size(); i += 10)
            text[i] = static_cast<char>('0' + i / 10 % 10);
        ASSERT_EQ(ERROR_SUCCESS, Write("Folder", text));

        CSARegKey key;
        key.m_viewAccess = KEY_WOW64_32KEY;
        ASSERT_EQ(ERROR_SUCCESS, key.OpenKey(HKEY_CURRENT_USER, m_path.c_str()));
        // A value that does not fit reads as an empty string rather than as a cut-off text.
        EXPECT_EQ(c.fits ? text : std::string(), key.ReadStringValue("Folder").str());

        // Starting from "before" shows that the query always overwrites the output, with the text
        // on success or with the fallback on failure.
        CString value = "before";
        LONG status = key.QueryStringValue("Folder", value, "fallback");
        EXPECT_EQ(c.fits, status == ERROR_SUCCESS);
        EXPECT_EQ(c.fits ? text : std::string("fallback"), value.str());
        EXPECT_NE(nullptr, key.m_hKey); // reading leaves the key open
    }
}

// ReadStringValue gives "" both for a missing value and an empty one. Only QueryStringValue tells
// them apart, by its status and by whether the fallback is used.
TEST_F(RegKey, MissingAndEmptyValuesReadAlikeButQueryApart) {
    ASSERT_EQ(ERROR_SUCCESS, Write("Empty", ""));
    CSARegKey key;
    key.m_viewAccess = KEY_WOW64_64KEY;
    ASSERT_EQ(ERROR_SUCCESS, key.OpenKey(HKEY_CURRENT_USER, m_path.c_str()));

    EXPECT_EQ("", key.ReadStringValue("Missing").str());
    EXPECT_EQ("", key.ReadStringValue("Empty").str());

    CString value = "before";
    EXPECT_NE(ERROR_SUCCESS, key.QueryStringValue("Missing", value, "fallback"));
    EXPECT_EQ("fallback", value.str());
    value = "before";
    EXPECT_EQ(ERROR_SUCCESS, key.QueryStringValue("Empty", value, "fallback"));
    EXPECT_EQ("", value.str());
}

TEST_F(RegKey, EmptyValueNameReadsTheUnnamedValue) {
    // A value written with an empty name is the key's unnamed value.
    ASSERT_EQ(ERROR_SUCCESS, Write("", "C:\\Unnamed"));
    ASSERT_EQ(ERROR_SUCCESS, Write("Named", "C:\\Named"));
    CSARegKey key;
    key.m_viewAccess = KEY_WOW64_32KEY;
    ASSERT_EQ(ERROR_SUCCESS, key.OpenKey(HKEY_CURRENT_USER, m_path.c_str()));
    EXPECT_EQ("C:\\Unnamed", key.ReadStringValue("").str());
    EXPECT_EQ("C:\\Named", key.ReadStringValue("Named").str());
}

// Data of any type are taken as text up to the first zero byte, or up to the size the read
// returned when there is none. A long value read first leaves its bytes in the stack buffer, so
// a text that ran on past the returned size would show them.
TEST_F(RegKey, ValuesOfOtherTypesReadAsTextWithinTheirSize) {
    const std::string dword00CBA("ABC\0", 4);
    struct Case {
        const char* label;
        DWORD type;
        std::string bytes;
        std::string text;
    };
    const std::vector<Case> cases = {
        {.label = "multi-string gives its first string",
         .type = REG_MULTI_SZ,
         .bytes = std::string("C:\\First\0C:\\Second\0\0", 21),
         .text = "C:\\First"},
        {.label = "expandable string stays unexpanded",
         .type = REG_EXPAND_SZ,
         .bytes = std::string("%ProgramFiles%\\Plug-ins\0", 24),
         .text = "%ProgramFiles%\\Plug-ins"},
        {.label = "DWORD up to its zero byte", .type = REG_DWORD, .bytes = dword00CBA, .text = "ABC"},
        {.label = "DWORD without a zero byte", .type = REG_DWORD, .bytes = "ABCD", .text = "ABCD"},
        {.label = "binary without a zero byte", .type = REG_BINARY, .bytes = "0123456789", .text = "0123456789"},
        {.label = "binary filling the whole buffer",
         .type = REG_BINARY,
         .bytes = std::string(200, 'b'),
         .text = std::string(200, 'b')},
        {.label = "binary with a zero inside", .type = REG_BINARY, .bytes = std::string("ab\0cd", 5), .text = "ab"},
        {.label = "string stored without its zero", .type = REG_SZ, .bytes = "C:\\NoZero", .text = "C:\\NoZero"},
    };
    // Written once and read first in every case, so the bytes of a 199-character value lie in the
    // buffer just before "Data" is read. For "ABCD", a read running past its 4 bytes would give
    // "ABCDZZZ…" instead of "ABCD".
    ASSERT_EQ(ERROR_SUCCESS, Write("Long", std::string(199, 'Z')));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ASSERT_EQ(ERROR_SUCCESS, WriteBytes("Data", c.type, c.bytes));
        CSARegKey key;
        key.m_viewAccess = KEY_WOW64_32KEY;
        ASSERT_EQ(ERROR_SUCCESS, key.OpenKey(HKEY_CURRENT_USER, m_path.c_str()));
        ASSERT_EQ(std::string(199, 'Z'), key.ReadStringValue("Long").str());
        EXPECT_EQ(c.text, key.ReadStringValue("Data").str());
    }
}

// The direct subkeys of Hosts are listed, not the PluginPath keys below them. On success or
// failure, the key opened for the enumeration is closed again before the call returns.
TEST_F(RegKey, EnumerationListsTheDirectSubkeysAndClosesTheKey) {
    for (const char* name : {"11.0", "12.0", "CS6"})
        ASSERT_EQ(ERROR_SUCCESS, CreateKey(HKEY_CURRENT_USER, 0, m_path + "\\Hosts\\" + name + "\\PluginPath"));
    ASSERT_EQ(ERROR_SUCCESS, CreateKey(HKEY_CURRENT_USER, 0, m_path + "\\Empty"));

    struct Case {
        const char* subkey;
        bool opens;
        std::vector<std::string> names;
    };
    const std::vector<Case> cases = {
        {"\\Hosts", true, {"11.0", "12.0", "CS6"}},
        {"\\Empty", true, {}},
        {"\\Missing", false, {"kept", "as it was"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.subkey);
        CSARegKey key;
        key.m_viewAccess = KEY_WOW64_32KEY;
        // Pre-filled so the test can see that a successful call replaces the list and a failed one
        // leaves it unchanged.
        CStringArray names = ListOf({"kept", "as it was"});
        HKEY free = NextKeyHandle();
        LONG status = key.EnumSubkeyNames(HKEY_CURRENT_USER, (m_path + c.subkey).c_str(), names);
        EXPECT_EQ(c.opens, status == ERROR_SUCCESS);
        EXPECT_EQ(c.names, Items(names));
        EXPECT_EQ(nullptr, key.m_hKey);
        EXPECT_EQ(free, NextKeyHandle()) << "a key was left open";
    }
}

// HKLM\Software is split between the views, so a key written in one view only must be out of
// reach of an object that reads the other.
TEST_F(RegKey, EachViewReachesOnlyItsOwnKeys) {
    // The same path is written in each view with a different unnamed value, so reading Both shows
    // which view the object reached.
    ASSERT_EQ(ERROR_SUCCESS, WriteString(HKEY_LOCAL_MACHINE, KEY_WOW64_32KEY, m_path + "\\Only32", "", "x"));
    ASSERT_EQ(ERROR_SUCCESS, WriteString(HKEY_LOCAL_MACHINE, KEY_WOW64_64KEY, m_path + "\\Only64", "", "x"));
    ASSERT_EQ(ERROR_SUCCESS, WriteString(HKEY_LOCAL_MACHINE, KEY_WOW64_32KEY, m_path + "\\Both", "", "C:\\View32"));
    ASSERT_EQ(ERROR_SUCCESS, WriteString(HKEY_LOCAL_MACHINE, KEY_WOW64_64KEY, m_path + "\\Both", "", "C:\\View64"));

    struct Case {
        REGSAM view;
        const char* reachable;
        const char* unreachable;
        const char* both;
    };
    const Case cases[] = {
        {.view = KEY_WOW64_32KEY, .reachable = "\\Only32", .unreachable = "\\Only64", .both = "C:\\View32"},
        {.view = KEY_WOW64_64KEY, .reachable = "\\Only64", .unreachable = "\\Only32", .both = "C:\\View64"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.view);
        CSARegKey key;
        key.m_viewAccess = c.view;
        EXPECT_EQ(ERROR_SUCCESS, key.OpenKey(HKEY_LOCAL_MACHINE, (m_path + c.reachable).c_str()));
        // Closed between opens so that m_hKey can be checked as null after the failed open that
        // follows.
        key.CloseKey();
        // The key written only in the other view must not be found through this object's view.
        EXPECT_NE(ERROR_SUCCESS, key.OpenKey(HKEY_LOCAL_MACHINE, (m_path + c.unreachable).c_str()));
        EXPECT_EQ(nullptr, key.m_hKey);
        ASSERT_EQ(ERROR_SUCCESS, key.OpenKey(HKEY_LOCAL_MACHINE, (m_path + "\\Both").c_str()));
        EXPECT_EQ(c.both, key.ReadStringValue("").str());
        key.CloseKey();
    }
}

TEST_F(RegKey, CloseKeyAndDestructorReleaseTheHandle) {
    // Only an output slot for RegQueryInfoKeyA; the checks look at the returned status alone.
    DWORD subkeys = 0;
    {
        CSARegKey key;
        key.m_viewAccess = KEY_WOW64_32KEY;
        ASSERT_EQ(ERROR_SUCCESS, key.OpenKey(HKEY_CURRENT_USER, m_path.c_str()));
        HKEY handle = key.m_hKey;
        ASSERT_EQ(ERROR_SUCCESS, ::RegQueryInfoKeyA(handle, nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr,
                                                    nullptr, nullptr, nullptr, nullptr, nullptr));
        key.CloseKey();
        EXPECT_EQ(nullptr, key.m_hKey);
        // A closed handle no longer answers queries, which shows the key itself was closed and not
        // just the field cleared.
        EXPECT_NE(ERROR_SUCCESS, ::RegQueryInfoKeyA(handle, nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr,
                                                    nullptr, nullptr, nullptr, nullptr, nullptr));
        key.CloseKey(); // a second close does nothing
        EXPECT_EQ(nullptr, key.m_hKey);
    }
    auto key = std::make_unique<CSARegKey>();
    key->m_viewAccess = KEY_WOW64_64KEY;
    ASSERT_EQ(ERROR_SUCCESS, key->OpenKey(HKEY_CURRENT_USER, m_path.c_str()));
    HKEY handle = key->m_hKey;
    ASSERT_EQ(ERROR_SUCCESS, ::RegQueryInfoKeyA(handle, nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, nullptr,
                                                nullptr, nullptr, nullptr, nullptr));
    // Destroying the object closes the key it still holds, with no CloseKey call.
    key.reset();
    EXPECT_NE(ERROR_SUCCESS, ::RegQueryInfoKeyA(handle, nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, nullptr,
                                                nullptr, nullptr, nullptr, nullptr));
}

// The 200-byte bound counts bytes: 99 double-byte characters and one more byte fit, 100 do not.
TEST_F(RegKey, DoubleByteValuesAreBoundedInBytes) {
    ASSERT_DOUBLE_BYTE_CODE_PAGE();
    std::string fits;
    // 99 two-byte characters and one single byte make 199 bytes, the same length as the longest
    // single-byte value that fits.
    for (int i = 0; i < 99; ++i)
        fits += "\x95\x5C";
    fits += "x";
    std::string tooLong;
    // 100 two-byte characters make 200 bytes, one past the bound, so this value reads as an empty
    // string.
    for (int i = 0; i < 100; ++i)
        tooLong += "\x83\x76";
    ASSERT_EQ(ERROR_SUCCESS, Write("Fits", fits));
    ASSERT_EQ(ERROR_SUCCESS, Write("TooLong", tooLong));
    CSARegKey key;
    key.m_viewAccess = KEY_WOW64_32KEY;
    ASSERT_EQ(ERROR_SUCCESS, key.OpenKey(HKEY_CURRENT_USER, m_path.c_str()));
    EXPECT_EQ(fits, key.ReadStringValue("Fits").str());
    EXPECT_EQ("", key.ReadStringValue("TooLong").str());
}

} // namespace
