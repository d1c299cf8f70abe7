/*
 * Works the project and exam tabs of the kv::frmCurrent window with keys and clicks, and checks
 * the stored rows, the messages and which buttons are enabled. Projects and exams share the
 * [PROJECT] table and are told apart by Kind, "PR" or "EX". A test either adds rows before opening
 * the window or types an entry and clicks Apply, then reads the table back with rows(). Message
 * boxes, file dialogs and opened files are recorded by the machine object, which also supplies the
 * user's answers. The expected dates are written out in full and hold because Today is 14 October
 * 2026.
 */
#include "common/DateText.h"
#include "platform/machine/Machine.h"
#include "tests/organizer/session/SessionFixture.h"

#include <QDir>
#include <QLineEdit>

namespace {

using namespace kvtest;

using kvtest::ProjectRow;
using kvtest::SessionTest;
using kvtest::Today;

// The form of the turned-in date in the table and of the dates on the buttons, such as 10/14/26.
QString slash(const QDate& date) {
    return common::toSlashDateText(date);
}
// The form in which due and reminder dates are stored, such as 10 14 26. A row built with the
// wrong one of these two helpers would not look like a saved one.
QString spaced(const QDate& date) {
    return common::toSpacedDateText(date);
}

// Gives each test the course Biology, which has to exist before the window can offer it in its
// course lists.
class ProjectTab : public SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        addCourse(QStringLiteral("Biology"));
    }
    // Tab 2 is the project tab; any other number is treated as the exam tab. The course is chosen
    // first because the identifiers listed are those of the chosen course.
    kv::frmCurrent& openOnCourse(int tab) {
        kv::frmCurrent& w = open(tab);
        choose(tab == 2 ? w.Project.cbxPrjDescription : w.Exam.cbxExmDescription,
               QStringLiteral("Biology"));
        return w;
    }
    // A new project on the chosen course, ready for Apply.
    void enter(kv::frmCurrent& w, const QString& identifier, const QString& topic) {
        // New comes first because a stored project's identifier cannot be edited. The identifier
        // then needs three characters or more, since the topic box stays disabled until the third.
        // No date is picked, so both date buttons still read "Set".
        click(w.cmdNew);
        type(w.Project.cbxPrjIdentifier, identifier);
        type(w.Project.tbxPrjTopic, topic);
        choose(w.Project.cbxPrjImportance, QStringLiteral("Gotta do it"));
    }
};

// The texts hold quotes, brackets, wildcards, names of the row's own fields and a piece of SQL.
// Each must be stored as plain data, neither altered nor run as part of a statement.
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
        // Apply goes grey when the save is done and nothing is left pending.
        EXPECT_FALSE(w.cmdApply.isEnabled());
        // Chosen again from the course's list, it shows what was typed.
        choose(w.Project.cbxPrjDescription, QStringLiteral("Biology"));
        choose(w.Project.cbxPrjIdentifier, identifier);
        EXPECT_EQ(w.Project.cbxPrjIdentifier.Text(), identifier);
        EXPECT_EQ(w.Project.tbxPrjTopic.Text(), topic);
        // Remove is enabled for an entry loaded from the table, so this shows that the project was
        // found there.
        EXPECT_TRUE(w.cmdRemove.isEnabled());
    }
    EXPECT_TRUE(machine.boxes.empty());
    const std::vector<ProjectRow> stored = rows();
    // The loop below uses one index for both lists, so it must not start unless they are equally
    // long.
    ASSERT_EQ(stored.size(), std::size(cases));
    for (size_t i = 0; i < stored.size(); ++i) {
        EXPECT_EQ(stored[i].Identifier, QString::fromLatin1(cases[i].identifier));
        EXPECT_EQ(stored[i].Topic, QString::fromLatin1(cases[i].topic));
        EXPECT_EQ(stored[i].Kind, QStringLiteral("PR"));
        // With no date picked, the button's caption "Set" is itself what the table stores.
        EXPECT_EQ(stored[i].DueDate, QStringLiteral("Set"));
    }
}

