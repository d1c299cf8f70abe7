/*
 * Operates the tabbed session window as a user does, by choosing, typing and clicking, and checks
 * what is stored, what is asked and what stays on screen. Message boxes are recorded in
 * machine.boxes, and replies are queued in machine.answers before the action that raises the
 * question. Where no reply is queued, the questions here are taken as accepted, so a close saves
 * and a removal goes ahead. failInserts makes saves fail, to show that neither the stored row nor
 * the typed input is lost. The tabs used by number are 2 for projects and 3 for exams.
 */
#include "organizer/app/Startup.h"
#include "organizer/core/Messages.h"
#include "tests/organizer/session/SessionFixture.h"

namespace {

using namespace kvtest;

using kvtest::ProjectRow;
using kvtest::SessionTest;

const QString FailedSave = QStringLiteral("Error: 1016\r\nCannot save due to an error.");
const QString CloseQuestion =
    QStringLiteral("You possibly left unsaved data.\rSave all changes first?");

// The road of one request: an exam entered on the Exam tab replaces the stored row of its
// subject, course and kind, and nothing else.
TEST_F(SessionTest, ExamEnteredOnTheExamTabReplacesItsRow) {
    addCourse(QStringLiteral("Calculus I"));
    addCourse(QStringLiteral("Chemistry"));
    const QString subject = QStringLiteral("Midterm \"A\"");
    // Of the three rows, only this one matches the entry in subject, course and kind. The second
    // differs in its kind, PR, and the third in its course, so a replacement that compared too few
    // columns would take one of them along.
    addRow(
        {subject, "", "Choice", "Calculus I", "10 01 26", "Set", "old notes", "", "", "0", "EX"});
    addRow({subject, "Topic", "Choice", "Calculus I", "10 30 26", "Set", "", "", "", "", "PR"});
    addRow({subject, "", "Final", "Chemistry", "11 02 26", "Set", "", "", "", "0", "EX"});

    // From the main window's navigator.
    openFromTheMainWindow();
    ASSERT_NE(kv::CurrentForm.loaded(), nullptr);
    kv::frmCurrent& w = *kv::CurrentForm.loaded();
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.SSTab1.Tab(), 0);
    chooseTab(w.SSTab1, 3);
    ASSERT_EQ(w.SSTab1.Tab(), 3);
    choose(w.Exam.cbxExmDescription, QStringLiteral("Calculus I"));
    type(w.Exam.cbxExmSubject, subject);
    EXPECT_TRUE(w.cmdApply.isEnabled());

    // Without an importance nothing is stored.
    click(w.cmdApply);
    ASSERT_EQ(machine.boxes.size(), 1u);
    EXPECT_EQ(machine.boxes[0].prompt,
              QStringLiteral("One or more necessary fields have been left empty."));
    EXPECT_EQ(machine.boxes[0].title, QStringLiteral("Error while save"));
    // The refused save must not have deleted the old row in preparation for the new one.
    EXPECT_EQ(rows()[0].Notes, QStringLiteral("old notes"));

    choose(w.Exam.cbxExmImportance, QStringLiteral("Mid-Term"));
    pickDateWith(w.Exam.btnExmDueDate, QDate(2026, 11, 20));
    EXPECT_EQ(w.Exam.btnExmDueDate.Caption(), QStringLiteral("11/20/26"));
    pickDateWith(w.Exam.btnExmRemindDate, QDate(2026, 11, 17));
    EXPECT_EQ(w.Exam.btnExmRemindDate.Caption(), QStringLiteral("11/17/26"));
    click(w.cmdApply);

