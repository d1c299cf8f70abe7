// A settings record is written in one replace of the hive, keeps what other programs wrote
// meanwhile, and tells for each value whether it reached the hive.
#include "platform/machine/Machine.h"
#include "platform/registry/Registry.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/HiveReplaces.h"
#include "tests/support/TestMachine.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>

using namespace win;
using kvtest::MachineTest;

namespace {

using kvtest::q;

const char* kestrova = "Software\\Ortolan\\Kestrova";
const char* run = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";

// The closing zero is part of a REG_SZ value and counts in its size: "21" becomes 3 bytes.
QByteArray sz(const char* text) {
    return QByteArray(text) + '\0';
}

using kvtest::readAll;

using Replaces = kvtest::HiveReplaces;

// Values are set up and read back through the plain registry calls, and only queue() goes through
// a batch, so a test sees the batch's effect from outside it.
class RegistryBatchTest : public MachineTest {
protected:
    QString hive(const char* name) const { return machine.root() + '/' + q(name); }
    // Asks for the size first, then reads into a buffer of that size. The first call that fails
    // stops the rest and its code goes to rc. An empty return can mean a failure or an empty text,
    // so a caller who must know which passes rc.
    QByteArray text(HKEY root, const char* path, const char* name, long* rc = nullptr) {
        HKEY key = 0;
        long r = RegOpenKeyA(root, q(path), &key);
        unsigned long type = 0, size = 0;
        if (r == ERROR_SUCCESS)
            r = RegQueryValueExA(key, q(name), &type, nullptr, &size);
        QByteArray buffer(qsizetype(size), '\0');
        if (r == ERROR_SUCCESS)
            r = RegQueryValueExA(key, q(name), &type, &buffer, &size);
        RegCloseKey(key);
        if (rc)
            *rc = r;
        // Cuts off the stored closing zero, so the 3 bytes of "21" come back as "21".
        return r == ERROR_SUCCESS ? buffer.left(qsizetype(size) - 1) : QByteArray();
    }
    long setText(HKEY root, const char* path, const char* name, const char* value) {
        HKEY key = 0;
        long r = RegCreateKeyA(root, q(path), &key);
        const QByteArray data = sz(value);
        if (r == ERROR_SUCCESS)
            r = RegSetValueExA(key, q(name), REG_SZ, data, unsigned(data.size()));
        RegCloseKey(key);
        return r;
    }
    // Checks only that the batch accepts the value; whether it reaches the hive is known from
    // commit().
    void queue(RegistryBatch& batch, HKEY root, const char* path, const char* name,
               const char* value) {
        const QByteArray data = sz(value);
        ASSERT_EQ(batch.setValue(root, q(path), q(name), REG_SZ, data, unsigned(data.size())),
                  ERROR_SUCCESS);
    }
};

TEST_F(RegistryBatchTest, ARecordIsWrittenInOneReplacePerHive) {
    // Creates the key beforehand, so the later ERROR_FILE_NOT_FOUND speaks of the missing value
    // and not of a missing key. It comes before the watcher, which would otherwise count this
    // write too.
    ASSERT_EQ(setText(HKEY_CURRENT_USER, kestrova, "Bell", "0"), ERROR_SUCCESS);
    Replaces replaces(machine.root());
    ASSERT_TRUE(replaces.watching());

    RegistryBatch batch;
    const QByteArray app = QByteArray(kestrova) + "\\App";
    // Value3 gets 3 * 7 = 21 and Value15 gets 105, the numbers read back below. The qPrintable
    // buffers live until the end of the full expression, so they outlast the call.
    for (int i = 0; i < 16; ++i)
        queue(batch, HKEY_CURRENT_USER, kestrova, qPrintable(QStringLiteral("Value%1").arg(i)),
              qPrintable(QString::number(i * 7)));
    queue(batch, HKEY_CURRENT_USER, app.constData(), "Editor", "C:\\WINDOWS\\NOTEPAD.EXE");
    queue(batch, HKEY_LOCAL_MACHINE, run, "KVReminder", " ");
    // Nothing is seen before the commit.
    long rc = 0;
    text(HKEY_CURRENT_USER, kestrova, "Value3", &rc);
    EXPECT_EQ(rc, ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(replaces.take(), (QMap<QString, int>{}));

    // 16 numbered values, Editor and KVReminder make 18 results. Seventeen of them go to user.reg,
    // the subkey App included, and still cost a single replace.
    EXPECT_EQ(batch.commit(), std::vector<long>(18, ERROR_SUCCESS));
    EXPECT_EQ(replaces.take(), (QMap<QString, int>{{q("user.reg"), 1}, {q("system.reg"), 1}}));
    EXPECT_EQ(text(HKEY_CURRENT_USER, kestrova, "Value3"), QByteArray("21"));
    EXPECT_EQ(text(HKEY_CURRENT_USER, kestrova, "Value15"), QByteArray("105"));
    EXPECT_EQ(text(HKEY_CURRENT_USER, kestrova, "Bell"), QByteArray("0"));
    EXPECT_EQ(text(HKEY_CURRENT_USER, app.constData(), "Editor"),
              QByteArray("C:\\WINDOWS\\NOTEPAD.EXE"));
    EXPECT_EQ(text(HKEY_LOCAL_MACHINE, run, "KVReminder"), QByteArray(" "));

    // The same record again changes nothing, and nothing is replaced.
    RegistryBatch again;
    queue(again, HKEY_CURRENT_USER, kestrova, "Value3", "21");
    queue(again, HKEY_LOCAL_MACHINE, run, "KVReminder", " ");
    // A value the hive already holds counts as a success, though no file is touched for it.
    EXPECT_EQ(again.commit(), std::vector<long>(2, ERROR_SUCCESS));
    EXPECT_EQ(replaces.take(), (QMap<QString, int>{}));

    // What is still queued when the batch ends is written then.
    {
        RegistryBatch scoped;
        queue(scoped, HKEY_CURRENT_USER, kestrova, "Bell", "1");
    }
    EXPECT_EQ(text(HKEY_CURRENT_USER, kestrova, "Bell"), QByteArray("1"));
    EXPECT_EQ(replaces.take(), (QMap<QString, int>{{q("user.reg"), 1}}));
}

TEST_F(RegistryBatchTest, WhatAnotherProgramWroteMeanwhileIsKept) {
    ASSERT_EQ(setText(HKEY_CURRENT_USER, kestrova, "Check", "30"), ERROR_SUCCESS);
    RegistryBatch batch;
    queue(batch, HKEY_CURRENT_USER, kestrova, "Check", "40");
    queue(batch, HKEY_CURRENT_USER, kestrova, "Toolbar", "1");
    // The reminder writes its own values between the queueing and the commit, as every
    // writer does: the file is replaced whole.
    ASSERT_EQ(setText(HKEY_CURRENT_USER, kestrova, "Bell", "1"), ERROR_SUCCESS);
    // The new file lies in the hive's own folder, so rename can put it in place in one step.
    const QString next = hive("user.reg") + q(".other");
    QFile other(next);
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    // "Last" is added to the text behind the registry functions' back, so the commit can keep it
    // only by taking in the file as it now stands. The search text must match the way the hive
    // writes "Bell", or nothing is inserted and the check of "Last" fails.
    other.write(
        readAll(hive("user.reg")).replace("\"Bell\"=\"1\"", "\"Bell\"=\"1\"\n\"Last\"=\"x\""));
    // Closing writes out what is still buffered; a rename before that could put a half-written
    // hive in place.
    other.close();
    ASSERT_EQ(::rename(QFile::encodeName(next).constData(),
                       QFile::encodeName(hive("user.reg")).constData()),
              0);

    EXPECT_EQ(batch.commit(), std::vector<long>(2, ERROR_SUCCESS));
    EXPECT_EQ(text(HKEY_CURRENT_USER, kestrova, "Check"), QByteArray("40"));
    EXPECT_EQ(text(HKEY_CURRENT_USER, kestrova, "Toolbar"), QByteArray("1"));
    EXPECT_EQ(text(HKEY_CURRENT_USER, kestrova, "Bell"), QByteArray("1"));
    EXPECT_EQ(text(HKEY_CURRENT_USER, kestrova, "Last"), QByteArray("x"));
}

TEST_F(RegistryBatchTest, EachValueTellsWhetherItReachedTheHive) {
    ASSERT_EQ(setText(HKEY_CURRENT_USER, kestrova, "Bell", "1"), ERROR_SUCCESS);
    // The handle stays open while its key is deleted, which gives the batch a key that existed
    // once but can no longer be written.
    HKEY gone = 0;
    ASSERT_EQ(RegCreateKeyA(HKEY_CURRENT_USER, q("Software\\Ortolan\\Gone"), &gone), 0);
    ASSERT_EQ(RegDeleteKeyA(HKEY_CURRENT_USER, q("Software\\Ortolan\\Gone")), 0);

    // Refused values keep their place among the results; the rest go on.
    RegistryBatch batch;
    // The text and its zero are 2 bytes: right for REG_SZ, but too short for a REG_DWORD, which
    // takes 4.
    const QByteArray data = sz("x");
    EXPECT_EQ(batch.setValue(HKEY_CURRENT_USER, q(kestrova), q("Two\nlines"), REG_SZ, data, 2),
              ERROR_INVALID_PARAMETER);
    EXPECT_EQ(batch.setValue(0x1234567, QString(), q("x"), REG_SZ, data, 2), ERROR_INVALID_HANDLE);
    EXPECT_EQ(batch.setValue(HKEY_CURRENT_USER, q(kestrova), q("Short"), REG_DWORD, data, 2),
              ERROR_INVALID_PARAMETER);
    queue(batch, HKEY_CURRENT_USER, kestrova, "Bell", "1");
    // A deleted key is not noticed on queueing, only at the commit, which reports
    // ERROR_KEY_DELETED in this value's place.
    ASSERT_EQ(batch.setValue(gone, QString(), q("Title"), REG_SZ, data, 2), ERROR_SUCCESS);
    queue(batch, HKEY_CURRENT_USER, kestrova, "Fix", " ");
    EXPECT_EQ(batch.commit(), (std::vector<long>{ERROR_INVALID_PARAMETER, ERROR_INVALID_HANDLE,
                                                 ERROR_INVALID_PARAMETER, ERROR_SUCCESS,
                                                 ERROR_KEY_DELETED, ERROR_SUCCESS}));
    EXPECT_EQ(text(HKEY_CURRENT_USER, kestrova, "Fix"), QByteArray(" "));
    HKEY k = 0;
    // The commit must not bring the deleted key back by writing below its old path.
    EXPECT_EQ(RegOpenKeyA(HKEY_CURRENT_USER, q("Software\\Ortolan\\Gone"), &k),
              ERROR_FILE_NOT_FOUND);
    RegCloseKey(gone);
    // Results are handed out once: a second commit with nothing queued since gives an empty list.
    EXPECT_EQ(batch.commit(), std::vector<long>{});
}

TEST_F(RegistryBatchTest, AFailedReplaceFailsTheValuesTheHiveDidNotHoldAlready) {
    ASSERT_EQ(setText(HKEY_CURRENT_USER, kestrova, "Bell", "1"), ERROR_SUCCESS);
    // The 600 bytes make the user hive big, so a limit set just above its size leaves ample room
    // for the system hive. The 4000 bytes of Notes then go far beyond the 100 bytes to spare.
    ASSERT_EQ(setText(HKEY_CURRENT_USER, kestrova, "Browser", QByteArray(600, 'b').constData()),
              ERROR_SUCCESS);
    const QByteArray before = readAll(hive("user.reg"));
    RegistryBatch batch;
    queue(batch, HKEY_CURRENT_USER, kestrova, "Notes", QByteArray(4000, 'n').constData());
    queue(batch, HKEY_CURRENT_USER, kestrova, "Bell", "1");
    queue(batch, HKEY_CURRENT_USER, kestrova, "Check", "40");
    queue(batch, HKEY_LOCAL_MACHINE, run, "KVReminder", " ");
    // The file size limit makes the grown user hive's write fail half-way, as a full disk
    // would; the small system hive still fits.
    std::vector<long> results;
    {
        // The limit sits in a block of its own so that it covers the commit and not the checks
        // after it.
        const kvtest::FileSizeLimit limit(rlim_t(before.size() + 100));
        results = batch.commit();
    }

    // "Bell" succeeds because the unchanged hive already holds "1". Notes and Check share the
    // failed replace, so Check fails too, small as it is.
    EXPECT_EQ(results,
              (std::vector<long>{ERROR_CANTWRITE, ERROR_SUCCESS, ERROR_CANTWRITE, ERROR_SUCCESS}));
    // A failed write must leave the old hive byte for byte as it was, with no temporary file
    // beside it.
    EXPECT_EQ(readAll(hive("user.reg")), before);
    EXPECT_EQ(text(HKEY_LOCAL_MACHINE, run, "KVReminder"), QByteArray(" "));
    EXPECT_EQ(QDir(machine.root()).entryList({q("*.tmp")}, QDir::Files), QStringList());
}

TEST_F(RegistryBatchTest, AHiveThatCannotBeReadFailsEveryValue) {
    ASSERT_EQ(setText(HKEY_CURRENT_USER, kestrova, "Bell", "1"), ERROR_SUCCESS);
    ASSERT_TRUE(QFile::remove(hive("user.reg")));
    // A folder under the hive's name can neither be read as a file nor be replaced by renaming a
    // file over it, whatever rights the test runs with.
    ASSERT_TRUE(QDir().mkpath(hive("user.reg")));
    RegistryBatch batch;
    queue(batch, HKEY_CURRENT_USER, kestrova, "Bell", "1");
    queue(batch, HKEY_CURRENT_USER, kestrova, "Check", "40");
    queue(batch, HKEY_LOCAL_MACHINE, run, "KVReminder", " ");
    // Unlike after a failed replace, "Bell" fails here as well: with no readable hive there is
    // nothing to show that it is stored. The other hive is written all the same.
    EXPECT_EQ(batch.commit(), (std::vector<long>{ERROR_CANTWRITE, ERROR_CANTWRITE, ERROR_SUCCESS}));
    // Not even a value it held when it was last read is taken as stored.
    RegistryBatch again;
    queue(again, HKEY_CURRENT_USER, kestrova, "Bell", "1");
    EXPECT_EQ(again.commit(), std::vector<long>{ERROR_CANTWRITE});
    EXPECT_TRUE(QFileInfo(hive("user.reg")).isDir());
}

} // namespace