// Blanks around an identifier are no part of it: the save replaces the stored row.
TEST_F(ProjectTab, IdentifiersAreTrimmedSoNoTwinIsMade) {
    // The fields run: identifier, topic, importance, course, due date, reminder, notes, file,
    // grade, turned in, kind. For an exam the turned-in field holds "1" when it has been taken and
    // "0" when not.
    addRow({"Essay", "Old", "Choice", "Biology", "Set", "Set", "", "", "", "", "PR"});
    kv::frmCurrent& w = openOnCourse(2);
    enter(w, QStringLiteral("  Essay "), QStringLiteral("New"));
    click(w.cmdApply);
    const std::vector<ProjectRow> stored = rows();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].Identifier, QStringLiteral("Essay"));
    EXPECT_EQ(stored[0].Topic, QStringLiteral("New"));
    EXPECT_EQ(w.Project.cbxPrjIdentifier.Text(), QStringLiteral("Essay"));

    click(w.cmdNew);
    type(w.Project.cbxPrjIdentifier, QStringLiteral(" Essay"));
    // Called directly with the kind in small letters and blanks around the identifier; the row
    // stored as "PR" and "Essay" has to go all the same.
    ASSERT_TRUE(kv::DeleteProjectRow(QStringLiteral("pr"), QStringLiteral(" Essay "),
                                     QStringLiteral("Biology")));
    EXPECT_TRUE(rows().empty());
}

// The days overdue are Today less the due date: due 10/04/26 gives 10, and due today gives no
// warning. A project turned in or an exam taken is left alone, whatever its date.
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
    // All rows are in the table before the window opens, so its lists can show them.
    for (const auto& c : cases)
        addRow(c.row);
    kv::frmCurrent& w = open(2);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared before the tab, course and identifier are chosen, so a message from any of these
        // three steps would be counted.
        machine.boxes.clear();
        const bool exam = c.row.Kind == QLatin1String("EX");
        chooseTab(w.SSTab1, exam ? 3 : 2);
        choose(exam ? w.Exam.cbxExmDescription : w.Project.cbxPrjDescription,
               QStringLiteral("Biology"));
        choose(exam ? w.Exam.cbxExmSubject : w.Project.cbxPrjIdentifier, c.row.Identifier);
        // Tests the first character, which is the terminating zero for the empty prompt.
        if (*c.prompt) {
            ASSERT_EQ(machine.boxes.size(), 1u);
            EXPECT_EQ(machine.boxes[0].prompt, QString::fromLatin1(c.prompt));
            EXPECT_EQ(machine.boxes[0].title, QString::fromLatin1(c.title));
            EXPECT_EQ(machine.boxes[0].buttons, vb::vbExclamation);
        } else {
            EXPECT_TRUE(machine.boxes.empty());
        }
        // Loading is no change by the user, even when it brings up a warning.
        EXPECT_FALSE(w.cmdApply.isEnabled());
        EXPECT_TRUE(w.cmdRemove.isEnabled());
    }
    // A turned-in project shows its grade and no dates; a taken exam keeps its dates.
    chooseTab(w.SSTab1, 2);
    choose(w.Project.cbxPrjDescription, QStringLiteral("Biology"));
    choose(w.Project.cbxPrjIdentifier, QStringLiteral("D"));
    // The caption is empty here and not "Set", which would stand for an open project without a
    // date.
    EXPECT_EQ(w.Project.btnPrjDueDate.Caption(), QString());
    EXPECT_FALSE(w.Project.btnPrjDueDate.isEnabled());
    EXPECT_EQ(w.Project.tbxPrjGrade.Text(), QStringLiteral("B+"));
    // A grade often arrives after the work is handed in, so its box stays open while the due date
    // is locked.
    EXPECT_TRUE(w.Project.tbxPrjGrade.isEnabled());
}

