#include "common/DateText.h"
#include "platform/machine/Machine.h"
#include "tests/organizer/session/SessionFixture.h"

#include <QDir>

namespace {

using kvtest::ProjectRow;
using kvtest::SessionTest;
using kvtest::Today;

QString slash(const QDate& date) {
    return common::toSlashDateText(date);
}
QString spaced(const QDate& date) {
    return common::toSpacedDateText(date);
}

class ProjectTab : public SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        addCourse(QStringLiteral("Biology"));
    }
    kv::frmCurrent& openOnCourse(int tab) {
        kv::frmCurrent& w = open(tab);
        choose(tab == 2 ? w.cbxPrjDescription : w.cbxExmDescription, QStringLiteral("Biology"));
        return w;
    }
    // A new project on the chosen course, ready for Apply.
    void enter(kv::frmCurrent& w, const QString& identifier, const QString& topic) {
        click(w.cmdNew);
        type(w.cbxPrjIdentifier, identifier);
        type(*w.tbxPrjTopic.editor(), topic);
        choose(w.cbxPrjImportance, QStringLiteral("Gotta do it"));
    }
};

TEST_F(ProjectTab, TypedTextsReachTheDataFileAndComeBackUnchanged) {
    const struct {
        const char* identifier;
        const char* topic;
    } cases[] = {
        {"Essay \"Why\"", "A \"quoted\" topic"},     {"[Lab] 3", "Brackets [PROJECT] and ]"},
        {"Part *", "Stars * and ? and #"},           {"Course", "Topic"},
        {"Kind", "\"\" ; DROP TABLE [PROJECT]; --"},
    };
    kv::frmCurrent& w = openOnCourse(2);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.identifier);
        const QString identifier = QString::fromLatin1(c.identifier);
        const QString topic = QString::fromLatin1(c.topic);
        enter(w, identifier, topic);
        click(w.cmdApply);
        EXPECT_FALSE(w.cmdApply.isEnabled());
        // Chosen again from the course's list, it shows what was typed.
        choose(w.cbxPrjDescription, QStringLiteral("Biology"));
        choose(w.cbxPrjIdentifier, identifier);
        EXPECT_EQ(w.cbxPrjIdentifier.Text(), identifier);
        EXPECT_EQ(w.tbxPrjTopic.Text(), topic);
        EXPECT_TRUE(w.cmdRemove.isEnabled());
    }
    EXPECT_TRUE(machine.boxes.empty());
    const std::vector<ProjectRow> stored = rows();
    ASSERT_EQ(stored.size(), std::size(cases));
    for (size_t i = 0; i < stored.size(); ++i) {
        EXPECT_EQ(stored[i].Identifier, QString::fromLatin1(cases[i].identifier));
        EXPECT_EQ(stored[i].Topic, QString::fromLatin1(cases[i].topic));
        EXPECT_EQ(stored[i].Kind, QStringLiteral("PR"));
        EXPECT_EQ(stored[i].DueDate, QStringLiteral("Set"));
    }
}

// Blanks around an identifier are no part of it: the save replaces the stored row.
TEST_F(ProjectTab, IdentifiersAreTrimmedSoNoTwinIsMade) {
    addRow({"Essay", "Old", "Choice", "Biology", "Set", "Set", "", "", "", "", "PR"});
    kv::frmCurrent& w = openOnCourse(2);
    enter(w, QStringLiteral("  Essay "), QStringLiteral("New"));
    click(w.cmdApply);
    const std::vector<ProjectRow> stored = rows();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].Identifier, QStringLiteral("Essay"));
    EXPECT_EQ(stored[0].Topic, QStringLiteral("New"));
    EXPECT_EQ(w.cbxPrjIdentifier.Text(), QStringLiteral("Essay"));

    click(w.cmdNew);
    type(w.cbxPrjIdentifier, QStringLiteral(" Essay"));
    ASSERT_TRUE(w.DeleteProjectRow(QStringLiteral("pr"), QStringLiteral(" Essay "),
                                   QStringLiteral("Biology")));
    EXPECT_TRUE(rows().empty());
}

