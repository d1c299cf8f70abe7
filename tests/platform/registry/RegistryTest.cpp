/*
 * Runs the Win95 style registry calls against hive files in a test machine's root and checks both
 * the returned codes and the bytes on disk. The fixture opens one key in the user hive before each
 * test, and most tests write through it, then read the file or query the value back. Others change
 * the file behind the calls' back, since a read has to follow the file and not a remembered state.
 * The rest cover snapshots, damaged hives, failed writes and imports.
 */
#include "platform/machine/Machine.h"
#include "platform/registry/Registry.h"
#include "platform/registry/RegText.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/platform/registry/DamagedHives.h"
#include "tests/support/TestMachine.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>

using namespace win;
using kvtest::MachineTest;

namespace {

using kvtest::q;

const char* kestrova = "Software\\Ortolan\\Kestrova";

using kvtest::readAll;

// Rewrites the file in place, unlike a replace by rename. The data is flushed when f closes at the
// end of the function.
void writeAll(const QString& path, const QByteArray& data) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(data);
}

// Lays the number out low byte first, whatever the host's order: 10 becomes 0a 00 00 00.
QByteArray dword(quint32 n) {
    QByteArray b(4, '\0');
    for (int i = 0; i < 4; ++i)
        b[i] = char((n >> (8 * i)) & 0xff);
    return b;
}

// Collects Qt warnings while it lives and drops messages of other types. The handler is global to
// the process, so the previous one is put back at the end.
class Warnings {
public:
    Warnings() {
        s_seen.clear();
        m_old = qInstallMessageHandler(
            [](QtMsgType type, const QMessageLogContext&, const QString& text) {
                if (type == QtWarningMsg)
                    s_seen << text;
            });
    }
    ~Warnings() { qInstallMessageHandler(m_old); }
    const QStringList& seen() const { return s_seen; }

private:
    // Static because Qt takes a plain function pointer, and a lambda that captures this cannot
    // become one. The constructor clears it, so each object starts with an empty list.
    static inline QStringList s_seen;
    QtMessageHandler m_old;
};

class RegistryTest : public MachineTest {
protected:
    void SetUp() override { ASSERT_EQ(RegCreateKeyA(HKEY_CURRENT_USER, q(kestrova), &key), 0); }
    // Runs for tests that delete the key as well; the handle still has to be closed then.
    void TearDown() override { RegCloseKey(key); }

    QString userHive() const { return machine.root() + q("/user.reg"); }
    long setText(HKEY k, const char* name, const QByteArray& text) {
        QByteArray data = text + '\0';
        return RegSetValueExA(k, q(name), REG_SZ, data, static_cast<unsigned long>(data.size()));
    }
    // Returns the bytes with their closing NUL, so expected values are written with a length one
    // above the text, such as "Ann" with 4.
    QByteArray text(HKEY k, const char* name, long* rc = nullptr) {
        unsigned long type = 0, size = 0;
        long r = RegQueryValueExA(k, q(name), &type, nullptr, &size);
        // Filled with x and not with NULs, so a query that failed to write the closing NUL would
        // be noticed.
        QByteArray buffer(qsizetype(size), 'x');
        if (r == ERROR_SUCCESS)
            r = RegQueryValueExA(k, q(name), &type, &buffer, &size);
        if (rc)
            *rc = r;
        return r == ERROR_SUCCESS ? buffer.left(qsizetype(size)) : QByteArray();
    }
    QStringList asideFiles() const {
        // Sorted by name. The tests rely on a later copy sorting after an earlier one.
        return QDir(machine.root()).entryList({q("user.reg.damaged-*")}, QDir::Files, QDir::Name);
    }

    HKEY key = 0;
};