// Picking a due date fills in the reminder, AutoRemind days earlier: 10/15/26 less 3 is 10/12/26.
// That is two days before Today and is kept, whereas a reminder picked by hand may not lie in the
// past.
TEST_F(ProjectTab, DueDateSetsTheAutomaticReminder) {
    kv::ProgramSettings.AutoRemind = 3;
    kv::frmCurrent& w = openOnCourse(2);
    enter(w, QStringLiteral("Essay"), QStringLiteral("Cells"));
    // Due tomorrow: the reminder three days before has passed already, and stays.
    pickDateWith(w.Project.btnPrjDueDate, Today.addDays(1));
    EXPECT_EQ(w.Project.btnPrjDueDate.Caption(), QStringLiteral("10/15/26"));
    EXPECT_EQ(w.Project.btnPrjRemindDate.Caption(), QStringLiteral("10/12/26"));
    click(w.cmdApply);
    // The buttons show the dates with slashes and the table holds them with blanks.
    EXPECT_EQ(rows().back().Remind, QStringLiteral("10 12 26"));
    EXPECT_EQ(rows().back().DueDate, QStringLiteral("10 15 26"));

    // A dated due button clears both dates without the picker.
    click(w.Project.btnPrjDueDate);
    EXPECT_EQ(w.Project.btnPrjDueDate.Caption(), QStringLiteral("Set"));
    EXPECT_EQ(w.Project.btnPrjRemindDate.Caption(), QStringLiteral("Set"));
    EXPECT_TRUE(w.cmdApply.isEnabled());
    EXPECT_TRUE(machine.boxes.empty());
}

// Without a due date the reminder button answers with a message. With one, yesterday is refused
// and leaves "Set" in place, while today is accepted, so the limit is today itself and not
// tomorrow.
TEST_F(ProjectTab, ReminderNeedsADueDateAndAFutureDay) {
    kv::frmCurrent& w = openOnCourse(3);
    type(w.Exam.cbxExmSubject, QStringLiteral("Quiz"));
    click(w.Exam.btnExmRemindDate);
    EXPECT_EQ(prompts(), QStringList{QStringLiteral("Error: 1024\r\n")});

    // prompts() is compared as a whole list, so the first message has to be removed before the
    // next is checked.
    machine.boxes.clear();
    pickDateWith(w.Exam.btnExmDueDate, QDate(2026, 11, 2));
    pickDateWith(w.Exam.btnExmRemindDate, Today.addDays(-1));
    EXPECT_EQ(prompts(),
              QStringList{QStringLiteral("Error: 1025\r\nDate exceeds limits or in the past.")});
    EXPECT_EQ(w.Exam.btnExmRemindDate.Caption(), QStringLiteral("Set"));
    pickDateWith(w.Exam.btnExmRemindDate, Today);
    EXPECT_EQ(w.Exam.btnExmRemindDate.Caption(), QStringLiteral("10/14/26"));
}

TEST_F(ProjectTab, TurnInDateComesFromThePickerAndNotFromTheFuture) {
    kv::frmCurrent& w = openOnCourse(2);
    enter(w, QStringLiteral("Essay"), QStringLiteral("Cells"));
    pickDateWith(w.Project.btnPrjDueDate, QDate(2026, 11, 2));

    // Ticking the box swaps the fields: the turn-in date opens and the due date locks.
    click(w.Project.chkPrjTurnedIn);
    ASSERT_TRUE(w.Project.tbxPrjTurnInDate.isEnabled());
    EXPECT_FALSE(w.Project.btnPrjDueDate.isEnabled());
    pickDateWith(w.Project.tbxPrjTurnInDate, Today.addDays(1));
    EXPECT_EQ(prompts(), QStringList{QStringLiteral("Sorry, this cannot be a future date")});
    // A refused date leaves the box empty and does not fall back to today.
    EXPECT_EQ(w.Project.tbxPrjTurnInDate.Text(), QString());

    // A key in the box opens the picker too, and never reaches the box.
    whenPickerShows([](kv::Calendar& picker) { doubleClickDay(picker, Today); });
    QTest::keyClick(w.Project.tbxPrjTurnInDate.editor(), Qt::Key_5);
    EXPECT_EQ(w.Project.tbxPrjTurnInDate.Text(), QStringLiteral("10/14/26"));
    EXPECT_EQ(w.Project.btnPrjDueDate.Caption(), QString());
    EXPECT_EQ(w.Project.btnPrjRemindDate.Caption(), QString());
    type(w.Project.tbxPrjGrade, QStringLiteral("A-"));
    click(w.cmdApply);
    EXPECT_EQ(rows().back().TurnedIn, QStringLiteral("10/14/26"));
    // Turning the project in blanks its dates on the tab, and the save carries the blank into the
    // table.
    EXPECT_EQ(rows().back().DueDate, QString());
    EXPECT_EQ(rows().back().Grade, QStringLiteral("A-"));

    // Cancelling the turn-in date returns the project to open, both dates unset.
    cancelPickerWith(*w.Project.tbxPrjTurnInDate.editor());
    EXPECT_EQ(w.Project.chkPrjTurnedIn.Value(), forms::CheckBox::vbUnchecked);
    EXPECT_EQ(w.Project.btnPrjDueDate.Caption(), QStringLiteral("Set"));
    EXPECT_EQ(w.Project.btnPrjRemindDate.Caption(), QStringLiteral("Set"));
    EXPECT_FALSE(w.Project.tbxPrjTurnInDate.isEnabled());
    // The project was saved a moment ago, so it is the cancelled date alone that makes Apply
    // available again.
    EXPECT_TRUE(w.cmdApply.isEnabled());
}