TEST_F(ProjectTab, LoadingWarnsOfOverdueProjectsAndPastExams) {
    const struct {
        const char* name;
        ProjectRow row;
        const char* prompt; // "" for none
        const char* title;
    } cases[] = {
        {"project due yesterday",
         {"A", "t", "Choice", "Biology", spaced(Today.addDays(-1)), "Set", "", "", "", "", "PR"},
         "This project is now overdue by 1 days.",
         "Kestrova reminder..."},
        {"project ten days late",
         {"B", "t", "Choice", "Biology", spaced(Today.addDays(-10)), "Set", "", "", "", "", "PR"},
         "This project is now overdue by 10 days.",
         "Kestrova reminder..."},
        {"project due today",
         {"C", "t", "Choice", "Biology", spaced(Today), "Set", "", "", "", "", "PR"},
         "",
         ""},
        {"project turned in",
         {"D", "t", "Choice", "Biology", "", "", "", "", "B+", slash(Today.addDays(-3)), "PR"},
         "",
         ""},
        {"exam yesterday, not taken",
         {"E", "", "Final", "Biology", spaced(Today.addDays(-1)), "Set", "", "", "", "0", "EX"},
         "This exam has been scheduled for 10/13/26\rPlease adjust your records or set new date "
         "if moved.",
         "Adjust your record"},
        {"exam yesterday, taken",
         {"F", "", "Final", "Biology", spaced(Today.addDays(-1)), "Set", "", "", "A", "1", "EX"},
         "",
         ""},
    };
    for (const auto& c : cases)
        addRow(c.row);
    kv::frmCurrent& w = open(2);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        machine.boxes.clear();
        const bool exam = c.row.Kind == QLatin1String("EX");
        chooseTab(w, exam ? 3 : 2);
        choose(exam ? w.cbxExmDescription : w.cbxPrjDescription, QStringLiteral("Biology"));
        choose(exam ? w.cbxExmSubject : w.cbxPrjIdentifier, c.row.Identifier);
        if (*c.prompt) {
            ASSERT_EQ(machine.boxes.size(), 1u);
            EXPECT_EQ(machine.boxes[0].prompt, QString::fromLatin1(c.prompt));
            EXPECT_EQ(machine.boxes[0].title, QString::fromLatin1(c.title));
            EXPECT_EQ(machine.boxes[0].buttons, vb::vbExclamation);
        } else {
            EXPECT_TRUE(machine.boxes.empty());
        }
        EXPECT_FALSE(w.cmdApply.isEnabled());
        EXPECT_TRUE(w.cmdRemove.isEnabled());
    }
    // A turned-in project shows its grade and no dates; a taken exam keeps its dates.
    chooseTab(w, 2);
    choose(w.cbxPrjDescription, QStringLiteral("Biology"));
    choose(w.cbxPrjIdentifier, QStringLiteral("D"));
    EXPECT_EQ(w.btnPrjDueDate.Caption(), QString());
    EXPECT_FALSE(w.btnPrjDueDate.isEnabled());
    EXPECT_EQ(w.tbxPrjGrade.Text(), QStringLiteral("B+"));
    EXPECT_TRUE(w.tbxPrjGrade.isEnabled());
}