TEST_F(RegistryTest, ValuesOfEveryTypeRoundTripThroughTheHiveFile) {
    ASSERT_EQ(setText(key, "DataFile", "C:\\Program Files\\Kestrova\\data.qdb"), 0);
    ASSERT_EQ(RegSetValueExA(key, q("Count"), REG_DWORD, dword(10), 4), 0);
    // The array has four bytes but the size says 3, so the last one, ff, must not be stored.
    ASSERT_EQ(RegSetValueExA(key, q("Window"), REG_BINARY, QByteArray("\x01\x02\x00\xff", 4), 3),
              0);
    // The empty name is the key's default value, written as @ in the file.
    ASSERT_EQ(setText(key, "", "default"), 0);

    const QByteArray file = readAll(userHive());
    // Values appear in the order they were set, and backslashes inside quotes are doubled.
    EXPECT_TRUE(file.contains("[HKEY_CURRENT_USER\\Software\\Ortolan\\Kestrova]\n"
                              "\"DataFile\"=\"C:\\\\Program Files\\\\Kestrova\\\\data.qdb\"\n"
                              "\"Count\"=dword:0000000a\n"
                              "\"Window\"=hex:01,02,00\n"
                              "@=\"default\"\n"))
        << file.constData();

    // The lengths count the NUL that ends each literal: the path has 34 characters, so 35 bytes.
    struct Case {
        const char* name;
        unsigned long type;
        QByteArray bytes;
    } cases[] = {
        {"DataFile", REG_SZ, QByteArray("C:\\Program Files\\Kestrova\\data.qdb", 35)},
        {"Count", REG_DWORD, dword(10)},
        {"Window", REG_BINARY, QByteArray("\x01\x02\x00", 3)},
        {"", REG_SZ, QByteArray("default", 8)},
    };
    for (const Case& c : cases) {
        unsigned long type = 0, size = 0;
        ASSERT_EQ(RegQueryValueExA(key, q(c.name), &type, nullptr, &size), 0) << c.name;
        EXPECT_EQ(type, c.type) << c.name;
        EXPECT_EQ(size, static_cast<unsigned long>(c.bytes.size())) << c.name;
        // The four extra # bytes are a guard: they must still be there after the query, and the
        // returned size must shrink from size + 4 to the true size.
        QByteArray buffer(qsizetype(size) + 4, '#');
        unsigned long bufferSize = size + 4;
        ASSERT_EQ(RegQueryValueExA(key, q(c.name), &type, &buffer, &bufferSize), 0) << c.name;
        EXPECT_EQ(bufferSize, size) << c.name;
        EXPECT_EQ(buffer, c.bytes + QByteArray("####")) << c.name;
    }
}

TEST_F(RegistryTest, QueryFollowsTheBufferContract) {
    ASSERT_EQ(setText(key, "LastUser", "Ann"), 0);
    unsigned long type = 0, size = 3;
    QByteArray small("...");
    // "Ann" needs four bytes and three are offered. The call reports the needed size and leaves
    // the buffer untouched, so the caller can try again.
    EXPECT_EQ(RegQueryValueExA(key, q("LastUser"), &type, &small, &size), ERROR_MORE_DATA);
    EXPECT_EQ(size, 4u); // the text and its NUL
    EXPECT_EQ(small, QByteArray("..."));
    size = 4;
    EXPECT_EQ(RegQueryValueExA(key, q("LastUser"), &type, &small, &size), 0);
    // The array held three bytes before the call, so the query has to grow it to fit the fourth.
    EXPECT_EQ(small, QByteArray("Ann", 4));
    // With a buffer but no size the call cannot know how much it may write.
    EXPECT_EQ(RegQueryValueExA(key, q("LastUser"), &type, &small, nullptr),
              ERROR_INVALID_PARAMETER);
    EXPECT_EQ(RegQueryValueExA(key, q("Nobody"), &type, nullptr, &size), ERROR_FILE_NOT_FOUND);

    // A text value is text: it ends at its first NUL whatever size the caller gives.
    ASSERT_EQ(RegSetValueExA(key, q("Padded"), REG_SZ, QByteArray("ab\0cd\0", 6), 6), 0);
    // Six bytes were given, but storage stops at the first NUL, which leaves a, b and that NUL.
    EXPECT_EQ(text(key, "Padded"), QByteArray("ab", 3));
    EXPECT_EQ(RegSetValueExA(key, q("Short"), REG_DWORD, dword(1), 2), ERROR_INVALID_PARAMETER);
    // The size claims three bytes and the array has two; the call refuses instead of reading past
    // the end.
    EXPECT_EQ(RegSetValueExA(key, q("Beyond"), REG_BINARY, QByteArray("ab"), 3),
              ERROR_INVALID_PARAMETER);
    // A line break in a name is refused, while one in the data of a text value can be stored as
    // hex.
    EXPECT_EQ(setText(key, "Two\nlines", "x"), ERROR_INVALID_PARAMETER);
}