TEST_F(ProjectTab, KeyFiltersOfTheKeyFields) {
    addRow({"Essay", "Cells", "Choice", "Biology", "Set", "Set", "", "", "", "", "PR"});
    kv::frmCurrent& w = openOnCourse(2);

    // A key in the course box is refused with a message, and the chosen course stays.
    type(w.Project.cbxPrjDescription, QStringLiteral("x"));
    EXPECT_EQ(prompts(),
              QStringList{QStringLiteral(
                  "Error: 1018\r\nValue can only be selected. No new entries allowed.")});
    EXPECT_EQ(w.Project.cbxPrjDescription.Text(), QStringLiteral("Biology"));

    // The detail opens with the third character of a new identifier.
    type(w.Project.cbxPrjIdentifier, QStringLiteral("ab"));
    EXPECT_FALSE(w.Project.tbxPrjTopic.isEnabled());
    EXPECT_FALSE(w.cmdApply.isEnabled());
    type(w.Project.cbxPrjIdentifier, QStringLiteral("c"));
    EXPECT_TRUE(w.Project.tbxPrjTopic.isEnabled());
    EXPECT_TRUE(w.cmdApply.isEnabled());

    // At most 40 characters, judged by the text the key would leave.
    type(w.Project.cbxPrjIdentifier, QString(37, QLatin1Char('x')) + QStringLiteral("yz"));
    EXPECT_EQ(w.Project.cbxPrjIdentifier.Text().size(), 40);
    QTest::keyClick(&w.Project.cbxPrjIdentifier, Qt::Key_Backspace);
    EXPECT_EQ(w.Project.cbxPrjIdentifier.Text().size(), 39);
    // The text is "abc" and 36 x. The five selected characters, "abcxx", give way to "QR", which
    // leaves 34 x and 36 characters in all.
    w.Project.cbxPrjIdentifier.lineEdit()->setSelection(0, 5);
    type(w.Project.cbxPrjIdentifier, QStringLiteral("QR"));
    EXPECT_EQ(w.Project.cbxPrjIdentifier.Text(),
              QStringLiteral("QR") + QString(34, QLatin1Char('x')));

    // A stored project's identifier is read-only, the Delete key included.
    machine.boxes.clear();
    choose(w.Project.cbxPrjIdentifier, QStringLiteral("Essay"));
    // At the start of the text, Delete has a character to remove; at the end it would change
    // nothing and prove nothing.
    w.Project.cbxPrjIdentifier.lineEdit()->setCursorPosition(0);
    QTest::keyClick(&w.Project.cbxPrjIdentifier, Qt::Key_Delete);
    type(w.Project.cbxPrjIdentifier, QStringLiteral("s"));
    EXPECT_EQ(w.Project.cbxPrjIdentifier.Text(), QStringLiteral("Essay"));
    // Two keys are tried, but just one of them brings a message.
    EXPECT_EQ(machine.boxes.size(), 1u);

    // A turned-in project keeps its topic.
    w.Project.chkPrjTurnedIn.setFocus();
    QTest::keyClick(&w.Project.chkPrjTurnedIn, Qt::Key_Space);
    type(w.Project.tbxPrjTopic, QStringLiteral("z"));
    // The caret goes to the start for the same reason, so that an unblocked Delete would show as
    // "ells".
    w.Project.tbxPrjTopic.setSelStart(0);
    QTest::keyClick(w.Project.tbxPrjTopic.editor(), Qt::Key_Delete);
    EXPECT_EQ(w.Project.tbxPrjTopic.Text(), QStringLiteral("Cells"));
}

