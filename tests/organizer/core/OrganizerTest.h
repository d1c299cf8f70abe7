/*
 * Provides the fixture shared by the organizer's tests, with helpers for the program folder, the
 * registry and the data file. linuxPath and windowsPath name the same file in two forms, the first
 * for Qt's file functions and the second for the database layer. The registry helpers go around
 * the settings code, so a test can see exactly what was stored or plant a value of its own. A
 * derived fixture with its own SetUp has to call this one before it uses the shipped files.
 */
#pragma once
// A fresh machine with the shipped files in its program folder, and the organizer's globals
// as a new process would find them.
#include "organizer/core/DataFile.h"
#include "organizer/core/DbHelpers.h"
#include "organizer/core/Settings.h"
#include "organizer/app/Startup.h"
#include "organizer/mainwin/frmMain.h"
#include "platform/registry/Registry.h"
#include "tests/support/OrganizerGlobals.h"
#include "tests/support/TestMachine.h"

#include <optional>
#include <QDateTime>
#include <QFile>
#include <QStringList>

namespace kvtest {

class OrganizerTest : public MachineTest {
protected:
    void SetUp() override {
        resetOrganizer();
        machine.installShippedFiles();
    }
    // The globals outlive the fixture object, so without this reset a later test in the same
    // process could find them as this one left them.
    void TearDown() override { resetOrganizer(); }

    // What a new process starts with.
    static void resetOrganizer() { resetOrganizerGlobals(); }

    // The organizer ends and starts again on the same machine.
    void restart(const QString& commandLine = QString()) {
        resetOrganizer();
        // Clearing the boxes leaves prompts() with the messages of the new run only.
        machine.boxes.clear();
        kv::Main(commandLine);
    }

    QString linuxPath(const QString& name) const {
        return machine.programFolderLinux() + QLatin1Char('/') + name;
    }
    QString windowsPath(const QString& name) const {
        return machine.programFolder() + QLatin1Char('\\') + name;
    }
    bool exists(const QString& name) const { return QFile::exists(linuxPath(name)); }
    // A missing file and an empty one both give an empty array; exists tells them apart.
    QByteArray contents(const QString& name) const {
        QFile file(linuxPath(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    void writeFile(const QString& name, const QByteArray& bytes) const {
        QFile file(linuxPath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }
    void setFileDate(const QString& name, const QDate& date) const {
        // ReadWrite opens the file without cutting it off, so its contents survive the change of
        // date. Noon keeps the time well away from midnight and so from the neighbouring day.
        QFile file(linuxPath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(
            file.setFileTime(QDateTime(date, QTime(12, 0)), QFileDevice::FileModificationTime));
    }

    // A value exactly as stored (blanks included); nullopt when it is missing.
    static std::optional<QString> storedValue(win::HKEY root, const QString& key,
                                              const QString& value) {
        win::HKEY handle = 0;
        if (win::RegOpenKeyA(root, key, &handle) != win::ERROR_SUCCESS)
            return std::nullopt;
        unsigned long type = 0;
        unsigned long size = 0;
        std::optional<QString> text;
        // The first query passes no buffer and only asks for the size; the second one reads that
        // many bytes. If either fails, the result stays nullopt and the key is still closed.
        if (win::RegQueryValueExA(handle, value, &type, nullptr, &size) == win::ERROR_SUCCESS) {
            QByteArray data(qsizetype(size), '\0');
            if (win::RegQueryValueExA(handle, value, &type, &data, &size) == win::ERROR_SUCCESS)
                text = QString::fromUtf8(data).section(QChar(0), 0, 0);
        }
        win::RegCloseKey(handle);
        return text;
    }
    // The subkey is appended as it is, so it must begin with a backslash, as in "\User Data".
    static std::optional<QString> programValue(const QString& subKey, const QString& value) {
        return storedValue(win::HKEY_CURRENT_USER,
                           subKey.isEmpty() ? kv::ProgramKey : kv::ProgramKey + subKey, value);
    }
    // Writes a value as another program (or an earlier run) would have left it.
    static void storeValue(const QString& subKey, const QString& value, const QString& text) {
        win::HKEY handle = 0;
        const QString key = subKey.isEmpty() ? kv::ProgramKey : kv::ProgramKey + subKey;
        ASSERT_EQ(win::RegCreateKeyA(win::HKEY_CURRENT_USER, key, &handle), win::ERROR_SUCCESS);
        // The stored size includes the closing zero byte, so "50" is written as three bytes.
        const QByteArray data = text.toUtf8() + QByteArray(1, '\0');
        ASSERT_EQ(win::RegSetValueExA(handle, value, win::REG_SZ, data, (unsigned long)data.size()),
                  win::ERROR_SUCCESS);
        win::RegCloseKey(handle);
    }

    QStringList prompts() const {
        QStringList list;
        for (const vb::MsgBoxCall& box : machine.boxes)
            list << box.prompt;
        return list;
    }

    // Opens the data file the way start-up leaves it, without the main window.
    void openTemplateCopy() {
        // QFile::copy does not overwrite, so a second call in the same test fails here.
        ASSERT_TRUE(QFile::copy(linuxPath(QStringLiteral("qdb.dbf")),
                                linuxPath(QStringLiteral("data.qdb"))));
        // The copy takes over the template's permissions, so they are set to allow writing before
        // the database is opened.
        QFile::setPermissions(linuxPath(QStringLiteral("data.qdb")),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        kv::MainDb = jet::Database::Open(windowsPath(QStringLiteral("data.qdb")));
    }
};

} // namespace kvtest
