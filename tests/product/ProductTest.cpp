// The product from its setup source folder: the setup's sequence from its command line
// installs it on a fresh machine, the organizer and the reminder start from the program
// folder, and the uninstaller started from the uninstall entry removes it again.
#include "common/SharedHelpers.h"
#include "platform/forms/WindowList.h"
#include "platform/machine/Machine.h"
#include "platform/setupkit/StartMenuMirror.h"
#include "setup/SetupExit.h"
#include "setup/SetupWindows.h"
#include "setup/WizardDialogs.h"
#include "tests/setup/SetupFixture.h"
#include "tests/support/DesktopTools.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/Printers.h"

#include <csignal>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>
#include <sys/prctl.h>
#include <sys/wait.h>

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
        // command line, whole under its name, since the test reads it once it is there.
        writeFile(c + q("/WINDOWS/ST6UNST.EXE"),
                  ("#!/bin/sh\necho \"$*\" > '" + recorded() + ".part' && mv '" + recorded() +
                   ".part' '" + recorded() + "'\n")
                      .toUtf8());
        QFile::setPermissions(c + q("/WINDOWS/ST6UNST.EXE"), QFileDevice::ReadOwner |
                                                                 QFileDevice::WriteOwner |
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
    // The process running the program, whoever started it; 0 when there is none.
    static pid_t runningProgram(const QString& linuxProgram) {
        const QString exe = QFileInfo(linuxProgram).canonicalFilePath();
        for (const QString& name : QDir(q("/proc")).entryList(QDir::Dirs)) {
            bool number = false;
            const pid_t pid = name.toInt(&number);
            if (number && QFileInfo(q("/proc/") + name + q("/exe")).canonicalFilePath() == exe)
                return pid;
        }
        return 0;
    }
    // The uninstaller from the entry's command line, as the system starts it, until it has
    // removed the program files; its window stays until Exit.
    void uninstallFromEntry() {
        const QString command = entryValue(q("UninstallString"));
        const qsizetype close = command.indexOf(QLatin1Char('"'), 1);
        QProcess uninstaller;
        start(uninstaller, win::machine::toLinuxPath(command.mid(1, close - 1)),
              {command.mid(close + 2)});
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                return !QFileInfo::exists(app() + q("/Kestrova.exe")) &&
                       !QFileInfo::exists(app() + q("/Kestrova.LOG"));
            },
            60000));
        stop(uninstaller);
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
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return !QDir(win::windowListFolder())
                        .entryList({q("KVRemind*")}, QDir::Files)
                        .isEmpty();
        },
        60000));
    stop(reminder);
    stop(organizer);
    writeFile(app() + q("/data.kvb"), "backup");

    uninstallFromEntry();
    EXPECT_EQ(entryValue(q("UninstallString")), q("<no entry>"));
    EXPECT_FALSE(QFileInfo::exists(group));
    QStringList left = QDir(app()).entryList(QDir::Files, QDir::Name);
    EXPECT_EQ(left, (QStringList{q("data.kvb"), q("data.qdb"), q("kvuninst.exe")}));
}

// The product as a desktop user meets it: in the application menu after the setup, started
// from there by the desktop's own launcher (which knows nothing of the machine folder), and
// gone from the menu with the uninstaller, with another program's entry left as it was.
TEST_F(Product, ReachesTheDesktopsMenuAndLeavesItWithTheUninstaller) {
    // A user of its own: HOME and the desktop's data folder (XDG_DATA_HOME) are the machine's.
    struct Home {
        QByteArray before = qgetenv("HOME");
        ~Home() { qputenv("HOME", before); }
    } home;
    QDir().mkpath(machine.root() + q("/home"));
    qputenv("HOME", (machine.root() + q("/home")).toUtf8());
    ASSERT_EQ(qgetenv("XDG_DATA_HOME"), (machine.root() + q("/data")).toUtf8());
    const QString apps = win::startmenu::applicationsFolder();
    const QByteArray foreign = "[Desktop Entry]\nType=Application\nName=Other\nExec=other\n";
    writeFile(apps + q("/other-program.desktop"), foreign);

    runSetup();
    ASSERT_EQ(exits, (std::vector<int>{ExitSuccess}));
    const QString organizer = win::startmenu::entryPath(q("Kestrova"), q("Kestrova"));
    const QString reminder = win::startmenu::entryPath(q("Kestrova"), q("KV Reminder"));
    // The help file's shortcut is a document's: it has no entry.
    QStringList expected{QFileInfo(organizer).fileName(), QFileInfo(reminder).fileName(),
                         q("other-program.desktop")};
    expected.sort();
    EXPECT_EQ(QDir(apps).entryList(QDir::Files, QDir::Name), expected);
    for (const auto& [entry, program] :
         {std::pair{organizer, q("Kestrova.exe")}, std::pair{reminder, q("KVRemind.exe")}}) {
        SCOPED_TRACE(entry.toStdString());
        EXPECT_EQ(kvtest::entryProblems(entry), QString());
        const QString text = QString::fromUtf8(kvtest::readAll(entry));
        EXPECT_TRUE(text.contains(q("\nExec=env KV_MACHINE=") + machine.root() + q(" \"") + app() +
                                  q("/") + program + q("\"\n")))
            << text.toStdString();
        const QString icon = QFileInfo(entry).completeBaseName();
        EXPECT_TRUE(text.contains(q("\nIcon=") + icon + q("\n")));
        EXPECT_TRUE(QFileInfo::exists(win::startmenu::iconsFolder() + q("/") + icon + q(".svg")));
    }

    // The launcher leaves the organizer behind; as the subreaper this process may end it.
    ASSERT_EQ(prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    QProcessEnvironment env = kvtest::desktopEnvironment();
    env.insert(q("KV_MSGBOX_LOG"), machine.root() + q("/boxes.log"));
    ASSERT_EQ(kvtest::launchEntry(organizer, env), QString());
    pid_t pid = 0;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            pid = runningProgram(app() + q("/Kestrova.exe"));
            return pid != 0 && QFileInfo::exists(app() + q("/data.qdb"));
        },
        60000));
    ASSERT_NE(pid, 0);
    // It runs in the machine it was installed into, which only its entry named.
    EXPECT_TRUE(kvtest::readAll(q("/proc/%1/environ").arg(pid))
                    .split('\0')
                    .contains("KV_MACHINE=" + machine.root().toUtf8()));
    EXPECT_FALSE(QFileInfo::exists(machine.root() + q("/data/kestrova")));
    ::kill(pid, SIGTERM);
    int status = 0;
    if (!QTest::qWaitFor([&] { return ::waitpid(pid, &status, WNOHANG) == pid; }, 30000)) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
    }
    prctl(PR_SET_CHILD_SUBREAPER, 0);

    uninstallFromEntry();
    EXPECT_EQ(QDir(apps).entryList(QDir::Files), QStringList{q("other-program.desktop")});
    EXPECT_EQ(kvtest::readAll(apps + q("/other-program.desktop")), foreign);
    EXPECT_TRUE(QDir(win::startmenu::iconsFolder()).isEmpty());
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