TEST_F(RegistryTest, KeysAndValuesMatchWithoutCaseAndKeepTheirSpelling) {
    ASSERT_EQ(setText(key, "LastUser", "Ann"), 0);
    HKEY other = 0;
    ASSERT_EQ(RegOpenKeyA(HKEY_CURRENT_USER, q("SOFTWARE\\ortolan\\kestrova\\"), &other), 0);
    // Each open gives a handle of its own, even for the same key, and each has to be closed.
    EXPECT_NE(other, key);
    EXPECT_EQ(text(other, "LASTUSER"), QByteArray("Ann", 4));
    ASSERT_EQ(setText(other, "lastuser", "Bob"), 0);
    // Handles share the stored key, so a change through one is seen through the other.
    EXPECT_EQ(text(key, "LastUser"), QByteArray("Bob", 4));
    EXPECT_TRUE(readAll(userHive()).contains("\"LastUser\"=\"Bob\""));
    EXPECT_TRUE(readAll(userHive()).contains("[HKEY_CURRENT_USER\\Software\\Ortolan\\Kestrova]"));
    EXPECT_EQ(RegCloseKey(other), 0);
    // A closed handle is no longer known, so closing it twice is reported.
    EXPECT_EQ(RegCloseKey(other), ERROR_INVALID_HANDLE);
}

TEST_F(RegistryTest, OpenCreateAndDeleteFollowTheWin95Rules) {
    HKEY k = 0;
    EXPECT_EQ(RegOpenKeyA(HKEY_CURRENT_USER, q("Software\\Nowhere"), &k), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegOpenKeyA(0x1234567, q("x"), &k), ERROR_INVALID_HANDLE);
    EXPECT_EQ(setText(0x1234567, "x", "y"), ERROR_INVALID_HANDLE);

    // Creating a deep key makes the keys above it.
    HKEY deep = 0;
    ASSERT_EQ(RegCreateKeyA(key, q("Sessions\\2024\\Spring"), &deep), 0);
    ASSERT_EQ(setText(deep, "Title", "Spring"), 0);
    // Sessions was never created by name; it exists because Sessions\2024\Spring was.
    ASSERT_EQ(RegOpenKeyA(key, q("sessions"), &k), 0);
    RegCloseKey(k);
    HKEY sibling = 0;
    ASSERT_EQ(RegCreateKeyA(HKEY_CURRENT_USER, q("Software\\Ortolan\\Kestrova Tools"), &sibling),
              0);
    RegCloseKey(sibling);

    // Deleting a key deletes its subtree, not a key that only shares its name's start.
    EXPECT_EQ(RegDeleteKeyA(HKEY_CURRENT_USER, q("software\\ortolan\\KESTROVA")), 0);
    EXPECT_EQ(RegOpenKeyA(HKEY_CURRENT_USER, q("Software\\Ortolan\\Kestrova\\Sessions\\2024"), &k),
              ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegOpenKeyA(HKEY_CURRENT_USER, q("Software\\Ortolan\\Kestrova Tools"), &k), 0);
    RegCloseKey(k);
    // Spring was both a key name and a value's text, so its absence shows that keys and values of
    // the subtree left the file.
    EXPECT_FALSE(readAll(userHive()).contains("Spring"));
    EXPECT_EQ(RegDeleteKeyA(HKEY_CURRENT_USER, q("Software\\Ortolan\\Kestrova")),
              ERROR_FILE_NOT_FOUND);
    // An empty path would name the root itself, which cannot be deleted.
    EXPECT_EQ(RegDeleteKeyA(HKEY_CURRENT_USER, QString()), ERROR_ACCESS_DENIED);

    // A handle whose key went away neither reads nor brings the key back.
    EXPECT_EQ(setText(deep, "Title", "again"), ERROR_KEY_DELETED);
    // Creating below a deleted key is refused too, because making the parents on the way would
    // restore the key.
    EXPECT_EQ(RegCreateKeyA(deep, q("Sub"), &k), ERROR_KEY_DELETED);
    EXPECT_EQ(RegOpenKeyA(HKEY_CURRENT_USER, q("Software\\Ortolan\\Kestrova"), &k),
              ERROR_FILE_NOT_FOUND);
    RegCloseKey(deep);

    // A root handle works as a key without being opened first.
    EXPECT_EQ(RegDeleteValueA(HKEY_CURRENT_USER, q("none")), ERROR_FILE_NOT_FOUND);
}

