// Several programs share a hive: each change is locked, re-read and replaced atomically.
#include "platform/machine/Machine.h"
#include "platform/registry/Registry.h"
#include "platform/registry/RegText.h"
#include "tests/support/TestMachine.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>

using namespace win;

namespace {

// expectCount compares with the bytes of this number, e8 03 00 00 for 1000 (0x3e8), so the two
// must change together.
constexpr int writes = 1000;
// These variables carry the orders from writeTogether to the second process: the name it writes
// under, the root it shares, and, by merely being set, the use of batches.
const char* writerVariable = "KV_TEST_HIVE_WRITER";
const char* rootVariable = "KV_TEST_HIVE_ROOT";
const char* batchVariable = "KV_TEST_HIVE_BATCH";
const QString programKey = QStringLiteral("Software\\Ortolan\\Kestrova");
const QString copies = QStringLiteral("Software\\Ortolan\\Kestrova\\Copies");

// A missing value or one of another type counts as 0, which lets a writer look for the other's
// count before it has begun. The uchar casts keep a byte such as e8 from being extended as a
// negative number.
quint32 readCount(HKEY key, const QString& name) {
    unsigned long type = 0, size = 4;
    QByteArray data(4, '\0');
    if (RegQueryValueExA(key, name, &type, &data, &size) != ERROR_SUCCESS || type != REG_DWORD)
        return 0;
    return quint32(uchar(data[0])) | quint32(uchar(data[1])) << 8 | quint32(uchar(data[2])) << 16 |
           quint32(uchar(data[3])) << 24;
}

// Writes 1..writes under its own name, one value at a time or, in batches, together with a
// copy under a key of its own; every read sees its own last write, and the other writer's
// count never goes back.
void writeSeries(const QString& mine, const QString& theirs, bool inBatches) {
    HKEY k = 0;
    ASSERT_EQ(RegCreateKeyA(HKEY_CURRENT_USER, programKey, &k), ERROR_SUCCESS);
    quint32 seen = 0;
    for (quint32 i = 1; i <= writes; ++i) {
        QByteArray data(4, '\0');
        // Splits the count with its lowest byte first, the order in which readCount joins it.
        for (int b = 0; b < 4; ++b)
            data[b] = char((i >> (8 * b)) & 0xff);
        if (inBatches) {
            RegistryBatch batch;
            batch.setValue(HKEY_CURRENT_USER, programKey, mine, REG_DWORD, data, 4);
            batch.setValue(HKEY_CURRENT_USER, copies, mine, REG_DWORD, data, 4);
            // commit returns one result for each value, in this case two.
            ASSERT_EQ(batch.commit(), std::vector<long>(2, ERROR_SUCCESS)) << i;
        } else {
            ASSERT_EQ(RegSetValueExA(k, mine, REG_DWORD, data, 4), ERROR_SUCCESS) << i;
        }
        // Would fail if the other process had put back a file read before this write.
        ASSERT_EQ(readCount(k, mine), i);
        const quint32 other = readCount(k, theirs);
        ASSERT_GE(other, seen) << i;
        seen = other;
    }
    RegCloseKey(k);
}

void expectCount(const regtext::Hive& hive, const QString& path, const char* name) {
    const regtext::Value* v = hive.value(path, QString::fromLatin1(name));
    ASSERT_NE(v, nullptr) << name;
    EXPECT_EQ(v->data, QByteArray("\xe8\x03\0\0", 4)) << name; // 1000
}

// Runs the second writer, writing in batches or not, beside this process's own series.
void writeTogether(bool secondInBatches) {
    kvtest::TestMachine m;
    QProcess second;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(rootVariable), m.root());
    env.insert(QString::fromLatin1(writerVariable), QStringLiteral("Second"));
    if (secondInBatches)
        env.insert(QString::fromLatin1(batchVariable), QStringLiteral("1"));
    second.setProcessEnvironment(env);
    second.setProcessChannelMode(QProcess::MergedChannels);
    // Starts this same program with a filter, so only SecondWriter runs there.
    second.start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--gtest_filter=HiveSharing.SecondWriter")});
    ASSERT_TRUE(second.waitForStarted());

    writeSeries(QStringLiteral("First"), QStringLiteral("Second"), false);
    ASSERT_TRUE(second.waitForFinished(300000));
    const QByteArray output = second.readAll();
    ASSERT_EQ(second.exitCode(), 0) << output.constData();
    // A skipped test also ends with exit code 0; this line proves that the second writer really
    // wrote.
    ASSERT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.constData();

    // Parsed straight from the disk, so the counts do not come from what this process holds in
    // memory.
    QFile file(m.root() + QStringLiteral("/user.reg"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    regtext::Hive hive;
    QString error;
    ASSERT_TRUE(
        regtext::parseHive(file.readAll(), QStringLiteral("HKEY_CURRENT_USER"), &hive, &error))
        << error.toStdString();
    expectCount(hive, programKey, "First");
    expectCount(hive, programKey, "Second");
    if (secondInBatches)
        expectCount(hive, copies, "Second");
    // The pattern needs a dot after user.reg, so the hive itself is not listed; a temporary file
    // left by a replacement would be.
    EXPECT_EQ(QDir(m.root()).entryList({QStringLiteral("user.reg.*")}, QDir::Files),
              QStringList{QStringLiteral("user.reg.lock")});
}

// The second writer: this test program started again by the tests below.
TEST(HiveSharing, SecondWriter) {
    const QString root = qEnvironmentVariable(rootVariable);
    // In an ordinary run the variable is absent and there is no shared hive to write.
    if (root.isEmpty())
        GTEST_SKIP() << "runs as the second process of the tests below";
    // Set before the first registry call, so that both processes open the same user.reg.
    machine::setRoot(root);
    writeSeries(qEnvironmentVariable(writerVariable), QStringLiteral("First"),
                qEnvironmentVariableIsSet(batchVariable));
    machine::setRoot(QString());
}

TEST(HiveSharing, TwoProcessesWriteOneHive) {
    writeTogether(false);
}

// Only the second process batches; this one writes single values, so a batch must keep what
// arrives between its own commits.
TEST(HiveSharing, ABatchAndSingleValuesWrittenAtOnceAreAllKept) {
    writeTogether(true);
}

} // namespace