TEST_F(ProjectTab, DueDateSetsTheAutomaticReminder) {
    kv::ProgramSettings.AutoRemind = 3;
    kv::frmCurrent& w = openOnCourse(2);
    enter(w, QStringLiteral("Essay"), QStringLiteral("Cells"));
    // Due tomorrow: the reminder three days before has passed already, and stays.
    pickWith(w.btnPrjDueDate, Today.addDays(1));
    EXPECT_EQ(w.btnPrjDueDate.Caption(), QStringLiteral("10/15/26"));
    EXPECT_EQ(w.btnPrjRemindDate.Caption(), QStringLiteral("10/12/26"));
    click(w.cmdApply);
    EXPECT_EQ(rows().back().Remind, QStringLiteral("10 12 26"));
    EXPECT_EQ(rows().back().DueDate, QStringLiteral("10 15 26"));

    // A dated due button clears both dates without the picker.
    click(w.btnPrjDueDate);
    EXPECT_EQ(w.btnPrjDueDate.Caption(), QStringLiteral("Set"));
    EXPECT_EQ(w.btnPrjRemindDate.Caption(), QStringLiteral("Set"));
    EXPECT_TRUE(w.cmdApply.isEnabled());
    EXPECT_TRUE(machine.boxes.empty());
}

TEST_F(ProjectTab, ReminderNeedsADueDateAndAFutureDay) {
    kv::frmCurrent& w = openOnCourse(3);
    type(w.cbxExmSubject, QStringLiteral("Quiz"));
    click(w.btnExmRemindDate);
    EXPECT_EQ(prompts(), QStringList{QStringLiteral("Error: 1024\r\n")});

    machine.boxes.clear();
    pickWith(w.btnExmDueDate, QDate(2026, 11, 2));
    pickWith(w.btnExmRemindDate, Today.addDays(-1));
    EXPECT_EQ(prompts(),
              QStringList{QStringLiteral("Error: 1025\r\nDate exceeds limits or in the past.")});
    EXPECT_EQ(w.btnExmRemindDate.Caption(), QStringLiteral("Set"));
    pickWith(w.btnExmRemindDate, Today);
    EXPECT_EQ(w.btnExmRemindDate.Caption(), QStringLiteral("10/14/26"));
}

TEST_F(ProjectTab, TurnInDateComesFromThePickerAndNotFromTheFuture) {
    kv::frmCurrent& w = openOnCourse(2);
    enter(w, QStringLiteral("Essay"), QStringLiteral("Cells"));
    pickWith(w.btnPrjDueDate, QDate(2026, 11, 2));

    click(w.chkPrjTurnedIn);
    ASSERT_TRUE(w.tbxPrjTurnInDate.isEnabled());
    EXPECT_FALSE(w.btnPrjDueDate.isEnabled());
    pickWith(*w.tbxPrjTurnInDate.editor(), Today.addDays(1));
    EXPECT_EQ(prompts(), QStringList{QStringLiteral("Sorry, this cannot be a future date")});
    EXPECT_EQ(w.tbxPrjTurnInDate.Text(), QString());

    // A key in the box opens the picker too, and never reaches the box.
    whenPickerShows([](kv::Calendar& picker) { doubleClickDay(picker, Today); });
    QTest::keyClick(w.tbxPrjTurnInDate.editor(), Qt::Key_5);
    EXPECT_EQ(w.tbxPrjTurnInDate.Text(), QStringLiteral("10/14/26"));
    EXPECT_EQ(w.btnPrjDueDate.Caption(), QString());
    EXPECT_EQ(w.btnPrjRemindDate.Caption(), QString());
    type(*w.tbxPrjGrade.editor(), QStringLiteral("A-"));
    click(w.cmdApply);
    EXPECT_EQ(rows().back().TurnedIn, QStringLiteral("10/14/26"));
    EXPECT_EQ(rows().back().DueDate, QString());
    EXPECT_EQ(rows().back().Grade, QStringLiteral("A-"));

    // Cancelling the turn-in date returns the project to open, both dates unset.
    cancelWith(*w.tbxPrjTurnInDate.editor());
    EXPECT_EQ(w.chkPrjTurnedIn.Value(), forms::CheckBox::vbUnchecked);
    EXPECT_EQ(w.btnPrjDueDate.Caption(), QStringLiteral("Set"));
    EXPECT_EQ(w.btnPrjRemindDate.Caption(), QStringLiteral("Set"));
    EXPECT_FALSE(w.tbxPrjTurnInDate.isEnabled());
    EXPECT_TRUE(w.cmdApply.isEnabled());
}

