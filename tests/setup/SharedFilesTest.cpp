/*
 * Checks the registry count kept for a file that several programs may share. The tests work on one
 * file and one value: some first store a count in a chosen form, then the code under test raises
 * it, and the number and type are read back.
 */
#include "setup/SharedFiles.h"
#include "setup/SetupRegistry.h"
#include "tests/setup/SetupFixture.h"

using kvtest::q;
using namespace kvsetup;

namespace {

class SharedFiles : public kvtest::SetupTest {
protected:
    void SetUp() override {
        SetupTest::SetUp();
        writeFile(c + q("/WINDOWS/SYSTEM/Shared.dll"), "x");
    }
    // Writes the value past the code under test, so that forms it would not produce itself can be
    // tried. It returns void because ASSERT_EQ may only be used in such a function.
    void store(unsigned long type, const QByteArray& data) {
        win::HKEY key = 0;
        ASSERT_EQ(win::RegCreateKeyA(win::HKEY_LOCAL_MACHINE, sharedKey, &key), 0);
        win::RegSetValueExA(key, name, type, data, (unsigned long)data.size());
        win::RegCloseKey(key);
    }
    // The stored count and its type; -1 when there is none.
    std::int32_t stored(unsigned long* type = nullptr) {
        win::HKEY key = 0;
        if (win::RegOpenKeyA(win::HKEY_LOCAL_MACHINE, sharedKey, &key) != 0)
            return -1;
        unsigned long t = 0;
        unsigned long size = 0;
        std::int32_t count = -1;
        // Without a buffer the query gives only type and size; the number is read separately
        // below.
        if (win::RegQueryValueExA(key, name, &t, nullptr, &size) == 0 && type)
            *type = t;
        QueryCountValue(key, name, count);
        win::RegCloseKey(key);
        return count;
    }
    const QString sharedKey = q("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\SharedDLLs");
    const QString name = q("C:\\WINDOWS\\SYSTEM\\Shared.dll");
};

TEST_F(SharedFiles, CountsGrowByOneForEachInstallation) {
    startLog();
    // The first flag says that the file is shared, the second that it was there before this
    // installation.
    BumpSharedCount(q("c:\\windows\\system\\shared.dll"), false, false);
    EXPECT_EQ(stored(), -1); // not shared: the registry is untouched
    BumpSharedCount(q("c:\\windows\\system\\shared.dll"), true, false);
    unsigned long type = 0;
    EXPECT_EQ(stored(&type), 1); // a new file, under its long name
    EXPECT_EQ(type, win::REG_DWORD);
    BumpSharedCount(name, true, true);
    EXPECT_EQ(stored(), 2);
    EXPECT_EQ(logText(), q("")); // never an install-log action
}

TEST_F(SharedFiles, AFileThatWasThereWithoutACountGetsTwo) {
    // The file was there without a count, so its earlier user counts as one and this installation
    // as another: 1 + 1 = 2.
    BumpSharedCount(name, true, true);
    EXPECT_EQ(stored(), 2);
}

TEST_F(SharedFiles, CountsStoredInOtherFormsAreReadAndRewrittenAsNumbers) {
    struct Case {
        unsigned long type;
        QByteArray data;
        std::int32_t after;
    };
    // Binary counts run from the low byte up: 09 01 00 00 is 0x109, and one more is 0x10A. The
    // two-byte value is ignored, so the file is treated as present without a count and gets 2.
    const Case cases[] = {
        {win::REG_SZ, QByteArray("3\0", 2), 4},
        {win::REG_SZ, QByteArray("12345\0", 6), 12346}, // longer than four bytes: kept
        {win::REG_BINARY, QByteArray("\x05\x00\x00\x00", 4), 6},
        {win::REG_BINARY, QByteArray("\x05\x00", 2), 2}, // not a count: as if none
        {win::REG_DWORD, QByteArray("\x09\x01\x00\x00", 4), 0x10A},
    };
    for (const Case& k : cases) {
        // Replaces both data and type, so nothing the previous row wrote carries over.
        store(k.type, k.data);
        IncrementSharedCount(name, true);
        unsigned long type = 0;
        EXPECT_EQ(stored(&type), k.after) << k.data.toHex().constData();
        EXPECT_EQ(type, win::REG_DWORD);
    }
}

} // namespace
