/*
 * Ends a running session through the Current Session window and its dialog, and checks the archive
 * of courses, the stored settings, the message boxes and the dump of project and exam items. The
 * helpers fill the data file by SQL, openEndDialog and endSession do the clicking, and finished,
 * current, rows and prompts read the result back. The order the tests hold to is archive,
 * settings, first box, dump, second box. A failed archive stops all that follows, while a failed
 * dump does not bring the session back. Ending clears the session, so loops that end it set Fall
 * 2026 again.
 */
#include "organizer/session/SessionEnd.h"
#include "organizer/session/frmEndSession.h"
#include "organizer/session/frmNewSession.h"
#include "tests/organizer/session/CourseRows.h"
#include "tests/organizer/session/SessionFixture.h"
#include "tests/support/HiveReplaces.h"

#include <QDir>
#include <QMap>

namespace {

using namespace kvtest;

const QString Product = QStringLiteral("Kestrova\u2122");
// The same text is expected whether there is no course at all or an instructor cannot be found.
const QString FailedSave = QStringLiteral("Error: 1016\r\nCannot save due to an error.");

class SessionEnd : public SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        // Brings the store in line with memory, so a test can tell from both that the session
        // stayed or ended.
        kv::SaveSemesterDates();
        // The title carries the session, as it does while one runs, so a test can see that ending
        // cuts it back to the product.
        kv::ProgramSettings.MainTitle = Product + QStringLiteral("-Fall 2026");
    }
    void TearDown() override {
        // A test that stops early can leave the dialog open; after a normal end this deletes null,
        // which does nothing.
        delete kv::EndSessionForm.loaded();
        SessionTest::TearDown();
    }

    // The first name is the same for all, as the archive takes just the last name.
    static void addInstructor(int id, const char* last) {
        execute(QStringLiteral("INSERT INTO [INSTRUCTOR] ([ID],[Last],[First]) VALUES (%1, %2, "
                               "\"X\");")
                    .arg(id)
                    .arg(kv::Quote(QString::fromLatin1(last))));
    }
    // The instructor is given by ID, where -1 is the row that stands for none.
    static void addCourse(int internal, const char* code, const char* description, int credits,
                          int instructor, int requirement) {
        // The values go in by position, so their order must be the table's: the credits come
        // before the description, although the parameters have them the other way round.
        execute(QStringLiteral("INSERT INTO [COURSE - General] VALUES (%1, %2, %3, %4, %5, \"0\", "
                               "%6, \"0\");")
                    .arg(internal)
                    .arg(kv::Quote(QString::fromLatin1(code)))
                    .arg(credits)
                    .arg(kv::Quote(QString::fromLatin1(description)))
                    .arg(instructor)
                    .arg(requirement));
        // A course has a row in two tables, tied by Internal, and ending the session has to empty
        // both.
        execute(QStringLiteral("INSERT INTO [COURSE - Availability] ([Internal], [MONFrom]) "
                               "VALUES (%1, \" 9:00\");")
                    .arg(internal));
    }
    QStringList finished() const {
        return storedRows(machine, "SELECT Code, Description, Instructor, Grade, Credits, "
                                   "Requirement, Completed, Transfer, \"From\" FROM "
                                   "\"COURSE - Finished\" ORDER BY ID;");
    }
    // UNION ALL keeps duplicates: a course gives two entries, one for each table, so a row left
    // behind in either one shows.
    QStringList current() const {
        return storedRows(machine, "SELECT Internal FROM \"COURSE - General\" UNION ALL "
                                   "SELECT Internal FROM \"COURSE - Availability\";");
    }
    QString dumpPath() const { return machine.programFolderLinux() + QStringLiteral("/prjFall6.txt"); }

    // The Current Session window on its Schedule tab, then its End session button.
    kv::frmEndSession& openEndDialog() {
        kv::frmCurrent& w = open(0);
        click(w.Schedule.cmdEndSession);
        kv::frmEndSession* dialog = kv::EndSessionForm.loaded();
        // An expectation, because gtest's ASSERT macros cannot be used in a function that returns
        // a value.
        EXPECT_NE(dialog, nullptr);
        return *dialog;
    }
    // The dump box is off in a new dialog, so it is clicked just when the dump is wanted.
    static void endSession(kv::frmEndSession& dialog, bool dump) {
        if (dump)
            dialog.end_DumpCheck.click();
        click(dialog.end_YesBtn);
        // Completes the posted deletions, so that afterwards loaded gives null for the closed
        // windows.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

// The archive puts the year first. The dump's name is made of prj, the first four letters of the
// session and one digit of the year, so Spring 1996 gives prjSpri6.txt. Fall 1996 and Fall 2026
// share the name prjFall6.txt.
TEST_F(SessionEnd, NamesOfTheSession) {
    const struct {
        const char *session, *yearFirst, *dump;
    } cases[] = {{"Fall 1996", "1996 Fall", "prjFall6.txt"},
                 {"Spring 1996", "1996 Spring", "prjSpri6.txt"},
                 {"Summer 1996", "1996 Summer", "prjSumm6.txt"},
                 {"Winter 1996", "1996 Winter", "prjWint6.txt"}};
    for (const auto& c : cases) {
        EXPECT_EQ(kv::YearFirstSession(QString::fromLatin1(c.session)), QString::fromLatin1(c.yearFirst));
        EXPECT_EQ(kv::DumpFileName(QString::fromLatin1(c.session)), QString::fromLatin1(c.dump));
    }
}

// The courses move with their instructors' names, a course without instructor with the name
// of the row that stands for none; the dump is written, the table emptied, and the titles,
// menus and hive say "no session".
TEST_F(SessionEnd, EndingMovesTheCoursesAndDumpsTheItems) {
    addInstructor(1, "Lovelace");
    addCourse(101, "MATH101", "Calculus I", 4, 1, 1);
    addCourse(303, "HIS", "History", 2, -1, 3);
    // The last field tells the kinds apart, PR for a project and EX for an exam. The line break in
    // the notes must reach the dump as it is.
    addRow({"Essay", "Cells", "Gotta do it", "Biology", "10 20 26", "Set", "line 1\r\nline 2", "",
            "", "", "PR"});
    addRow({"Midterm", "", "Final", "Biology", "Set", "Set", "", "", "", "0", "EX"});
    kv::frmMain& main = kv::MainForm();
    main.show();
    kv::frmEndSession& dialog = openEndDialog();
    EXPECT_EQ(dialog.Caption(), QStringLiteral("End session Fall 2026"));
    EXPECT_EQ(dialog.end_DumpCheck.Value(), 0);
    // The window is hidden and not destroyed while the dialog is up, since loaded still gives it.
    EXPECT_FALSE(kv::CurrentForm.loaded()->isVisible());
    endSession(dialog, true);

    // Traced for the second course: 2 credits, instructor -1 and requirement 3 become Assigned,
    // grade 0, credits 2, requirement 3, with Fall 2026 turned into 2026 Fall.
    EXPECT_EQ(finished(), (QStringList{"MATH101|Calculus I|Lovelace|0|4|1|2026 Fall|0|",
                                       "HIS|History|Assigned|0|2|3|2026 Fall|0|"}));
    EXPECT_TRUE(current().isEmpty());
    EXPECT_TRUE(rows().empty());
    const QString folder = machine.programFolder() + QLatin1Char('\\');
    // The end is reported first, then the dump in a box of its own.
    EXPECT_EQ(prompts(), (QStringList{"Fall 2026 session has been ended.\rData rewritten successfully.",
                                      "Fall 2026 project data has been dumped into\r" + folder +
                                          "prjFall6.txt"}));
    for (const auto& box : machine.boxes) {
        EXPECT_EQ(box.title, QStringLiteral("End session"));
        EXPECT_EQ(box.buttons, vb::vbInformation);
    }
    // The file is compared byte for byte, so the blank at the end of the framed lines and the CR
    // LF pairs count as well.
    const QByteArray banner(" ********************************* \r\n"
                            " ** Project/Exam data dump file ** \r\n"
                            " **   Created by  Kestrova      ** \r\n"
                            " **  at session end (on demand) ** \r\n"
                            " ********************************* \r\n"
                            "\r\n"
                            " Session: Fall 2026\r\n"
                            "\r\n");
    // Stands before each record, not just between two of them.
    const QByteArray separator(" ****************************** \r\n"
                               " * DUMPED PROJECT/EXAM RECORD * \r\n"
                               " ****************************** \r\n"
                               "\r\n");
    // An exam has no topic, so that heading is missing from its record. Its empty notes still give
    // an empty line before the end mark, and a due date without a value is written as "Set".
    EXPECT_EQ(readAll(dumpPath()),
              banner + separator +
                  "[PROJECT ID]\r\nEssay\r\n[TOPIC]\r\nCells\r\n[COURSE]\r\nBiology\r\n[DUE]\r\n"
                  "10 20 26\r\n[NOTES]\r\nline 1\r\nline 2\r\n" +
                  separator +
                  "[EXAM SUBJECT]\r\nMidterm\r\n[COURSE]\r\nBiology\r\n[DUE]\r\nSet\r\n"
                  "[NOTES]\r\n\r\n***END OF DATA DUMP\r\n");
    EXPECT_EQ(kv::CurrentSession, QString());
    // Memory and store are checked apart, since the next start of the program would read the
    // stored value.
    EXPECT_EQ(kv::LoadSemesterDates().CurSession, QString());
    EXPECT_EQ(kv::SemesterDates.SessionBegin, QString());
    EXPECT_EQ(kv::ProgramSettings.MainTitle, Product);
    EXPECT_EQ(kv::ProgramSettings.ShortTitle, Product);
    EXPECT_EQ(main.Caption(), Product);
    EXPECT_FALSE(main.SHSCurrent.Enabled());
    EXPECT_TRUE(main.SHDates.Enabled());
    // Ending destroys the hidden Current Session window along with the dialog.
    EXPECT_EQ(kv::CurrentForm.loaded(), nullptr);
    EXPECT_EQ(kv::EndSessionForm.loaded(), nullptr);
    const QString hive = QString::fromUtf8(readAll(machine.root() + QStringLiteral("/user.reg")));
    // The hive holds a single blank for no session, while LoadSemesterDates gives an empty string,
    // so code that reads the raw value must not expect it to be empty.
    EXPECT_TRUE(hive.contains(QStringLiteral("\"CurSession\"=\" \""))) << hive.toStdString();
}

// A course without instructor keeps the name of the data file's row for none; a data file
// without that row still ends its session, with no name for such a course.
TEST_F(SessionEnd, ACourseWithoutInstructorKeepsTheNameOfTheRowForNone) {
    const struct {
        const char* name;
        const char* change;
        const char* archived;
    } cases[] = {
        {"the template's row", "", "HIS|History|Assigned|0|2|3|2026 Fall|0|"},
        {"a row renamed", "UPDATE [INSTRUCTOR] SET [Last]=\"Staff\" WHERE [ID]=-1;",
         "HIS|History|Staff|0|2|3|2026 Fall|0|"},
        {"no such row", "DELETE FROM [INSTRUCTOR] WHERE [ID]=-1;",
         "HIS|History||0|2|3|2026 Fall|0|"},
    };
    kv::MainForm().show();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // An empty text means that the case leaves the instructor table alone.
        if (*c.change)
            execute(QString::fromLatin1(c.change));
        addCourse(303, "HIS", "History", 2, -1, 3);
        machine.boxes.clear();
        endSession(openEndDialog(), false);
        // Without the dump there is one box, the one that reports the end.
        EXPECT_EQ(prompts().size(), 1);
        EXPECT_EQ(finished(), QStringList{QString::fromLatin1(c.archived)});
        EXPECT_EQ(kv::CurrentSession, QString());
        // Puts the start back for the next case: an empty archive, and Fall 2026 both in memory
        // and in the store.
        execute(QStringLiteral("DELETE FROM [COURSE - Finished];"));
        kv::SemesterDates.CurSession = kv::CurrentSession = QStringLiteral("Fall 2026");
        kv::SaveSemesterDates();
    }
}

