// The organizer killed while the box "... session has been ended." waits, as a logout or a
// power cut would: after a restart no session is in progress and its courses are in the
// education file, so the student can start the next one.
#include "organizer/app/Startup.h"
#include "organizer/core/DbHelpers.h"
#include "organizer/core/Settings.h"
#include "organizer/core/WindowState.h"
#include "organizer/mainwin/frmMain.h"
#include "organizer/session/frmCurrent.h"
#include "organizer/session/frmEndSession.h"
#include "organizer/session/frmNewSession.h"
#include "platform/jet/JetDatabase.h"
#include "platform/machine/Machine.h"
#include "tests/organizer/core/OrganizerTest.h"
#include "tests/support/ProjectRows.h"
#include "tests/support/StoredRows.h"
#include "tests/support/WindowDriver.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QProcess>
#include <unistd.h>

namespace {

using kvtest::q;

const char* rootVariable = "KV_TEST_KILLED_END_ROOT";
const char* programVariable = "KV_TEST_KILLED_END_PROGRAM";
const char* boxWaits = "box waits: ";
const QDateTime Today(QDate(1996, 10, 14), QTime(10, 0));

// Run by the test below as a process of its own: the organizer started on the test's machine,
// its session ended through the navigator, the Schedule tab and the dialog with the dump asked
// for. The first box says that it waits and waits until the process is killed.
TEST(KilledEnd, Organizer) {
    const QString root = qEnvironmentVariable(rootVariable);
    if (root.isEmpty())
        GTEST_SKIP() << "runs as the second process of the test below";
    win::machine::setRoot(root);
    win::machine::setProgramFolder(qEnvironmentVariable(programVariable));
    vb::setClock([] { return Today; });
    vb::setMsgBoxResponder([](const vb::MsgBoxCall& call) -> int {
        QString prompt = call.prompt;
        prompt.replace(QLatin1Char('\r'), QLatin1Char('|'));
        std::printf("%s%s\n", boxWaits, prompt.toUtf8().constData());
        std::fflush(stdout);
        for (;;)
            ::pause();
    });
    kv::ProvideCurrentSessionWindow();
    kv::ProvideNewSessionWindow();
    kv::Main(QString());
    kv::frmMain* main = kv::MainForm.loaded();
    ASSERT_NE(main, nullptr);
    kvtest::click(main->lblNavigator[1]);
    kv::frmCurrent* current = kv::CurrentForm.loaded();
    ASSERT_NE(current, nullptr);
    kvtest::click(current->Schedule.cmdEndSession);
    kv::frmEndSession* dialog = kv::EndSessionForm.loaded();
    ASSERT_NE(dialog, nullptr);
    dialog->end_DumpCheck.click();
    kvtest::click(dialog->end_YesBtn);
    ADD_FAILURE() << "the end of the session showed no box";
}

class KilledSessionEnd : public kvtest::OrganizerTest {
protected:
    void TearDown() override {
        delete kv::NewSessionForm.loaded();
        delete kv::EndSessionForm.loaded();
        OrganizerTest::TearDown();
    }

    // A student in the Fall 1996 session with one course, its instructor and a project, as
    // an earlier run of the organizer left them.
    void sessionInProgress() {
        openTemplateCopy();
        for (const char* sql :
             {"INSERT INTO [INSTRUCTOR] ([ID],[Last],[First]) VALUES (1, \"Lovelace\", \"Ada\");",
              "INSERT INTO [COURSE - General] VALUES (101, \"MATH101\", 4, \"Calculus I\", 1, "
              "\"0\", 1, \"0\");",
              "INSERT INTO [COURSE - Availability] ([Internal], [MONFrom]) VALUES (101, "
              "\" 9:00\");"})
            kv::MainDb->Execute(q(sql), jet::dbFailOnError);
        kvtest::addProjectRow({"Essay", "Cells", "Gotta do it", "Calculus I", "10 20 96", "Set", "",
                               "", "", "", "PR"});
        kv::MainDb->Close();
        kv::MainDb.reset();
        kv::ProgramSettings.DataSource = windowsPath(q("data.qdb"));
        kv::SaveProgramSettings();
        kv::SemesterDates.b0 = q("09/03/96");
        kv::SemesterDates.e0 = q("12/20/96");
        kv::SemesterDates.b2 = q("01/21/97");
        kv::SemesterDates.e2 = q("05/16/97");
        kv::SemesterDates.CurSession = q("Fall 1996");
        kv::SaveSemesterDates();
        resetOrganizer();
    }

    // The organizer of the test below, ended by the system while its box waits; the prompt
    // of that box.
    QString killWhileTheBoxWaits() {
        QProcess organizer;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(rootVariable), machine.root());
        env.insert(QString::fromLatin1(programVariable), machine.programFolderLinux());
        organizer.setProcessEnvironment(env);
        organizer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        organizer.start(QCoreApplication::applicationFilePath(),
                        {q("--gtest_filter=KilledEnd.Organizer")});
        QByteArray out;
        while (!out.contains(boxWaits) && organizer.waitForReadyRead(60000))
            out += organizer.readAllStandardOutput();
        const qsizetype at = out.indexOf(boxWaits);
        organizer.kill();
        organizer.waitForFinished(60000);
        EXPECT_NE(at, -1) << out.toStdString();
        if (at < 0)
            return QString();
        const qsizetype begin = at + qsizetype(qstrlen(boxWaits));
        return QString::fromUtf8(out.mid(begin, out.indexOf('\n', begin) - begin));
    }
};

TEST_F(KilledSessionEnd, AfterARestartNoSessionIsInProgressAndItsCoursesAreArchived) {
    machine.setNow(Today);
    sessionInProgress();
    EXPECT_EQ(killWhileTheBoxWaits(),
              q("Fall 1996 session has been ended.|Data rewritten successfully."));

    restart();
    ASSERT_NE(kv::MainForm.loaded(), nullptr);
    EXPECT_EQ(kv::SemesterDates.CurSession, QString());
    EXPECT_EQ(kv::CurrentSession, QString());
    EXPECT_EQ(kv::MainForm.loaded()->Caption(), q("Kestrova\u2122"));
    EXPECT_EQ(kvtest::storedRows(machine, "SELECT Code, Instructor, Grade, Completed FROM "
                                          "\"COURSE - Finished\";"),
              QStringList{q("MATH101|Lovelace|0|1996 Fall")});
    EXPECT_EQ(kvtest::storedRows(machine, "SELECT count(*) FROM \"COURSE - General\";"),
              QStringList{q("0")});
    // The dump had not begun: the project stays, as after an end without it.
    EXPECT_EQ(kvtest::storedRows(machine, "SELECT Identifier FROM \"PROJECT\";"),
              QStringList{q("Essay")});
    EXPECT_FALSE(exists(q("prjFall6.txt")));
    EXPECT_TRUE(prompts().isEmpty()) << prompts().join(q(" | ")).toStdString();

    // The navigator offers the next session.
    kv::ProvideCurrentSessionWindow();
    kv::ProvideNewSessionWindow();
    kvtest::click(kv::MainForm.loaded()->lblNavigator[1]);
    EXPECT_EQ(kv::CurrentForm.loaded(), nullptr);
    ASSERT_NE(kv::NewSessionForm.loaded(), nullptr);
    EXPECT_TRUE(kv::NewSessionForm.loaded()->isVisible());
}

} // namespace