// What the user changes marks the tab, by mouse or keyboard; what code changes never does.
TEST_F(ProjectTab, UserChangesMarkTheTabCodeChangesDoNot) {
    addRow({"Midterm", "", "Final", "Biology", "11 02 26", "Set", "notes", "C:\\Notes\\bio.txt", "",
            "0", "EX"});
    addRow({"Quiz 1", "", "Choice", "Biology", "10 20 26", "Set", "", "", "A", "1", "EX"});
    kv::frmCurrent& w = openOnCourse(3);
    EXPECT_EQ(w.Exam.cbxExmSubject.ListCount(), 2);
    // Loading fills the notes, file, importance and taken box from code, and none of that may
    // enable Apply.
    choose(w.Exam.cbxExmSubject, QStringLiteral("Midterm"));
    EXPECT_EQ(w.Exam.tbxExmExternalFile.Text(), QStringLiteral("C:\\Notes\\bio.txt"));
    EXPECT_FALSE(w.cmdApply.isEnabled());
    EXPECT_TRUE(w.cmdRemove.isEnabled());

    // Each change must differ from what Midterm holds: it is not taken, its importance is Final,
    // and typing adds to its notes and file.
    const struct {
        const char* name;
        std::function<void()> change;
    } changes[] = {
        {"taken, by the keyboard",
         [&] {
             w.Exam.chkExmTaken.setFocus();
             QTest::keyClick(&w.Exam.chkExmTaken, Qt::Key_Space);
         }},
        {"importance, by the mouse",
         [&] { choose(w.Exam.cbxExmImportance, QStringLiteral("Choice")); }},
        {"notes typed", [&] { type(w.Exam.tbxExmNotes, QStringLiteral("B")); }},
        {"file typed", [&] { type(w.Exam.tbxExmExternalFile, QStringLiteral("x")); }},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.name);
        // Choosing the exam again loads it afresh and drops the change of the pass before;
        // otherwise Apply would be enabled before the change under test is made.
        choose(w.Exam.cbxExmSubject, QStringLiteral("Midterm"));
        ASSERT_FALSE(w.cmdApply.isEnabled());
        c.change();
        EXPECT_TRUE(w.cmdApply.isEnabled());
        // Remove is off while a change is waiting to be saved.
        EXPECT_FALSE(w.cmdRemove.isEnabled());
    }
}

// The list follows the filter when the mouse lets go of it; Space only checks the box.
TEST_F(ProjectTab, TakenExamsLeaveTheListOnTheMouseRelease) {
    addRow({"Midterm", "", "Final", "Biology", "11 02 26", "Set", "", "", "", "0", "EX"});
    addRow({"Quiz 1", "", "Choice", "Biology", "10 20 26", "Set", "", "", "A", "1", "EX"});
    kv::frmCurrent& w = openOnCourse(3);
    ASSERT_EQ(w.Exam.cbxExmSubject.ListCount(), 2);

    // Space ticks the box, yet both exams stay listed, because no mouse button was released over
    // it.
    press(w.Exam.ex_NoList, Qt::Key_Space);
    EXPECT_EQ(w.Exam.ex_NoList.Value(), forms::CheckBox::vbChecked);
    EXPECT_EQ(w.Exam.cbxExmSubject.ListCount(), 2);

    // The box is ticked from the Space key, so this click clears it and the full list stays. The
    // next click ticks it again and drops Quiz 1, the exam marked as taken.
    click(w.Exam.ex_NoList);
    EXPECT_EQ(w.Exam.ex_NoList.Value(), forms::CheckBox::vbUnchecked);
    EXPECT_EQ(w.Exam.cbxExmSubject.ListCount(), 2);
    click(w.Exam.ex_NoList);
    ASSERT_EQ(w.Exam.cbxExmSubject.ListCount(), 1);
    EXPECT_EQ(w.Exam.cbxExmSubject.List(0), QStringLiteral("Midterm"));
    // Filtering the list is no change to an exam, so there is nothing to save.
    EXPECT_FALSE(w.cmdApply.isEnabled());
    EXPECT_TRUE(machine.boxes.empty());
}