    // The count is still the one box from the refused attempt, so the successful save showed no
    // message.
    EXPECT_EQ(machine.boxes.size(), 1u);
    EXPECT_FALSE(w.cmdApply.isEnabled());
    const std::vector<ProjectRow> stored = rows();
    ASSERT_EQ(stored.size(), 3u);
    // The replaced row is written anew and comes last, which moves the project from index 1 to 0
    // and the Chemistry exam from 2 to 1.
    const ProjectRow& exam = stored.back();
    EXPECT_EQ(exam.Identifier, subject);
    EXPECT_EQ(exam.Course, QStringLiteral("Calculus I"));
    EXPECT_EQ(exam.Kind, QStringLiteral("EX"));
    EXPECT_EQ(exam.Importance, QStringLiteral("Mid-Term"));
    // Dates are stored with blanks between month, day and year, while the button shows the same
    // day as 11/20/26.
    EXPECT_EQ(exam.DueDate, QStringLiteral("11 20 26"));
    EXPECT_EQ(exam.Remind, QStringLiteral("11 17 26"));
    EXPECT_EQ(exam.TurnedIn, QStringLiteral("0"));
    // The old notes are gone because the row takes the contents of the tab whole; nothing is
    // merged from the row it replaces.
    EXPECT_EQ(exam.Notes, QString());
    // The project of the same name and the other course's exam are untouched.
    EXPECT_EQ(stored[0].Kind, QStringLiteral("PR"));
    EXPECT_EQ(stored[1].Course, QStringLiteral("Chemistry"));
}

TEST_F(SessionTest, WindowOpensOnTheStartPage) {
    // The first tab names its button "&Drop" where the others have "&Remove", and the last two
    // tabs do not offer New.
    const struct {
        int startPage;
        const char* removeCaption;
        bool newEnabled;
    } cases[] = {
        {0, "&Drop", true},   {1, "&Remove", true},  {2, "&Remove", true},
        {3, "&Remove", true}, {4, "&Remove", false}, {5, "&Remove", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.startPage);
        // Set to a value other than 0 before each opening, so that the check below proves the
        // window resets it.
        kv::SkipSessionLimits = -1;
        kv::frmCurrent& w = open(c.startPage);
        EXPECT_EQ(w.Caption(), QStringLiteral("Current Session"));
        EXPECT_EQ(w.SSTab1.Tab(), c.startPage);
        EXPECT_EQ(w.SSTab1.Tabs(), 6);
        EXPECT_EQ(w.cmdRemove.Caption(), QString::fromLatin1(c.removeCaption));
        EXPECT_EQ(w.cmdNew.isEnabled(), c.newEnabled);
        EXPECT_FALSE(w.cmdRemove.isEnabled());
        EXPECT_FALSE(w.cmdApply.isEnabled());
        // The count has to return to 0 at each close, or the second pass would find 2 here.
        EXPECT_EQ(kv::OpenWorkspaceCount, 1);
        EXPECT_EQ(kv::SkipSessionLimits, 0);
        EXPECT_EQ(w.Schedule.crs_Session.Caption(), QStringLiteral("Fall 2026"));
        // The same session has two forms: the caption puts the season first, the stored period the
        // year.
        EXPECT_EQ(w.SessionPeriod, QStringLiteral("2026 Fall"));
        // Its border is fixed: the desktop cannot size it.
        const QSize size = w.size();
        w.resize(size + QSize(120, 80));
        EXPECT_EQ(w.size(), size);
        ASSERT_TRUE(closeWindow(w));
        EXPECT_EQ(kv::OpenWorkspaceCount, 0);
    }
    // Nothing was entered in these windows, so opening and closing all six must not raise a
    // question.
    EXPECT_TRUE(machine.boxes.empty());
}

TEST_F(SessionTest, SwitchingTabsKeepsEachTabsButtonsAndEndsNewEntry) {
    addCourse(QStringLiteral("Biology"));
    kv::frmCurrent& w = open(2);
    choose(w.Project.cbxPrjDescription, QStringLiteral("Biology"));
    // The identifier can be typed here because a freshly opened tab is in new-entry mode.
    type(w.Project.cbxPrjIdentifier, QStringLiteral("Lab report"));
    EXPECT_TRUE(w.cmdApply.isEnabled());
    chooseTab(w.SSTab1, 5);
    // The buttons are shared by the tabs, so their state has to be kept for each tab: Apply goes
    // off here and is on again after the return to tab 2.
    EXPECT_FALSE(w.cmdApply.isEnabled());
    EXPECT_FALSE(w.cmdNew.isEnabled());
    chooseTab(w.SSTab1, 0);
    EXPECT_EQ(w.cmdRemove.Caption(), QStringLiteral("&Drop"));
    chooseTab(w.SSTab1, 2);
    EXPECT_TRUE(w.cmdApply.isEnabled());
    EXPECT_EQ(w.cmdRemove.Caption(), QStringLiteral("&Remove"));
    // The tab change ended new-entry mode: the identifier is read-only again.
    type(w.Project.cbxPrjIdentifier, QStringLiteral("x"));
    EXPECT_EQ(w.Project.cbxPrjIdentifier.Text(), QStringLiteral("Lab report"));
    EXPECT_EQ(prompts(), QStringList{QStringLiteral(
                             "Error: 1019\r\nValue is Read-Only for existing data.\rPress \"New\" "
                             "button for new entry.")});
}