TEST_F(ProjectTab, KeyFiltersOfTheKeyFields) {
    addRow({"Essay", "Cells", "Choice", "Biology", "Set", "Set", "", "", "", "", "PR"});
    kv::frmCurrent& w = openOnCourse(2);

    type(w.cbxPrjDescription, QStringLiteral("x"));
    EXPECT_EQ(prompts(),
              QStringList{QStringLiteral(
                  "Error: 1018\r\nValue can only be selected. No new entries allowed.")});
    EXPECT_EQ(w.cbxPrjDescription.Text(), QStringLiteral("Biology"));

    // The detail opens with the third character of a new identifier.
    type(w.cbxPrjIdentifier, QStringLiteral("ab"));
    EXPECT_FALSE(w.tbxPrjTopic.isEnabled());
    EXPECT_FALSE(w.cmdApply.isEnabled());
    type(w.cbxPrjIdentifier, QStringLiteral("c"));
    EXPECT_TRUE(w.tbxPrjTopic.isEnabled());
    EXPECT_TRUE(w.cmdApply.isEnabled());

    // At most 40 characters, judged by the text the key would leave.
    type(w.cbxPrjIdentifier, QString(37, QLatin1Char('x')) + QStringLiteral("yz"));
    EXPECT_EQ(w.cbxPrjIdentifier.Text().size(), 40);
    QTest::keyClick(&w.cbxPrjIdentifier, Qt::Key_Backspace);
    EXPECT_EQ(w.cbxPrjIdentifier.Text().size(), 39);
    w.cbxPrjIdentifier.lineEdit()->setSelection(0, 5);
    type(w.cbxPrjIdentifier, QStringLiteral("QR"));
    EXPECT_EQ(w.cbxPrjIdentifier.Text(), QStringLiteral("QR") + QString(34, QLatin1Char('x')));

    // A stored project's identifier is read-only, the Delete key included.
    machine.boxes.clear();
    choose(w.cbxPrjIdentifier, QStringLiteral("Essay"));
    w.cbxPrjIdentifier.lineEdit()->setCursorPosition(0);
    QTest::keyClick(&w.cbxPrjIdentifier, Qt::Key_Delete);
    type(w.cbxPrjIdentifier, QStringLiteral("s"));
    EXPECT_EQ(w.cbxPrjIdentifier.Text(), QStringLiteral("Essay"));
    EXPECT_EQ(machine.boxes.size(), 1u);

    // A turned-in project keeps its topic.
    w.chkPrjTurnedIn.setFocus();
    QTest::keyClick(&w.chkPrjTurnedIn, Qt::Key_Space);
    type(*w.tbxPrjTopic.editor(), QStringLiteral("z"));
    w.tbxPrjTopic.setSelStart(0);
    QTest::keyClick(w.tbxPrjTopic.editor(), Qt::Key_Delete);
    EXPECT_EQ(w.tbxPrjTopic.Text(), QStringLiteral("Cells"));
}

