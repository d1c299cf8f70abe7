// The product from its setup source folder: the setup's sequence from its command line
// installs it on a fresh machine, the organizer and the reminder start from the program
// folder, and the uninstaller started from the uninstall entry removes it again.
#include "common/SharedHelpers.h"
#include "platform/forms/WindowList.h"
#include "platform/machine/Machine.h"
#include "setup/SetupExit.h"
#include "setup/SetupWindows.h"
#include "setup/WizardDialogs.h"
#include "tests/setup/SetupFixture.h"
#include "tests/support/FileSizeLimit.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>

using kvtest::q;
using namespace kvsetup;

namespace {

const QString Source = q(KV_SETUP_SOURCE);

class Product : public kvtest::SetupTest {
protected:
    void SetUp() override {
        SetupTest::SetUp();
        QFile::copy(Source + q("/SETUP.LST"), c + q("/WINDOWS/SETUP.LST"));
        writeFile(c + q("/WINDOWS/ST.LOG"), "");
        // The removal program after a failure is the bootstrap's: this one records its
        // command line.
        writeFile(c + q("/WINDOWS/ST6UNST.EXE"),
                  ("#!/bin/sh\necho \"$*\" > '" + recorded() + "'\n").toUtf8());
        QFile::setPermissions(c + q("/WINDOWS/ST6UNST.EXE"),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                  QFileDevice::ExeOwner);
        InstallSetupWindows();
        InstallWizardDialogs();
        // The user's clicks through the wizard: Next, the install button, Finish.
        SequenceSteps steps = CurrentSequenceSteps();
        steps.welcome = [] {};
        steps.begin = [] {};
        steps.bye = [] {};
        setSequenceSteps(steps);
        DestDir.clear();
    }
    void TearDown() override {
        setSequenceSteps({});
        SetupTest::TearDown();
    }
    QString recorded() const { return machine.root() + q("/removal.txt"); }
    QString app() const { return machine.programFolderLinux(); }
    void runSetup() {
        const QString source =
            win::machine::toWindowsPath(QFileInfo(Source).absoluteFilePath()) + q("\\");
        RunSetupSequence(q("\"") + source + q("\" C:\\WINDOWS\\ST.LOG C:\\WINDOWS\\ST6UNST.EXE"));
    }
    QString entryValue(const QString& name) const {
        win::HKEY key = 0;
        if (win::RegOpenKeyA(win::HKEY_LOCAL_MACHINE,
                             q("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Kestrova"),
                             &key) != 0)
            return q("<no entry>");
        QString text;
        common::QueryTextValue(key, name, text);
        win::RegCloseKey(key);
        return text;
    }
    // A program of the machine started as the system starts it, boxes answered by default.
    void start(QProcess& process, const QString& linuxProgram, const QStringList& arguments) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(q("KV_MACHINE"), machine.root());
        env.insert(q("KV_MSGBOX_LOG"), machine.root() + q("/boxes.log"));
        process.setProcessEnvironment(env);
        process.setProgram(linuxProgram);
        process.setArguments(arguments);
        process.start();
        ASSERT_TRUE(process.waitForStarted(30000)) << linuxProgram.toStdString();
    }
    static void stop(QProcess& process) {
        process.terminate();
        if (!process.waitForFinished(30000))
            process.kill();
        process.waitForFinished(30000);
    }
};

TEST_F(Product, InstalledUsedAndRemovedLeavingTheData) {
    runSetup();
    ASSERT_EQ(exits, (std::vector<int>{ExitSuccess}));
    EXPECT_EQ(DestDir, q("C:\\Program Files\\Kestrova\\"));
    for (const char* name : {"Kestrova.exe", "KVRemind.exe", "kvuninst.exe", "qdb.dbf", "kvab.dbf",
                             "qrm.dat", "kv.hlp", "Kestrova.LOG"})
        EXPECT_TRUE(QFileInfo::exists(app() + q("/") + q(name))) << name;
    const QString group = c + q("/WINDOWS/Start Menu/Programs/Kestrova");
    EXPECT_TRUE(QFileInfo::exists(group + q("/Kestrova.lnk")));
    EXPECT_EQ(entryValue(q("UninstallString")),
              q("\"C:\\Program Files\\Kestrova\\kvuninst.exe\" Kestrova"));
    EXPECT_EQ(entryValue(q("ShellGroup")), q("Kestrova"));

    // The organizer makes its data file from the template in its folder; the reminder
    // starts beside it.
    QProcess organizer;
    start(organizer, app() + q("/Kestrova.exe"), {});
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(app() + q("/data.qdb")); }, 60000));
    QProcess reminder;
    start(reminder, app() + q("/KVRemind.exe"), {});
    EXPECT_TRUE(QTest::qWaitFor([&] { return !QDir(win::windowListFolder()).entryList({q("KVRemind*")}, QDir::Files).isEmpty(); }, 60000));
    stop(reminder);
    stop(organizer);
    writeFile(app() + q("/data.kvb"), "backup");

    // The uninstaller from the entry's command line; its window stays until Exit.
    const QString command = entryValue(q("UninstallString"));
    const qsizetype close = command.indexOf(QLatin1Char('"'), 1);
    QProcess uninstaller;
    start(uninstaller, win::machine::toLinuxPath(command.mid(1, close - 1)),
          {command.mid(close + 2)});
    EXPECT_TRUE(QTest::qWaitFor([&] { return !QFileInfo::exists(app() + q("/Kestrova.exe")) &&
                                             !QFileInfo::exists(app() + q("/Kestrova.LOG")); },
                                60000));
    stop(uninstaller);
    EXPECT_EQ(entryValue(q("UninstallString")), q("<no entry>"));
    EXPECT_FALSE(QFileInfo::exists(group));
    QStringList left = QDir(app()).entryList(QDir::Files, QDir::Name);
    EXPECT_EQ(left, (QStringList{q("data.kvb"), q("data.qdb"), q("kvuninst.exe")}));
}

TEST_F(Product, AFullDiskHalfWayThroughTheCopyEndsTheSetupAndStartsTheRemoval) {
    // Every box is given up on: Cancel, Abort, or Yes to quitting.
    vb::setMsgBoxResponder([this](const vb::MsgBoxCall& call) {
        machine.boxes.push_back(call);
        switch (call.buttons & 7) {
        case vb::vbAbortRetryIgnore:
            return vb::vbAbort;
        case vb::vbRetryCancel:
        case vb::vbOKCancel:
            return vb::vbCancel;
        case vb::vbYesNo:
        case vb::vbYesNoCancel:
            return vb::vbYes;
        default:
            return vb::vbOK;
        }
    });
    // The setup's own end: the removal program is started, then the program ends at once.
    struct Ended {};
    onEndSetup = [](int& code) { FinishSetup(nullptr, code); };
    vb::setEndHook([] { throw Ended{}; });
    {
        const kvtest::FileSizeLimit disk(QFileInfo(Source + q("/Kestrova")).size() / 2);
        EXPECT_THROW(runSetup(), Ended);
    }
    // What the process's end would have closed.
    CloseCopyDialog();
    CloseStatusMessage();
    ASSERT_FALSE(exits.empty());
    const int code = exits.back();
    EXPECT_NE(code, ExitSuccess);
    EXPECT_FALSE(QFileInfo::exists(app() + q("/Kestrova.exe")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(recorded()); }, 60000));
    EXPECT_EQ(QString::fromUtf8(kvtest::readAll(recorded())).trimmed(),
              q("-n C:\\WINDOWS\\ST.LOG -e %1 -f").arg(RemovalExitValue(code)));
}

} // namespace