// The course and importance boxes take their entry from the mouse only: no key changes them,
// and so none clears the entry being typed.
TEST_F(ProjectTab, NoKeyChangesTheCourseOrTheImportance) {
    // A second course gives the keys somewhere to go. With Biology alone, Down or the letter C
    // could not change the entry even if they were let through.
    addCourse(QStringLiteral("Chemistry"));
    const struct {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } keys[] = {
        {"Down", Qt::Key_Down, Qt::NoModifier},
        {"Up", Qt::Key_Up, Qt::NoModifier},
        {"Home", Qt::Key_Home, Qt::NoModifier},
        {"End", Qt::Key_End, Qt::NoModifier},
        {"PageDown", Qt::Key_PageDown, Qt::NoModifier},
        {"Alt+Down", Qt::Key_Down, Qt::AltModifier},
        {"F4", Qt::Key_F4, Qt::NoModifier},
        {"letter", Qt::Key_C, Qt::NoModifier},
        {"Space", Qt::Key_Space, Qt::NoModifier},
    };
    for (int tab : {2, 3}) {
        kv::frmCurrent& w = openOnCourse(tab);
        forms::ComboBox& course = tab == 2 ? w.Project.cbxPrjDescription : w.Exam.cbxExmDescription;
        forms::ComboBox& importance =
            tab == 2 ? w.Project.cbxPrjImportance : w.Exam.cbxExmImportance;
        forms::ComboBox& identifier = tab == 2 ? w.Project.cbxPrjIdentifier : w.Exam.cbxExmSubject;
        // An identifier that has not been saved; it would be lost if a key changed the course, so
        // it is checked after every key.
        type(identifier, QStringLiteral("Lab report"));
        choose(importance, QStringLiteral("Choice"));
        for (const auto& k : keys) {
            for (forms::ComboBox* box : {&course, &importance}) {
                SCOPED_TRACE(std::to_string(tab) + " " + k.name);
                press(*box, k.key, k.modifiers);
                EXPECT_EQ(course.Text(), QStringLiteral("Biology"));
                EXPECT_EQ(importance.Text(), QStringLiteral("Choice"));
                EXPECT_EQ(identifier.Text(), QStringLiteral("Lab report"));
                // In an ordinary combo box Alt+Down and F4 open the list.
                EXPECT_FALSE(box->view()->isVisible());
            }
        }
        // Nor in the open list: Escape closes it, and the entry stays.
        course.showPopup();
        press(*course.view(), Qt::Key_Down);
        EXPECT_EQ(identifier.Text(), QStringLiteral("Lab report")) << "after Down";
        press(*course.view(), Qt::Key_Return);
        EXPECT_EQ(identifier.Text(), QStringLiteral("Lab report")) << "after Return";
        EXPECT_EQ(course.Text(), QStringLiteral("Biology"));
        press(*course.view(), Qt::Key_Escape);
        EXPECT_FALSE(course.view()->isVisible());
        EXPECT_EQ(identifier.Text(), QStringLiteral("Lab report"));
        // A typed character is refused with its message.
        EXPECT_EQ(prompts().size(), 2 * 2 + 1u);
        EXPECT_EQ(
            prompts().back(),
            QStringLiteral("Error: 1018\r\nValue can only be selected. No new entries allowed."));
        // The entry is still unsaved, so an answer is queued for the close; No lets the window go.
        // The boxes are cleared next, so that the second tab counts its messages from zero.
        machine.answers.push_back(vb::vbNo);
        ASSERT_TRUE(closeWindow(w));
        machine.boxes.clear();
    }
}