// Enters a project on the Project tab and leaves it unsaved.
void enterProject(kv::frmCurrent& w, const QString& identifier, const QString& topic) {
    // The course "Biology" must have been added before the window is opened, as the callers do.
    // The importance is chosen too, so that the entry is complete and a later save depends only on
    // the database.
    kvtest::chooseTab(w.SSTab1, 2);
    kvtest::choose(w.Project.cbxPrjDescription, QStringLiteral("Biology"));
    kvtest::type(w.Project.cbxPrjIdentifier, identifier);
    kvtest::type(w.Project.tbxPrjTopic, topic);
    kvtest::choose(w.Project.cbxPrjImportance, QStringLiteral("Choice"));
}

// Leaves a complete but unsaved exam. Without the importance the save would be refused for an
// empty field and would never reach the table.
void enterExam(kv::frmCurrent& w, const QString& subject) {
    kvtest::chooseTab(w.SSTab1, 3);
    kvtest::choose(w.Exam.cbxExmDescription, QStringLiteral("Biology"));
    kvtest::type(w.Exam.cbxExmSubject, subject);
    kvtest::choose(w.Exam.cbxExmImportance, QStringLiteral("Final"));
}

TEST_F(SessionTest, ClosingAsksOnceAndSavesEveryChangedTab) {
    addCourse(QStringLiteral("Biology"));
    // Two tabs are changed, so Yes must store two rows, one project and one exam, after a single
    // question. The answer 0 in the first case is a filler that is not queued.
    const struct {
        const char* name;
        bool change;
        int answer;
        size_t rowsAfter;
    } cases[] = {
        {"nothing changed", false, 0, 0},
        {"changes, No", true, vb::vbNo, 0},
        {"changes, Yes", true, vb::vbYes, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one data file, so the rows of an earlier pass would spoil the count.
        execute(QStringLiteral("DELETE FROM [PROJECT];"));
        machine.boxes.clear();
        kv::frmCurrent& w = open(2);
        if (c.change) {
            enterProject(w, QStringLiteral("Essay"), QStringLiteral("Cells"));
            enterExam(w, QStringLiteral("Final exam"));
            // Queued only when a question is expected; with nothing changed there is no box to
            // take the reply.
            machine.answers.push_back(c.answer);
        }
        ASSERT_TRUE(closeWindow(w));
        EXPECT_EQ(prompts(), c.change ? QStringList{CloseQuestion} : QStringList{});
        EXPECT_EQ(rows().size(), c.rowsAfter);
        EXPECT_EQ(kv::OpenWorkspaceCount, 0);
        // Closing the workspace has to bring the main window back, or the user would be left
        // without one.
        ASSERT_NE(kv::MainForm.loaded(), nullptr);
        EXPECT_TRUE(kv::MainForm.loaded()->isVisible());
    }
    // The window remembers where it stood.
    EXPECT_FALSE(
        kv::ReadProgramSetting(QStringLiteral("\\Windows\\Current Session"), QStringLiteral("WinX"))
            .isEmpty());
}

TEST_F(SessionTest, FailedSaveKeepsTheStoredRowAndTheInput) {
    addCourse(QStringLiteral("Biology"));
    addRow({"Essay", "Old topic", "Extreme", "Biology", "11 02 26", "Set", "", "", "", "", "PR"});
    kv::frmCurrent& w = open(2);
    choose(w.Project.cbxPrjDescription, QStringLiteral("Biology"));
    choose(w.Project.cbxPrjIdentifier, QStringLiteral("Essay"));
    w.Project.tbxPrjTopic.editor()->setFocus();
    // End puts the caret behind the loaded text, so the keys extend "Old topic" instead of
    // replacing it.
    QTest::keyClick(w.Project.tbxPrjTopic.editor(), Qt::Key_End);
    QTest::keyClicks(w.Project.tbxPrjTopic.editor(), QStringLiteral(" revised"));
    // Switched on only now, because the row above has to be inserted first.
    failInserts(true);

    click(w.cmdApply);
    EXPECT_EQ(prompts(), QStringList{FailedSave});
    // Saving replaces the row, so a failed insert must leave the old one in place, neither lost
    // nor doubled.
    ASSERT_EQ(rows().size(), 1u);
    EXPECT_EQ(rows()[0].Topic, QStringLiteral("Old topic"));
    // Apply stays enabled because the change is still unsaved and can be tried again.
    EXPECT_TRUE(w.cmdApply.isEnabled());
    EXPECT_EQ(w.Project.tbxPrjTopic.Text(), QStringLiteral("Old topic revised"));

    // Closing saves again; the failure keeps the window open with what was typed.
    machine.boxes.clear();
    // No reply is queued, so the question is taken as Yes and the save is tried a second time.
    EXPECT_FALSE(closeWindow(w));
    EXPECT_EQ(prompts(), (QStringList{CloseQuestion, FailedSave}));
    EXPECT_TRUE(w.isVisible());
    // The refused close must not lower the count, since the window is still open.
    EXPECT_EQ(kv::OpenWorkspaceCount, 1);
    EXPECT_EQ(w.Project.tbxPrjTopic.Text(), QStringLiteral("Old topic revised"));

    failInserts(false);
    // The window that refused to close must still be usable: the same input is saved once inserts
    // work again.
    ASSERT_TRUE(closeWindow(w));
    ASSERT_EQ(rows().size(), 1u);
    EXPECT_EQ(rows()[0].Topic, QStringLiteral("Old topic revised"));
    EXPECT_EQ(kv::OpenWorkspaceCount, 0);
}

// Closing the main window closes the workspace first; a save that fails there keeps the
// program running with the window, its input and the data file.
TEST_F(SessionTest, MainWindowStaysWhenAWorkspaceSaveFails) {
    // Registers the shutdown routine before the main window is opened, so that closing it really
    // goes on to end the program.
    kv::provideShutdown(kv::runShutdown);
    addCourse(QStringLiteral("Biology"));
    kv::frmMain& main = openFromTheMainWindow();
    ASSERT_NE(kv::CurrentForm.loaded(), nullptr);
    kv::frmCurrent& w = *kv::CurrentForm.loaded();
    enterProject(w, QStringLiteral("Essay"), QStringLiteral("Cells"));
    failInserts(true);

    // The QPointer becomes null when the window is destroyed, which the plain reference w could
    // not show.
    QPointer<kv::frmCurrent> window(&w);
    EXPECT_FALSE(main.close());
    // A deletion requested with deleteLater waits for the event loop. It is carried out here, so
    // that a window merely marked for deletion does not pass as still alive.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(prompts(), (QStringList{CloseQuestion, FailedSave}));
    ASSERT_FALSE(window.isNull());
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.Project.tbxPrjTopic.Text(), QStringLiteral("Cells"));
    EXPECT_TRUE(main.isVisible());
    EXPECT_NE(kv::MainDb, nullptr);
    // The failed save must stop the shutdown before its end: the database is still open and no
    // program end was requested.
    EXPECT_EQ(machine.ends, 0);

    // Saved now, the next close ends the program.
    failInserts(false);
    // Cleared so that the next check sees only the prompts of the second close.
    machine.boxes.clear();
    EXPECT_TRUE(main.close());
    EXPECT_EQ(prompts(), QStringList{CloseQuestion});
    EXPECT_EQ(kv::MainDb, nullptr);
}

