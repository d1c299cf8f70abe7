#pragma once
// A fresh simulated machine for one test: its own root folder, a program folder holding
// the shipped files, its own autostart and desktop data folders (<root>/config and
// <root>/data), and every seam of the programs owned by the test: message boxes, program
// ends, open-file dialogs and documents opened are recorded instead of shown, and "today" is
// the machine's clock.
#include "platform/forms/MsgBox.h"

#include <optional>
#include <QDateTime>
#include <QStringList>
#include <QUrl>

#include <deque>
#include <gtest/gtest.h>
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <vector>

namespace kvtest {

// A UTF-8 literal as text, for tables of cases.
inline QString q(const char* text) {
    return QString::fromUtf8(text);
}

// A file's bytes; empty when it cannot be read.
inline QByteArray readAll(const QString& linuxPath) {
    QFile f(linuxPath);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class TestMachine {
public:
    TestMachine();
    ~TestMachine();
    TestMachine(const TestMachine&) = delete;
    TestMachine& operator=(const TestMachine&) = delete;

    QString root() const;               // Linux path of the machine root
    QString programFolderLinux() const; // <root>/drive_c/Program Files/Kestrova
    QString programFolder() const;      // its Windows name, "C:\Program Files\Kestrova"
    // Copies a file of the built program folder (build/bin) into the test's program folder.
    void installShippedFile(const QString& name);
    void installShippedFiles(); // qdb.dbf, kvab.dbf, qrm.dat and a stand-in KVRemind

    // Message boxes: recorded in order; each is answered by the next queued answer, else by
    // the first button of its kind (OK, Abort, Yes, Retry).
    std::vector<vb::MsgBoxCall> boxes;
    std::deque<int> answers;
    // Program ends requested through vb::End().
    int ends = 0;
    // The prompts of the boxes shown, in order.
    QStringList prompts() const;

    // The clock: the system's until a test sets the moment.
    void setNow(const QDateTime& now);

    // Open-file dialogs: each records its title and filter ("title|filter") and answers with
    // chosenFile, a Linux path ("" cancels).
    QStringList dialogs;
    QString chosenFile;

    // Documents and folders the programs opened through the shell, never reaching the desktop.
    std::vector<QUrl> opened;

private:
    QTemporaryDir m_dir;
};

// A GoogleTest fixture owning a TestMachine.
class MachineTest : public ::testing::Test {
protected:
    TestMachine machine;
};

} // namespace kvtest