TEST_F(RegistryTest, HivesAreSeparateFiles) {
    HKEY machineKey = 0;
    ASSERT_EQ(RegCreateKeyA(HKEY_LOCAL_MACHINE, q("SOFTWARE\\Ortolan\\Kestrova"), &machineKey), 0);
    ASSERT_EQ(setText(machineKey, "Path", "C:\\KV"), 0);
    ASSERT_EQ(setText(key, "Path", "C:\\User"), 0);
    HKEY classes = 0;
    // HKEY_CLASSES_ROOT has no file of its own: it stands for SOFTWARE\Classes in the machine
    // hive, so .qdb ends up in system.reg.
    ASSERT_EQ(RegCreateKeyA(HKEY_CLASSES_ROOT, q(".qdb"), &classes), 0);
    EXPECT_TRUE(readAll(machine.root() + q("/system.reg"))
                    .contains("[HKEY_LOCAL_MACHINE\\SOFTWARE\\Classes\\.qdb]"));
    EXPECT_TRUE(readAll(machine.root() + q("/system.reg")).contains("\"Path\"=\"C:\\\\KV\""));
    // The same value name under the same kind of path exists in both hives with different text, so
    // a mix-up would show here.
    EXPECT_FALSE(readAll(userHive()).contains("C:\\\\KV"));
    EXPECT_EQ(text(machineKey, "Path"), QByteArray("C:\\KV", 6));
    RegCloseKey(machineKey);
    RegCloseKey(classes);
}

TEST_F(RegistryTest, ReadsSeeAChangeMadeByAnotherProgram) {
    ASSERT_EQ(setText(key, "LastUser", "Ann"), 0);
    EXPECT_EQ(text(key, "LastUser"), QByteArray("Ann", 4));
    // Another program replaces the file, as every writer does.
    const QString next = userHive() + q(".other");
    writeAll(next, "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Ortolan\\Kestrova]\n"
                   "\"LastUser\"=\"Bob\"\n");
    ASSERT_EQ(
        ::rename(QFile::encodeName(next).constData(), QFile::encodeName(userHive()).constData()),
        0);
    EXPECT_EQ(text(key, "LastUser"), QByteArray("Bob", 4));
    // A user edits it in place, same length.
    QByteArray edited = readAll(userHive());
    // Bob and Cid are equally long, so the file's size alone would not reveal the change.
    edited.replace("Bob", "Cid");
    writeAll(userHive(), edited);
    EXPECT_EQ(text(key, "LastUser"), QByteArray("Cid", 4));
}

TEST_F(RegistryTest, ASnapshotReadsOneVersionOfTheHiveAndItsOwnChanges) {
    ASSERT_EQ(setText(key, "First", "Ann"), 0);
    ASSERT_EQ(setText(key, "Last", "Lee"), 0);
    const QByteArray other = "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Ortolan\\Kestrova]\n"
                             "\"First\"=\"Bob\"\n\"Last\"=\"Orr\"\n";
    {
        // While this object lives, reads keep to one version of the hive, so a record read value
        // by value cannot mix old and new parts.
        const RegistrySnapshot snapshot;
        EXPECT_EQ(text(key, "First"), QByteArray("Ann", 4));
        writeAll(userHive(), other); // another program, between two values of one record
        {
            const RegistrySnapshot inner; // nested: still the outer one's version
            EXPECT_EQ(text(key, "Last"), QByteArray("Lee", 4));
        }
        // The end of the inner snapshot does not release the version the outer one holds.
        EXPECT_EQ(text(key, "Last"), QByteArray("Lee", 4));
        // A change of this program's own is made on the latest file and read back.
        ASSERT_EQ(setText(key, "Middle", "Kay"), 0);
        EXPECT_EQ(text(key, "Middle"), QByteArray("Kay", 4));
        // The write of Middle was merged into the latest file, so the snapshot moves on to that
        // version and First now reads Bob.
        EXPECT_EQ(text(key, "First"), QByteArray("Bob", 4));
    }
    ASSERT_EQ(setText(key, "Middle", "Max"), 0);
    // With the snapshot gone, the next read follows the file at once. This text has no Middle, so
    // that value disappears.
    writeAll(userHive(), other);
    EXPECT_EQ(text(key, "Last"), QByteArray("Orr", 4));
    long rc = 0;
    text(key, "Middle", &rc);
    EXPECT_EQ(rc, ERROR_FILE_NOT_FOUND);
}

