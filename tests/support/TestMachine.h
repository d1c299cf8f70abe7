#pragma once
// A fresh simulated machine for one test: its own root folder, a program folder holding
// the shipped files, its own autostart folder, and every message box and program end
// recorded instead of shown.
#include "platform/forms/MsgBox.h"

#include <QString>
#include <QTemporaryDir>
#include <deque>
#include <gtest/gtest.h>
#include <vector>

namespace kvtest {

class TestMachine {
public:
    TestMachine();
    ~TestMachine();
    TestMachine(const TestMachine&) = delete;
    TestMachine& operator=(const TestMachine&) = delete;

    QString root() const;              // Linux path of the machine root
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

private:
    QTemporaryDir m_dir;
};

// A GoogleTest fixture owning a TestMachine.
class MachineTest : public ::testing::Test {
protected:
    TestMachine machine;
};

} // namespace kvtest