TEST_F(SessionTest, EndOfSessionClosesWhateverTheSaves) {
    addCourse(QStringLiteral("Biology"));
    kv::frmCurrent& w = open(2);
    enterProject(w, QStringLiteral("Essay"), QStringLiteral("Cells"));
    failInserts(true);
    QPointer<kv::frmCurrent> window(&w);
    // The question and the save still take place, as both prompts below show, but here a failure
    // does not keep the window open and the unsaved input goes with it.
    w.UnloadUnconditionally();
    // Without this the window could still exist, waiting for its deferred deletion, and the check
    // below would fail.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
    EXPECT_EQ(prompts(), (QStringList{CloseQuestion, FailedSave}));
    EXPECT_EQ(kv::OpenWorkspaceCount, 0);
}

TEST_F(SessionTest, RemoveHonoursTheLockAndTheConfirmation) {
    addCourse(QStringLiteral("Biology"));
    addRow({"Essay", "Cells", "Extreme", "Biology", "11 02 26", "Set", "", "", "", "", "PR"});
    addRow({"Poster", "Frogs", "Choice", "Biology", "11 09 26", "Set", "", "", "", "", "PR"});
    kv::frmCurrent& w = open(2);
    choose(w.Project.cbxPrjDescription, QStringLiteral("Biology"));
    choose(w.Project.cbxPrjIdentifier, QStringLiteral("Essay"));
    ASSERT_TRUE(w.cmdRemove.isEnabled());

    // The lock is tested before the confirmation: only the lock message appears, and no question
    // is asked.
    kv::ProgramSettings.DisableDelete = 1;
    click(w.cmdRemove);
    EXPECT_EQ(prompts(), QStringList{QStringLiteral("User-lock. Cannot remove record.")});
    EXPECT_EQ(rows().size(), 2u);

    kv::ProgramSettings.DisableDelete = 0;
    machine.boxes.clear();
    machine.answers.push_back(vb::vbCancel);
    click(w.cmdRemove);
    EXPECT_EQ(prompts(), QStringList{QStringLiteral("Confirm permanent record removal.")});
    EXPECT_EQ(rows().size(), 2u);
    // After Cancel the record stays loaded, so it can still be removed.
    EXPECT_TRUE(w.cmdRemove.isEnabled());
    EXPECT_EQ(w.Project.tbxPrjTopic.Text(), QStringLiteral("Cells"));

    machine.boxes.clear();
    // With no reply queued the confirmation is accepted, and only the chosen record goes.
    click(w.cmdRemove);
    ASSERT_EQ(rows().size(), 1u);
    EXPECT_EQ(rows()[0].Identifier, QStringLiteral("Poster"));
    EXPECT_FALSE(w.cmdRemove.isEnabled());
    // The list and the detail have to follow the table. An entry left in the list would offer a
    // record that no longer exists.
    EXPECT_EQ(w.Project.cbxPrjIdentifier.ListCount(), 1);
    EXPECT_EQ(w.Project.cbxPrjIdentifier.List(0), QStringLiteral("Poster"));
    EXPECT_EQ(w.Project.tbxPrjTopic.Text(), QString());
}

TEST_F(SessionTest, NewNeedsACourseFirst) {
    // Both tabs share the New button, so the refusal is checked on each of them with its own notes
    // box.
    for (int tab : {2, 3}) {
        SCOPED_TRACE(tab);
        machine.boxes.clear();
        kv::frmCurrent& w = open(tab);
        forms::TextBox& notes = tab == 2 ? w.Project.tbxPrjNotes : w.Exam.tbxExmNotes;
        // Setting the notes also marks the tab as changed, which is why a No is queued below
        // before the window is closed.
        notes.setText(QStringLiteral("kept"));
        click(w.cmdNew);
        ASSERT_EQ(machine.boxes.size(), 1u);
        EXPECT_EQ(machine.boxes[0].prompt, QStringLiteral("You must select the course first"));
        // The title is the same on the exam tab.
        EXPECT_EQ(machine.boxes[0].title, QStringLiteral("New Project"));
        EXPECT_EQ(machine.boxes[0].buttons, vb::vbCritical);
        // The refusal has to come before the fields are cleared, or the notes would be lost.
        EXPECT_EQ(notes.Text(), QStringLiteral("kept"));
        machine.answers.push_back(vb::vbNo);
        ASSERT_TRUE(closeWindow(w));
    }
}

} // namespace