TEST_F(RegistryTest, ADamagedHiveIsKeptAsideAndNeverEmptiedSilently) {
    ASSERT_EQ(setText(key, "LastUser", "Ann"), 0);
    // The closing quote after Ann is missing and the dword is cut off, as in a file written
    // half-way.
    const QByteArray damaged = "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Ortolan\\Kestrova]\n"
                               "\"LastUser\"=\"Ann\n\"Count\"=dword:0000";
    writeAll(userHive(), damaged);
    {
        Warnings warnings;
        long rc = 0;
        EXPECT_EQ(text(key, "LastUser", &rc), QByteArray());
        // The handle was opened before the damage and its key is not in the new empty hive, so it
        // counts as deleted and not merely as lacking the value.
        EXPECT_EQ(rc, ERROR_KEY_DELETED); // the hive starts empty
        ASSERT_EQ(warnings.seen().size(), 1);
        EXPECT_TRUE(warnings.seen()[0].contains(q("damaged"))) << warnings.seen()[0].toStdString();
    }
    ASSERT_EQ(asideFiles().size(), 1);
    EXPECT_EQ(readAll(machine.root() + '/' + asideFiles()[0]), damaged);
    // The damaged file is moved and not copied, so a later write starts a new hive and cannot
    // overwrite the evidence.
    EXPECT_FALSE(QFile::exists(userHive()));

    // Damaged again: a second copy under a new name; the first one stays as it was.
    writeAll(userHive(), "garbage");
    HKEY k = 0;
    // This call is the first to read the garbage, so it sets the file aside and then creates the
    // key in an empty hive.
    ASSERT_EQ(RegCreateKeyA(HKEY_CURRENT_USER, q(kestrova), &k), 0);
    ASSERT_EQ(setText(k, "LastUser", "Bob"), 0);
    ASSERT_EQ(asideFiles().size(), 2);
    EXPECT_EQ(readAll(machine.root() + '/' + asideFiles()[0]), damaged);
    EXPECT_EQ(readAll(machine.root() + '/' + asideFiles()[1]), QByteArray("garbage"));
    EXPECT_EQ(text(k, "LastUser"), QByteArray("Bob", 4));
    RegCloseKey(k);
}

// A program asks once, at its start, and tells its user where the settings went.
TEST_F(RegistryTest, EachKindOfDamageIsToldOnceWithTheKeptCopy) {
    EXPECT_TRUE(takeDamagedHives().isEmpty());
    for (const kvtest::DamagedHive& damage : kvtest::damagedHives()) {
        SCOPED_TRACE(damage.kind);
        // Copies from the round before are removed, so the count of one below belongs to this kind
        // of damage.
        for (const QString& name : asideFiles())
            QFile::remove(machine.root() + '/' + name);
        writeAll(userHive(), damage.bytes);
        Warnings quiet;
        // Nothing has read the hive since it was damaged, so this call has to check the files
        // itself and cannot just report earlier findings.
        const QStringList told = takeDamagedHives();
        ASSERT_EQ(asideFiles().size(), 1);
        const QString kept = machine.root() + '/' + asideFiles()[0];
        // The user is shown the path as a Windows path, not as the host's.
        EXPECT_EQ(told, QStringList{machine::toWindowsPath(kept)});
        EXPECT_EQ(readAll(kept), damage.bytes);
        EXPECT_TRUE(takeDamagedHives().isEmpty()); // told once
        EXPECT_EQ(text(key, "DataSource"), QByteArray());
    }
    // A damaged system hive is told as well.
    writeAll(machine.root() + q("/system.reg"), "junk");
    Warnings quiet;
    const QStringList told = takeDamagedHives();
    // Just the system hive is named; the user hive's damage was already told in the loop.
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told[0].contains(q("system.reg.damaged-"))) << told[0].toStdString();
}

TEST_F(RegistryTest, AFailedWriteLeavesTheHiveAsItWas) {
    ASSERT_EQ(setText(key, "LastUser", "Ann"), 0);
    const QByteArray before = readAll(userHive());
    // The file size limit makes the write of a larger hive fail half-way, as a full disk would.
    long rc = 0;
    {
        // Notes adds 4000 bytes where 100 are spare. The limit ends with the block, before the
        // checks read or write anything.
        const kvtest::FileSizeLimit limit(rlim_t(before.size() + 100));
        rc = setText(key, "Notes", QByteArray(4000, 'n'));
    }

    EXPECT_EQ(rc, ERROR_CANTWRITE);
    EXPECT_EQ(readAll(userHive()), before);
    EXPECT_EQ(QDir(machine.root()).entryList({q("user.reg.tmp*")}, QDir::Files), QStringList());
    long queried = 0;
    text(key, "Notes", &queried);
    // The refused value must not linger in memory either, or reads would show something the file
    // does not hold.
    EXPECT_EQ(queried, ERROR_FILE_NOT_FOUND);
}