// What the user changes marks the tab, by mouse or keyboard; what code changes never does.
TEST_F(ProjectTab, UserChangesMarkTheTabCodeChangesDoNot) {
    addRow({"Midterm", "", "Final", "Biology", "11 02 26", "Set", "notes", "C:\\Notes\\bio.txt", "",
            "0", "EX"});
    addRow({"Quiz 1", "", "Choice", "Biology", "10 20 26", "Set", "", "", "A", "1", "EX"});
    kv::frmCurrent& w = openOnCourse(3);
    EXPECT_EQ(w.cbxExmSubject.ListCount(), 2);
    choose(w.cbxExmSubject, QStringLiteral("Midterm"));
    EXPECT_EQ(w.tbxExmExternalFile.Text(), QStringLiteral("C:\\Notes\\bio.txt"));
    EXPECT_FALSE(w.cmdApply.isEnabled());
    EXPECT_TRUE(w.cmdRemove.isEnabled());

    const struct {
        const char* name;
        std::function<void()> change;
    } changes[] = {
        {"taken, by the keyboard",
         [&] {
             w.chkExmTaken.setFocus();
             QTest::keyClick(&w.chkExmTaken, Qt::Key_Space);
         }},
        {"importance, by the keyboard",
         [&] { pick(w.cbxExmImportance, QStringLiteral("Choice")); }},
        {"notes typed", [&] { type(*w.tbxExmNotes.editor(), QStringLiteral("B")); }},
        {"file typed", [&] { type(*w.tbxExmExternalFile.editor(), QStringLiteral("x")); }},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.name);
        choose(w.cbxExmSubject, QStringLiteral("Midterm"));
        ASSERT_FALSE(w.cmdApply.isEnabled());
        c.change();
        EXPECT_TRUE(w.cmdApply.isEnabled());
        EXPECT_FALSE(w.cmdRemove.isEnabled());
    }

    // The list switch by the keyboard: exams already taken drop out of the list.
    w.ex_NoList.setFocus();
    QTest::keyClick(&w.ex_NoList, Qt::Key_Space);
    ASSERT_EQ(w.cbxExmSubject.ListCount(), 1);
    EXPECT_EQ(w.cbxExmSubject.List(0), QStringLiteral("Midterm"));
    EXPECT_FALSE(w.cmdApply.isEnabled());
}

TEST_F(ProjectTab, AttachedFileOpensAsOneArgument) {
    const QString weird = QStringLiteral("C:\\Papers\\my \"final\" draft; rm -rf ~ & echo.txt");
    addRow({"Essay", "Cells", "Choice", "Biology", "Set", "Set", "", weird, "", "", "PR"});
    addRow(
        {"Poster", "Frogs", "Choice", "Biology", "Set", "Set", "", "C:\\Papers\\", "", "", "PR"});
    addRow({"Plain", "Toads", "Choice", "Biology", "Set", "Set", "", "", "", "", "PR"});
    kv::frmCurrent& w = openOnCourse(2);
    for (const char* identifier : {"Essay", "Poster"}) {
        choose(w.cbxPrjIdentifier, QString::fromLatin1(identifier));
        click(w.imgPrjExternalFileExecute);
    }
    const QString drive = machine.root() + QStringLiteral("/drive_c/Papers");
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0], QUrl::fromLocalFile(
                             drive + QStringLiteral("/my \"final\" draft; rm -rf ~ & echo.txt")));
    EXPECT_EQ(QDir::cleanPath(opened[1].toLocalFile()), drive);

    // Nothing to open: the user is asked to choose a file first, and may do it now.
    choose(w.cbxPrjIdentifier, QStringLiteral("Plain"));
    machine.answers.push_back(vb::vbNo);
    click(w.imgPrjExternalFileExecute);
    EXPECT_EQ(opened.size(), 2u);
    EXPECT_TRUE(dialogs.isEmpty());
    chosenFile = drive + QStringLiteral("/toads.doc");
    click(w.imgPrjExternalFileExecute);
    EXPECT_EQ(prompts(), QStringList(2, QStringLiteral("Could not find any file for this project.\r"
                                                       "You must select the file first.\rWould "
                                                       "you like to do it now?")));
    EXPECT_EQ(dialogs, QStringList{QStringLiteral("Term paper or project file|ASCII Files|*.txt|MS "
                                                  "Word documents|*.doc|All files|*.*")});
    EXPECT_EQ(w.tbxPrjExternalFile.Text(), QStringLiteral("C:\\Papers\\toads.doc"));
    EXPECT_TRUE(w.cmdApply.isEnabled());
    EXPECT_EQ(opened.size(), 2u);

    // A cancelled dialog leaves the box as it was.
    chosenFile.clear();
    click(w.cmdPrjBrowse);
    EXPECT_EQ(w.tbxPrjExternalFile.Text(), QStringLiteral("C:\\Papers\\toads.doc"));
}

} // namespace