// Once the courses are archived the settings end the session, in one write, before the box
// that says so: a kill while it waits cannot leave a session without its courses.
TEST_F(SessionEnd, TheSettingsEndTheSessionBeforeAnyBox) {
    addCourse(101, "MATH101", "Calculus I", 4, -1, 1);
    addRow({"Essay", "Cells", "Gotta do it", "Biology", "10 20 26", "Set", "", "", "", "", "PR"});
    kv::MainForm().show();
    kv::frmEndSession& dialog = openEndDialog();
    // The watch starts with the dialog already open, so what was saved before the click on Yes is
    // not counted.
    kvtest::HiveReplaces replaces(machine.root());
    ASSERT_TRUE(replaces.watching());
    QStringList seen;
    // The first call comes while the box about the ended session waits, which lets the test look
    // at the state a kill would leave at that moment.
    vb::setMsgBoxResponder([&](const vb::MsgBoxCall& call) {
        seen << call.prompt;
        if (seen.size() == 1) {
            // The Current Session window's place as it closes, then the settings.
            EXPECT_EQ(replaces.take(), (QMap<QString, int>{{QStringLiteral("user.reg"), 2}}));
            EXPECT_EQ(kv::LoadSemesterDates().CurSession, QString());
            EXPECT_EQ(finished().size(), 1);
            EXPECT_EQ(rows().size(), 1u); // the dump follows the box
        }
        return vb::vbOK;
    });
    endSession(dialog, true);
    // An assertion, because the next lines index into the list.
    ASSERT_EQ(seen.size(), 2);
    EXPECT_TRUE(seen[0].startsWith(QStringLiteral("Fall 2026 session has been ended.")));
    EXPECT_TRUE(seen[1].startsWith(QStringLiteral("Fall 2026 project data has been dumped")));
    EXPECT_TRUE(QFileInfo::exists(dumpPath()));
    EXPECT_TRUE(rows().empty());
    EXPECT_TRUE(replaces.take().isEmpty()); // the settings are written once
}