TEST_F(RegistryTest, ImportMergesARegFileIntoBothHives) {
    ASSERT_EQ(setText(key, "Gone", "x"), 0);
    ASSERT_EQ(setText(key, "Kept", "y"), 0);
    HKEY old = 0;
    // Deep gives Old a child, so the deletion in the import has to take a subtree.
    ASSERT_EQ(RegCreateKeyA(HKEY_CURRENT_USER, q("Software\\Ortolan\\Old\\Deep"), &old), 0);
    RegCloseKey(old);

    const QString file = machine.root() + q("/setup.reg");
    // The file mixes three roots. It also writes the deleted name as gone, while the stored value
    // is Gone, so deletions have to match without case.
    writeAll(file, "REGEDIT4\n\n"
                   "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Ortolan\\Kestrova]\n"
                   "\"Path\"=\"C:\\\\Program Files\\\\Kestrova\"\n"
                   "[HKEY_CURRENT_USER\\Software\\Ortolan\\Kestrova]\n"
                   "\"gone\"=-\n\"Sessions\"=dword:00000003\n"
                   "[-HKEY_CURRENT_USER\\Software\\Ortolan\\Old]\n"
                   "[HKEY_CLASSES_ROOT\\.qdb]\n@=\"Kestrova.Data\"\n");
    ASSERT_TRUE(importRegFile(file));

    long rc = 0;
    text(key, "Gone", &rc);
    EXPECT_EQ(rc, ERROR_FILE_NOT_FOUND);
    // An import merges: a value the file does not mention stays.
    EXPECT_EQ(text(key, "Kept"), QByteArray("y", 2));
    unsigned long type = 0, size = 0;
    EXPECT_EQ(RegQueryValueExA(key, q("Sessions"), &type, nullptr, &size), 0);
    EXPECT_EQ(type, REG_DWORD);
    HKEY k = 0;
    EXPECT_EQ(RegOpenKeyA(HKEY_CURRENT_USER, q("Software\\Ortolan\\Old"), &k),
              ERROR_FILE_NOT_FOUND);
    ASSERT_EQ(RegOpenKeyA(HKEY_LOCAL_MACHINE, q("SOFTWARE\\Ortolan\\Kestrova"), &k), 0);
    // The doubled backslashes of the file are single again: 25 characters and the NUL make 26
    // bytes.
    EXPECT_EQ(text(k, "Path"), QByteArray("C:\\Program Files\\Kestrova", 26));
    RegCloseKey(k);
    ASSERT_EQ(RegOpenKeyA(HKEY_LOCAL_MACHINE, q("SOFTWARE\\Classes\\.QDB"), &k), 0);
    EXPECT_EQ(text(k, ""), QByteArray("Kestrova.Data", 14));
    RegCloseKey(k);

    // A file that does not parse, or names a root this machine lacks, merges nothing.
    const QByteArray userBefore = readAll(userHive());
    // Both texts begin with a valid deletion of Kept and go wrong later, so an import that applied
    // entries as it read them would change the hive. Everything has to be checked before the first
    // change.
    for (const char* bad : {"REGEDIT4\n[HKEY_CURRENT_USER\\Software\\Ortolan\\Kestrova]\n"
                            "\"Kept\"=-\n\"Broken\"=dword:zz\n",
                            "REGEDIT4\n[HKEY_CURRENT_USER\\Software\\Ortolan\\Kestrova]\n"
                            "\"Kept\"=-\n[HKEY_USERS\\.DEFAULT]\n"}) {
        writeAll(file, bad);
        EXPECT_FALSE(importRegFile(file)) << bad;
        EXPECT_EQ(readAll(userHive()), userBefore) << bad;
    }
    // A file that does not exist is reported as a failure, not taken as an empty import.
    EXPECT_FALSE(importRegFile(machine.root() + q("/missing.reg")));
}

} // namespace