// Only an empty topic is refused; blanks are a topic.
TEST_F(ProjectTab, SaveNeedsACourseAnImportanceAndATopic) {
    const struct {
        const char* topic;
        const char* importance; // "" for none chosen
        bool saved;
    } cases[] = {
        {"Cells", "Choice", true},
        {"   ", "Choice", true},
        {"", "Choice", false},
        {"Cells", "", false},
    };
    kv::frmCurrent& w = openOnCourse(2);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("'") + c.topic + "' " + c.importance);
        // The first two cases save a row each; the count below is right only if the table starts
        // empty.
        execute(QStringLiteral("DELETE FROM [PROJECT];"));
        machine.boxes.clear();
        click(w.cmdNew);
        type(w.Project.cbxPrjIdentifier, QStringLiteral("Essay"));
        type(w.Project.tbxPrjTopic, QString::fromLatin1(c.topic));
        if (*c.importance)
            choose(w.Project.cbxPrjImportance, QString::fromLatin1(c.importance));
        click(w.cmdApply);
        EXPECT_EQ(rows().size(), c.saved ? 1u : 0u);
        EXPECT_EQ(prompts(), c.saved ? QStringList{}
                                     : QStringList{QStringLiteral(
                                           "One or more necessary fields have been left empty.")});
        if (c.saved) {
            // Three blanks come back as three blanks: the topic is not trimmed, unlike the
            // identifier.
            EXPECT_EQ(rows()[0].Topic, QString::fromLatin1(c.topic));
        }
    }
}

TEST_F(ProjectTab, AttachedFileOpensAsOneArgument) {
    // Quotes, semicolons, blanks and an ampersand would split or end a command in a shell; the
    // path must arrive whole as one local file URL.
    const QString weird = QStringLiteral("C:\\Papers\\my \"final\" draft; rm -rf ~ & echo.txt");
    addRow({"Essay", "Cells", "Choice", "Biology", "Set", "Set", "", weird, "", "", "PR"});
    addRow(
        {"Poster", "Frogs", "Choice", "Biology", "Set", "Set", "", "C:\\Papers\\", "", "", "PR"});
    addRow({"Plain", "Toads", "Choice", "Biology", "Set", "Set", "", "", "", "", "PR"});
    kv::frmCurrent& w = openOnCourse(2);
    for (const char* identifier : {"Essay", "Poster"}) {
        choose(w.Project.cbxPrjIdentifier, QString::fromLatin1(identifier));
        click(w.Project.imgPrjExternalFileExecute);
    }
    // Drive C of the stored paths is the folder drive_c under the machine's root.
    const QString drive = machine.root() + QStringLiteral("/drive_c/Papers");
    ASSERT_EQ(machine.opened.size(), 2u);
    EXPECT_EQ(
        machine.opened[0],
        QUrl::fromLocalFile(drive + QStringLiteral("/my \"final\" draft; rm -rf ~ & echo.txt")));
    // The stored folder ends in a backslash; cleanPath removes a trailing slash, so the comparison
    // does not depend on it.
    EXPECT_EQ(QDir::cleanPath(machine.opened[1].toLocalFile()), drive);

    // Nothing to open: the user is asked to choose a file first, and may do it now.
    choose(w.Project.cbxPrjIdentifier, QStringLiteral("Plain"));
    // The first click is answered with No, so no file dialog opens. No answer is queued for the
    // second click, and there the dialog does open.
    machine.answers.push_back(vb::vbNo);
    click(w.Project.imgPrjExternalFileExecute);
    EXPECT_EQ(machine.opened.size(), 2u);
    EXPECT_TRUE(machine.dialogs.isEmpty());
    machine.chosenFile = drive + QStringLiteral("/toads.doc");
    click(w.Project.imgPrjExternalFileExecute);
    // The list holds the same question twice, once for each click.
    EXPECT_EQ(prompts(), QStringList(2, QStringLiteral("Could not find any file for this project.\r"
                                                       "You must select the file first.\rWould "
                                                       "you like to do it now?")));
    EXPECT_EQ(machine.dialogs,
              QStringList{QStringLiteral("Term paper or project file|ASCII Files|*.txt|MS "
                                         "Word documents|*.doc|All files|*.*")});
    // The file was chosen by its path on the host and is shown in the drive C form in which paths
    // are stored.
    EXPECT_EQ(w.Project.tbxPrjExternalFile.Text(), QStringLiteral("C:\\Papers\\toads.doc"));
    EXPECT_TRUE(w.cmdApply.isEnabled());
    // Choosing a file attaches it but does not open it, so the count stays at the two from the
    // loop.
    EXPECT_EQ(machine.opened.size(), 2u);

    // A cancelled dialog leaves the box as it was.
    machine.chosenFile.clear();
    click(w.Project.cmdPrjBrowse);
    EXPECT_EQ(w.Project.tbxPrjExternalFile.Text(), QStringLiteral("C:\\Papers\\toads.doc"));
}

} // namespace
