/*
 * Checks the shared helpers for path text, system directories, registry values and the platform
 * family. The text helpers run on plain tables, while the others run on MachineTest, which gives
 * them a drive, a registry and a machine.ini under one root folder. A group of stub functions
 * takes the place of the platform's directory calls through setDirectoryCalls, and the fixture for
 * those tests takes them out again afterwards.
 */
#include "common/SharedHelpers.h"
#include "tests/support/TestMachine.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QFileInfo>

using kvtest::MachineTest;

namespace {

using kvtest::q;

// The text ends before its first NUL, whatever follows. A NUL in front therefore leaves nothing,
// and a null QString counts as empty because QString compares the two as equal.
TEST(SharedHelpers, CutAtNul) {
    struct Case {
        QString text;
        const char* cut;
    } cases[] = {
        {QString(), ""},
        {q("C:\\WINDOWS"), "C:\\WINDOWS"},
        {q("C:\\WINDOWS") + QChar(0) + q("garbage"), "C:\\WINDOWS"},
        {QString(QChar(0)) + q("x"), ""},
        {q("ab") + QChar(0) + QChar(0), "ab"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(common::CutAtNul(c.text), q(c.cut)) << c.cut;
}

TEST(SharedHelpers, AddBackslash) {
    // Trailing blanks go before the backslash is added, so "C:\KV" with blanks becomes "C:\KV\".
    // Blanks that follow a backslash stay, and the text is then left unchanged. Empty text becomes
    // a single backslash.
    struct Case {
        const char* path;
        const char* result;
    } cases[] = {
        {"", "\\"},
        {"C:\\KV", "C:\\KV\\"},
        {"C:\\KV\\", "C:\\KV\\"},
        {"C:\\KV   ", "C:\\KV\\"},
        {"C:\\KV\\   ", "C:\\KV\\   "},
        {"   ", "\\"},
        {"C:", "C:\\"},
    };
    for (const Case& c : cases) {
        QString path = q(c.path);
        common::AddBackslash(path);
        EXPECT_EQ(path, q(c.result)) << '"' << c.path << '"';
    }
}

TEST_F(MachineTest, DirectoryPathsEndInABackslashAndExist) {
    EXPECT_EQ(common::WindowsDirPath(), q("C:\\WINDOWS\\"));
    EXPECT_EQ(common::SystemDirPath(), q("C:\\WINDOWS\\SYSTEM\\"));
    EXPECT_TRUE(QFileInfo(machine.root() + q("/drive_c/WINDOWS/SYSTEM")).isDir());
}

// Platform calls as they answer when they fail, or fill the buffer oddly.
unsigned failing(QString*, unsigned) {
    // Zero is the failure answer, and the buffer stays unwritten.
    return 0;
}
unsigned tooLong(QString*, unsigned size) {
    return size + 45; // the size a longer path would need; the buffer is left as it was
}
unsigned filledUpToTheBuffer(QString* buffer, unsigned size) {
    *buffer = QString(int(size), QLatin1Char('x'));
    // An answer equal to the buffer size has to be refused like a larger one, although the buffer
    // does hold text.
    return size; // no room for the NUL: not a path
}
unsigned withNul(QString* buffer, unsigned) {
    *buffer = q("D:\\WIN") + QChar(0) + q("DOWS");
    // The answered length reaches past the NUL at index 6, so the path has to be cut at the NUL
    // and not taken by its length.
    return 10;
}
unsigned rootWithBackslash(QString* buffer, unsigned) {
    *buffer = q("D:\\");
    return 3;
}

class DirectoryCallsTest : public MachineTest {
protected:
    // The replaced calls are global and would outlive the test. Null for both brings the
    // platform's own calls back.
    void TearDown() override { common::setDirectoryCalls(nullptr, nullptr); }
};

TEST_F(DirectoryCallsTest, AFailedPlatformCallGivesAnEmptyPath) {
    const struct {
        const char* name;
        common::DirectoryCall call;
        const char* path;
    } cases[] = {
        {"returns 0", &failing, ""},
        {"needs a larger buffer", &tooLong, ""},
        {"fills the whole buffer", &filledUpToTheBuffer, ""},
        {"text after a NUL", &withNul, "D:\\WIN\\"},
        {"a root keeps its one backslash", &rootWithBackslash, "D:\\"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each call on its own: the other keeps the platform's answer.
        common::setDirectoryCalls(c.call, nullptr);
        EXPECT_EQ(common::WindowsDirPath(), q(c.path));
        EXPECT_EQ(common::SystemDirPath(), q("C:\\WINDOWS\\SYSTEM\\"));
        // The same stub now goes to the second call, and the null puts the first one back, so each
        // path is seen failing while the other still works.
        common::setDirectoryCalls(nullptr, c.call);
        EXPECT_EQ(common::SystemDirPath(), q(c.path));
        EXPECT_EQ(common::WindowsDirPath(), q("C:\\WINDOWS\\"));
    }
}

TEST_F(MachineTest, QueryTextValueReadsTextValuesOnly) {
    win::HKEY key = 0;
    ASSERT_EQ(win::RegCreateKeyA(win::HKEY_CURRENT_USER, q("Software\\Ortolan\\Kestrova"), &key),
              0);
    const QByteArray text("C:\\Program Files\\Kestrova\\data.qdb");
    // The stored size counts the closing NUL, which must not show up in the text read back.
    ASSERT_EQ(win::RegSetValueExA(key, q("DataFile"), win::REG_SZ, text + '\0',
                                  static_cast<unsigned long>(text.size() + 1)),
              0);
    ASSERT_EQ(win::RegSetValueExA(key, q("Empty"), win::REG_SZ, QByteArray(1, '\0'), 1), 0);
    ASSERT_EQ(win::RegSetValueExA(key, q("Count"), win::REG_DWORD, QByteArray("\x05\0\0\0", 4), 4),
              0);

    QString value = q("unchanged");
    // The name was stored as "DataFile", so this also checks that value names are found whatever
    // their case.
    EXPECT_TRUE(common::QueryTextValue(key, q("datafile"), value));
    EXPECT_EQ(value, QString::fromUtf8(text));
    // The variable still holds the path from before, so an empty value has to overwrite it and
    // still count as found.
    EXPECT_TRUE(common::QueryTextValue(key, q("Empty"), value));
    EXPECT_EQ(value, QString());
    for (const char* name : {"Count", "Missing"}) {
        // A value of another type and a missing one both give false and leave the variable alone.
        // It is set again each time so that one case cannot hide the other.
        value = q("unchanged");
        EXPECT_FALSE(common::QueryTextValue(key, q(name), value)) << name;
        EXPECT_EQ(value, q("unchanged")) << name;
    }
    win::RegCloseKey(key);
}

TEST_F(MachineTest, DeleteKeyTakesTheSubkeysWithIt) {
    win::HKEY key = 0;
    ASSERT_EQ(win::RegCreateKeyA(win::HKEY_CURRENT_USER,
                                 q("Software\\Ortolan\\Kestrova\\Sessions\\2024"), &key),
              0);
    win::RegCloseKey(key);
    EXPECT_TRUE(common::DeleteKey(win::HKEY_CURRENT_USER, q("Software\\Ortolan\\Kestrova")));
    EXPECT_EQ(win::RegOpenKeyA(win::HKEY_CURRENT_USER, q("Software\\Ortolan\\Kestrova"), &key),
              win::ERROR_FILE_NOT_FOUND);
    // The key is gone by now, so a second delete has nothing to remove and reports false.
    EXPECT_FALSE(common::DeleteKey(win::HKEY_CURRENT_USER, q("Software\\Ortolan\\Kestrova")));
}

TEST_F(MachineTest, PlatformFamilyComesFromTheMachine) {
    struct Case {
        const char* ini;
        bool nt;
    } cases[] = {
        {nullptr, false},
        {"[Platform]\nFamily=95\n", false},
        {"[Platform]\nFamily=NT\nNewShell=0\n", true},
    };
    for (const Case& c : cases) {
        QFile ini(machine.root() + q("/machine.ini"));
        // The file of the case before must go first, or the case without a machine.ini would read
        // it. All cases run in one process, so the family has to follow the file and not an
        // earlier answer.
        ini.remove();
        if (c.ini) {
            ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
            ini.write(c.ini);
            ini.close();
        }
        EXPECT_EQ(common::IsWinNT(), c.nt) << (c.ini ? c.ini : "(none)");
        EXPECT_EQ(common::IsWin95(), !c.nt) << (c.ini ? c.ini : "(none)");
    }
}

} // namespace
