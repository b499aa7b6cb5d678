// A comctl32.dll planted beside the program is never loaded: the common controls come from the
// system folder only.
#include <gtest/gtest.h>

#include "tests/e2e/Driver.h"
#include "tests/support/FileTree.h"

namespace {

using namespace e2e;

const char kMarker[] = "planted-dll-loaded.txt";

std::string Fixture(const char* name) { return TestProgramFolder() + "\\planted\\" + name; }

// Wine prefers its own comctl32 to a copy found on the search path, where Windows takes the first
// one found. This gives one program name the Windows order for as long as the object lives,
// through Wine's per-program settings in the test prefix.
class NativeFirstFor {
public:
    explicit NativeFirstFor(const std::string& exeName) : m_key("Software\\Wine\\AppDefaults\\" + exeName) {
        HKEY key;
        if (RegCreateKeyExA(HKEY_CURRENT_USER, (m_key + "\\DllOverrides").c_str(), 0, nullptr, 0, KEY_SET_VALUE,
                            nullptr, &key, nullptr) != ERROR_SUCCESS)
            return;
        static const char kOrder[] = "native,builtin";
        m_set = RegSetValueExA(key, "comctl32", 0, REG_SZ, reinterpret_cast<const BYTE*>(kOrder), sizeof kOrder) ==
                ERROR_SUCCESS;
        RegCloseKey(key);
    }
    ~NativeFirstFor() { RegDeleteTreeA(HKEY_CURRENT_USER, m_key.c_str()); }
    NativeFirstFor(const NativeFirstFor&) = delete;
    NativeFirstFor& operator=(const NativeFirstFor&) = delete;
    bool Set() const { return m_set; }

private:
    std::string m_key;
    bool m_set = false;
};

// Program names of this test's own, so that the setting reaches no other program.
std::string OwnName(const char* stem) { return stem + std::to_string(GetCurrentProcessId()) + ".exe"; }

TEST(PlantedDll, IsNotLoadedFromBesideTheProgram) {
    ASSERT_TRUE(qvtest::Exists(Fixture("comctl32.dll"))) << Fixture("comctl32.dll");
    const std::string probeName = OwnName("qv-probe-"), programName = OwnName("qv-planted-");
    NativeFirstFor probeOrder(probeName), programOrder(programName);
    ASSERT_TRUE(probeOrder.Set() && programOrder.Set());

    // The check can see the fault: a program that loads the DLL by its bare name picks up the
    // planted copy, which leaves its marker.
    {
        Kit probeKit;
        ASSERT_TRUE(probeKit.Ready());
        ASSERT_TRUE(probeKit.Copy(Fixture("comctl32.dll"), "comctl32.dll"));
        ASSERT_TRUE(probeKit.Copy(Fixture("load_probe.exe"), probeName));
        Process probe("", "\"" + probeKit.Path(probeName) + "\"", probeKit.Folder());
        ASSERT_TRUE(probe.Started());
        ASSERT_TRUE(probe.WaitForExit());
        EXPECT_EQ(0u, probe.ExitCode());
        ASSERT_TRUE(probeKit.Exists(kMarker)) << "the planted DLL would go unnoticed";
    }

    for (const char* arguments : {"", " /x"}) {
        SCOPED_TRACE(std::string("arguments [") + arguments + "]");
        Kit kit(programName);
        ASSERT_TRUE(kit.Ready());
        ASSERT_TRUE(kit.Copy(Fixture("comctl32.dll"), "comctl32.dll"));
        Session run(kit, arguments);
        ASSERT_NE(nullptr, run.dialog);
        SysCommand(run.dialog, 16); // the About box, a second dialog with an icon control
        HWND about = WaitForDialog(run.process.Id(), "About Quorvane");
        ASSERT_NE(nullptr, about);
        PressEscape(about);
        ASSERT_TRUE(WaitUntilGone(about));
        CloseBox(run.dialog);
        ASSERT_TRUE(run.process.WaitForExit());
        EXPECT_FALSE(kit.Exists(kMarker));
    }
}

} // namespace