// Whatever fails in the archive leaves the courses, the education file and the session as
// they were.
TEST_F(SessionEnd, AFailedArchiveChangesNothing) {
    const struct {
        const char* name;
        std::function<void()> setUp;
    } cases[] = {
        {"no course", [] {}},
        {"an instructor without row",
         [] {
             // Course 101 could be archived by itself. Course 202 names instructor 99, who does
             // not exist, so both must stay: the archive takes all courses or none.
             addCourse(101, "MATH101", "Calculus I", 4, -1, 1);
             addCourse(202, "PHY", "Physics", 3, 99, 1);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.setUp();
        const QStringList before = current();
        machine.boxes.clear();
        // The dump is asked for, yet a single box is expected below, because a failed archive ends
        // the work before the dump.
        endSession(openEndDialog(), true);
        EXPECT_EQ(prompts(), QStringList{FailedSave});
        EXPECT_TRUE(finished().isEmpty());
        EXPECT_EQ(current(), before);
        EXPECT_EQ(kv::CurrentSession, QStringLiteral("Fall 2026"));
        EXPECT_EQ(kv::LoadSemesterDates().CurSession, QStringLiteral("Fall 2026"));
        // Both windows go away after a failure too, although the session goes on.
        EXPECT_EQ(kv::EndSessionForm.loaded(), nullptr);
        EXPECT_EQ(kv::CurrentForm.loaded(), nullptr);
    }
}

// The dump says what became of it; nothing is deleted unless the whole file was written.
TEST_F(SessionEnd, TheDumpReportsAndKeepsWhatItCouldNotWrite) {
    const struct {
        const char* name;
        // items adds one project to dump, and blockFile makes the file impossible to write.
        bool items, blockFile;
        const char* prompt;
        bool fileWritten;
    } cases[] = {
        {"empty table", false, false, "Fall 2026 project file contained 0 entries.", false},
        {"file cannot be written", true, true,
         "Fall 2026 project data could not be removed/dumped due to an error.", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        addCourse(101, "MATH101", "Calculus I", 4, -1, 1);
        if (c.items)
            addRow({"Essay", "Cells", "Gotta do it", "Biology", "10 20 26", "Set", "", "", "", "",
                    "PR"});
        // A folder with the dump's own name takes its place, so a file of that name cannot be
        // created.
        if (c.blockFile)
            QDir().mkpath(dumpPath());
        machine.boxes.clear();
        kv::MainForm().show();
        endSession(openEndDialog(), true);
        // The first box reports the ended session; the second, checked next, tells what became of
        // the dump.
        ASSERT_EQ(prompts().size(), 2);
        EXPECT_EQ(prompts()[1], QString::fromLatin1(c.prompt));
        // The item is still in the table when its file could not be written.
        EXPECT_EQ(rows().size(), c.items ? 1u : 0u);
        // isFile is false for the folder that blocks the name, so it does not pass for a dump.
        EXPECT_EQ(QFileInfo(dumpPath()).isFile(), c.fileWritten);
        EXPECT_EQ(kv::CurrentSession, QString()); // the session has ended all the same
        // Removes the blocking folder; where there is none, the call changes nothing.
        QDir(dumpPath()).removeRecursively();
        execute(QStringLiteral("DELETE FROM [PROJECT];"));
        kv::SemesterDates.CurSession = kv::CurrentSession = QStringLiteral("Fall 2026");
    }
}

// Without the dump the items stay; Abort closes the dialog and leaves the window hidden.
TEST_F(SessionEnd, WithoutTheDumpTheItemsStay) {
    addCourse(101, "MATH101", "Calculus I", 4, -1, 1);
    addRow({"Essay", "Cells", "Gotta do it", "Biology", "10 20 26", "Set", "", "", "", "", "PR"});
    kv::MainForm().show();
    kv::frmEndSession& dialog = openEndDialog();
    // Aborting archives nothing and leaves the session as it was, so it can still be ended below.
    click(dialog.end_NoBtn);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(kv::EndSessionForm.loaded(), nullptr);
    ASSERT_NE(kv::CurrentForm.loaded(), nullptr);
    EXPECT_FALSE(kv::CurrentForm.loaded()->isVisible());
    EXPECT_EQ(finished().size(), 0);

    // Goes through the navigator window again, which shows that an abort does not stand in the way
    // of a later end.
    endSession(openEndDialog(), false);
    EXPECT_EQ(finished().size(), 1);
    // The project outlives its session when no dump is asked for: the row stays, no file appears,
    // and one box is shown.
    EXPECT_EQ(rows().size(), 1u);
    EXPECT_FALSE(QFileInfo::exists(dumpPath()));
    EXPECT_EQ(prompts().size(), 1);
}

} // namespace
