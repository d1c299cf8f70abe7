// The organizer started beside one that is already running: it shows "Kestrova already
// running." and ends through the program's end with its data file open, which must leave
// nothing to crash on at the process's exit.
#include "platform/forms/WindowList.h"
#include "tests/support/TestMachine.h"

#include <QProcess>
#include <QProcessEnvironment>

namespace {

using kvtest::q;

class OrganizerProgram : public kvtest::MachineTest {};

TEST_F(OrganizerProgram, ASecondStartEndsCleanlyOnceTheAlreadyRunningBoxIsAnswered) {
    machine.installShippedFiles();
    machine.installShippedFile(q("Kestrova"));
    // The running organizer's main window on a fresh machine (no session yet), as it
    // announces itself.
    const win::HWND first =
        win::registerWindow(q("KVWindowClass"), QStringLiteral("Kestrova\u2122"));
    ASSERT_NE(first, 0u);
    win::publishWindowList();

    const QString boxes = machine.root() + q("/boxes.log");
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(q("KV_MACHINE"), machine.root());
    env.insert(q("KV_MSGBOX_LOG"), boxes);
    QProcess second;
    second.setProcessEnvironment(env);
    second.setProgram(machine.programFolderLinux() + q("/Kestrova"));
    second.start();
    const bool finished = second.waitForFinished(60000);
    win::unregisterWindow(first);
    if (!finished)
        second.kill();
    ASSERT_TRUE(finished) << "the second organizer did not end";

    const QString errors = QString::fromLocal8Bit(second.readAllStandardError());
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit) << errors.toStdString();
    EXPECT_EQ(second.exitCode(), 0) << errors.toStdString();
    const QStringList shown =
        QString::fromUtf8(kvtest::readAll(boxes)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(shown.size(), 1) << kvtest::readAll(boxes).toStdString();
    EXPECT_TRUE(shown[0].contains(q("Kestrova already running."))) << shown[0].toStdString();
    EXPECT_TRUE(shown[0].endsWith(q("\t1"))) << "answered OK: " << shown[0].toStdString();
    // It had opened the data file, created from the template for the fresh machine.
    EXPECT_TRUE(QFile::exists(machine.programFolderLinux() + q("/data.qdb")));
}

} // namespace
