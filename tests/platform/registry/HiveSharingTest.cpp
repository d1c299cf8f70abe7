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

constexpr int writes = 1000;
const char* writerVariable = "KV_TEST_HIVE_WRITER";
const char* rootVariable = "KV_TEST_HIVE_ROOT";

quint32 readCount(HKEY key, const QString& name) {
    unsigned long type = 0, size = 4;
    QByteArray data(4, '\0');
    if (RegQueryValueExA(key, name, &type, &data, &size) != ERROR_SUCCESS || type != REG_DWORD)
        return 0;
    return quint32(uchar(data[0])) | quint32(uchar(data[1])) << 8 | quint32(uchar(data[2])) << 16 |
           quint32(uchar(data[3])) << 24;
}

// Writes 1..writes under its own name; every read sees its own last write, and the other
// writer's count never goes back.
void writeSeries(const QString& mine, const QString& theirs) {
    HKEY key = 0;
    ASSERT_EQ(RegCreateKeyA(HKEY_CURRENT_USER, QStringLiteral("Software\\Ortolan\\Kestrova"), &key),
              ERROR_SUCCESS);
    quint32 seen = 0;
    for (quint32 i = 1; i <= writes; ++i) {
        QByteArray data(4, '\0');
        for (int b = 0; b < 4; ++b)
            data[b] = char((i >> (8 * b)) & 0xff);
        ASSERT_EQ(RegSetValueExA(key, mine, REG_DWORD, data, 4), ERROR_SUCCESS) << i;
        ASSERT_EQ(readCount(key, mine), i);
        const quint32 other = readCount(key, theirs);
        ASSERT_GE(other, seen) << i;
        seen = other;
    }
    RegCloseKey(key);
}

// The second writer: this test program started again by the test below.
TEST(HiveSharing, SecondWriter) {
    const QString root = qEnvironmentVariable(rootVariable);
    if (root.isEmpty())
        GTEST_SKIP() << "runs as the second process of TwoProcessesWriteOneHive";
    machine::setRoot(root);
    writeSeries(qEnvironmentVariable(writerVariable), QStringLiteral("First"));
    machine::setRoot(QString());
}

TEST(HiveSharing, TwoProcessesWriteOneHive) {
    kvtest::TestMachine m;
    QProcess second;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(rootVariable), m.root());
    env.insert(QString::fromLatin1(writerVariable), QStringLiteral("Second"));
    second.setProcessEnvironment(env);
    second.setProcessChannelMode(QProcess::MergedChannels);
    second.start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--gtest_filter=HiveSharing.SecondWriter")});
    ASSERT_TRUE(second.waitForStarted());

    writeSeries(QStringLiteral("First"), QStringLiteral("Second"));
    ASSERT_TRUE(second.waitForFinished(300000));
    const QByteArray output = second.readAll();
    ASSERT_EQ(second.exitCode(), 0) << output.constData();
    ASSERT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.constData();

    QFile file(m.root() + QStringLiteral("/user.reg"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    regtext::Hive hive;
    QString error;
    ASSERT_TRUE(
        regtext::parseHive(file.readAll(), QStringLiteral("HKEY_CURRENT_USER"), &hive, &error))
        << error.toStdString();
    const QString key = QStringLiteral("Software\\Ortolan\\Kestrova");
    for (const char* name : {"First", "Second"}) {
        const regtext::Value* v = hive.value(key, QString::fromLatin1(name));
        ASSERT_NE(v, nullptr) << name;
        EXPECT_EQ(v->data, QByteArray("\xe8\x03\0\0", 4)) << name; // 1000
    }
    EXPECT_EQ(QDir(m.root()).entryList({QStringLiteral("user.reg.*")}, QDir::Files),
              QStringList{QStringLiteral("user.reg.lock")});
}

} // namespace
