/*
 * Takes the reminder window through its life without waiting for real time: load() starts it, and
 * the timer handlers are called directly, qrm_Timer_Timer for the checks and minute ticks,
 * IdleTimer_Timer for the end of activity, TaskListTimer_Timer for putting the list away. Results
 * are read from the caption, the tray tip, the timers, the settings and the Remind values in the
 * file. An answer to a question must be queued in machine.answers before the action that asks it;
 * with none queued the question is answered Yes. Rows must be in the file before the check that
 * should find them.
 */
#include "reminder/TaskList.h"

#include "platform/forms/MsgBox.h"
#include "platform/jet/JetDatabase.h"
#include "platform/shell/NotifyIcon.h"
#include "reminder/ReminderMain.h"
#include "tests/reminder/ReminderFixture.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QFile>
#include <QSystemTrayIcon>
#include <QWindow>

namespace {

using kvtest::ProjectRow;

class TaskListTest : public kvtest::ReminderTest {
protected:
    // Settings, clock and tray state needed at the start must be in place before this call. A
    // failed ASSERT returns from here only, and the test goes on with a null window.
    void load() {
        window = reminder::ReminderMain();
        ASSERT_NE(window, nullptr);
    }
    // Finds the icon by its owner window and id 1; null when the window has no icon, which tip()
    // turns into "<no icon>".
    QSystemTrayIcon* icon() const { return win::notifyIcon(window->hWnd(), 1); }
    QString tip() const { return icon() ? icon()->toolTip() : QStringLiteral("<no icon>"); }
    // A check as the minute tick runs it, with the count at the interval.
    void check() {
        // A tick checks only when the count has reached the interval. The interval is held between
        // 10 and 60, so it fits the 8-bit counter.
        window->MinuteCount = static_cast<std::uint8_t>(window->MaxTimeInterval.Value());
        window->qrm_Timer_Timer();
    }
    int listedItems() const {
        // The list is one text, so items are counted by the label that appears once in each entry.
        return static_cast<int>(window->todo_List.Text().count(QStringLiteral("[COURSE]")));
    }

    // As a member of the derived class the window is destroyed before the fixture's destructor
    // runs, while the hooks are still set.
    std::unique_ptr<reminder::TaskList> window;
};

TEST_F(TaskListTest, TheWindowLoadsHiddenWithItsIconAndTheFirstCheckTenSecondsOn) {
    addProjects({{QStringLiteral("a"), QStringLiteral("12/5/25")}});
    load();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(window->Caption(), QStringLiteral("KV Reminder [Start...]"));
    EXPECT_EQ(tip(), QStringLiteral("Staring"));
    EXPECT_TRUE(window->qrm_Timer.Enabled());
    // Ten seconds in milliseconds; the first check changes it to the minute interval.
    EXPECT_EQ(window->qrm_Timer.Interval(), 10000);
    EXPECT_FALSE(window->IdleTimer.Enabled());
    EXPECT_FALSE(window->TaskListTimer.Enabled());
    // Loading alone puts a readable date into the spaced form with two digits each, before any
    // check has run.
    EXPECT_EQ(remindOf(QStringLiteral("a")), QStringLiteral("12 05 25"));
    EXPECT_TRUE(machine.boxes.empty());
}

TEST_F(TaskListTest, WithoutANotificationAreaTheReminderWorksAndSaysNothing) {
    // Has to come before load(), which creates the icon; the fixture had forced the tray to be
    // available.
    win::setSystemTrayAvailable(false);
    addProjects({{QStringLiteral("a"), QStringLiteral("12 20 25")}});
    load();
    EXPECT_EQ(icon(), nullptr);
    window->qrm_Timer_Timer();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(listedItems(), 1);
    EXPECT_TRUE(machine.boxes.empty());
}

TEST_F(TaskListTest, StoredSettingsAreClampedShownAndWrittenBack) {
    // The interval is held to 10 to 60: 5 rises to 10 and 75 drops to 60. Text counts as too
    // small, and 99999, beyond a 16-bit integer, must give 60 instead of overflowing. For the bell
    // just "1" ticks the box; an empty value or "2" leaves it clear.
    const struct {
        const char* check;
        const char* bell;
        int shown;
        const char* stored;
        int sound;
    } cases[] = {
        {"30", "0", 30, "30", forms::CheckBox::vbUnchecked},
        {"5", "1", 10, "10", forms::CheckBox::vbChecked},
        {"75", "0", 60, "60", forms::CheckBox::vbUnchecked},
        {"abc", "", 10, "10", forms::CheckBox::vbUnchecked},
        {"99999", "2", 60, "60", forms::CheckBox::vbUnchecked},
    };
    load();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.check);
        setSetting(QStringLiteral("Check"), QString::fromLatin1(c.check));
        setSetting(QStringLiteral("Bell"), QString::fromLatin1(c.bell));
        // Activation both shows the clamped value and stores it, so the next reader of the setting
        // finds a number in range.
        window->Form_Activate();
        EXPECT_EQ(window->MaxTimeInterval.Value(), c.shown);
        EXPECT_EQ(window->TimeIntervalText.Text(), QString::number(c.shown));
        EXPECT_EQ(setting(QStringLiteral("Check")), QString::fromLatin1(c.stored));
        EXPECT_EQ(window->DisableSoundCheck.Value(), c.sound);
    }
}

// Each time the shown window comes to the front, from another of the reminder's windows or
// back from another program, it reads the settings the organizer may have changed.
TEST_F(TaskListTest, ComingToTheFrontReadsTheSettingsAgain) {
    load();
    window->show();
    QApplication::setActiveWindow(window.get());
    QCoreApplication::processEvents();
    EXPECT_EQ(window->MaxTimeInterval.Value(), 10);
    // Two rounds show that a later activation reads the settings too, not just the first.
    for (const char* check : {"30", "50"}) {
        // Written while the window is still active, so the new value can only arrive through the
        // switch away and back.
        setSetting(QStringLiteral("Check"), QString::fromLatin1(check));
        QApplication::setActiveWindow(nullptr); // to another program and back
        QApplication::setActiveWindow(window.get());
        QCoreApplication::processEvents();
        EXPECT_EQ(window->MaxTimeInterval.Value(), QString::fromLatin1(check).toInt());
    }
}

TEST_F(TaskListTest, TheUsersSettingsAreWrittenAndTheIntervalCountsAsActivity) {
    load();
    // Setting the value runs the control's change handler, which stores the interval, updates the
    // text and counts as user activity.
    window->MaxTimeInterval.setValue(40); // as the up arrow does
    EXPECT_EQ(setting(QStringLiteral("Check")), QStringLiteral("40"));
    EXPECT_EQ(window->TimeIntervalText.Text(), QStringLiteral("40"));
    EXPECT_EQ(window->Caption(), QStringLiteral("KV Reminder - [Active]"));
    EXPECT_TRUE(window->IdleTimer.Enabled());
    window->DisableSoundCheck.setValue(forms::CheckBox::vbChecked);
    EXPECT_EQ(setting(QStringLiteral("Bell")), QStringLiteral("1"));
    window->DisableSoundCheck.setValue(forms::CheckBox::vbUnchecked);
    EXPECT_EQ(setting(QStringLiteral("Bell")), QStringLiteral("0"));
}

TEST_F(TaskListTest, TheTipCountsDownToTheNextCheck) {
    load();
    // Counting starts is the way to see a restart, since a timer that was switched off and on
    // looks enabled before and after.
    int starts = window->qrm_Timer.startCount();
    window->qrm_Timer_Timer(); // ten seconds after load
    EXPECT_EQ(window->Caption(), QStringLiteral("KV Reminder [Zzz...]"));
    EXPECT_EQ(window->qrm_Timer.Interval(), 60000);
    EXPECT_TRUE(window->qrm_Timer.Enabled());
    EXPECT_GT(window->qrm_Timer.startCount(), starts); // off and on: the minute starts anew
    starts = window->qrm_Timer.startCount();
    // With an interval of 10, the first tick leaves 9 minutes and the eighth leaves 2. The start
    // count must stay put, or each tick would begin a new minute.
    for (int minute = 1; minute <= 8; ++minute) {
        window->qrm_Timer_Timer();
        EXPECT_EQ(window->qrm_Timer.startCount(), starts);
        EXPECT_EQ(tip(),
                  QStringLiteral("No reminders [Next check in %1 minutes]").arg(10 - minute));
    }
    // The ninth tick leaves one minute, which needs the singular wording.
    window->qrm_Timer_Timer();
    EXPECT_EQ(tip(), QStringLiteral("No reminders [Next check in 1 minute]"));
    // Added only now, so finding it proves that the tenth tick read the file and did not repeat an
    // earlier result.
    addProjects({{QStringLiteral("a"), QStringLiteral("12 20 25")}});
    window->qrm_Timer_Timer(); // the tenth tick checks
    EXPECT_TRUE(window->RemindersFound);
    // Counting begins again at 1, not 0: nine ticks bring it to 10, and the tick that finds it
    // there does the check.
    EXPECT_EQ(window->MinuteCount, 1);
}

TEST_F(TaskListTest, FoundItemsAreShownWithSoundAndPutAwayWhenIdle) {
    // One row is due today and one since yesterday; overdue items are listed as well, and both
    // kinds are.
    addProjects({{QStringLiteral("a"), QStringLiteral("12 20 25")},
                 {QStringLiteral("b"), QStringLiteral("12 19 25"), QStringLiteral("EX")}});
    load();
    window->qrm_Timer_Timer();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->Caption(), QStringLiteral("KV Reminder [Hot!]"));
    EXPECT_EQ(tip(), QStringLiteral("Found 2 reminders [Task list active]"));
    EXPECT_EQ(listedItems(), 2);
    // The minute tick goes on while the list is shown.
    EXPECT_TRUE(window->qrm_Timer.Enabled());
    EXPECT_EQ(window->qrm_Timer.Interval(), 60000);
    // One sound for the whole check, not one for each item found.
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ(sounds[0], QStringLiteral("C:\\Program Files\\Kestrova\\qrm.dat"));

    // The new list counted as activity; five seconds later the window is idle, and the
    // list timer already running is not restarted by it.
    ASSERT_TRUE(window->IdleTimer.Enabled());
    ASSERT_TRUE(window->TaskListTimer.Enabled());
    const int listStarts = window->TaskListTimer.startCount();
    window->IdleTimer_Timer();
    EXPECT_EQ(window->Caption(), QStringLiteral("KV Reminder - [Idle]"));
    EXPECT_EQ(window->TaskListTimer.startCount(), listStarts);
    EXPECT_FALSE(window->IdleTimer.Enabled());

    // When its time is up the list is hidden, not unloaded: the icon stays and the minute timer
    // goes on towards the next check.
    window->TaskListTimer_Timer();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(tip(), QStringLiteral("Found 2 reminders [Next check in 10 minute(s)]"));
    EXPECT_EQ(window->Caption(), QStringLiteral("KV Reminder [Zzz...]"));
    EXPECT_TRUE(window->qrm_Timer.Enabled());
    EXPECT_FALSE(window->TaskListTimer.Enabled());
}

TEST_F(TaskListTest, ActivityKeepsTheListUpAndNotNowPutsItAway) {
    addProjects({{QStringLiteral("a"), QStringLiteral("12 20 25")}});
    load();
    window->qrm_Timer_Timer();
    // Makes the window idle first, so the activity that follows has a state to change: it must
    // stop the list timer and start the idle timer again.
    window->IdleTimer_Timer();
    window->NoteUserActivity(); // the mouse over the window
    EXPECT_EQ(window->Caption(), QStringLiteral("KV Reminder - [Active]"));
    EXPECT_FALSE(window->TaskListTimer.Enabled());
    EXPECT_TRUE(window->IdleTimer.Enabled());

    // Puts the list away at once and stops both of its timers; one left running would act on a
    // hidden window.
    window->todo_NotNowBtn.click();
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(window->IdleTimer.Enabled());
    EXPECT_FALSE(window->TaskListTimer.Enabled());
    EXPECT_TRUE(window->qrm_Timer.Enabled());
    EXPECT_EQ(tip(), QStringLiteral("Found 1 reminder [Next check in 10 minute(s)]"));
    EXPECT_EQ(window->Caption(), QStringLiteral("KV Reminder [Zzz...]"));
}

TEST_F(TaskListTest, DisabledSoundPlaysNothing) {
    // The stored value is that of the "disable" box, so "1" means silence and the fixture's "0"
    // means sound.
    setSetting(QStringLiteral("Bell"), QStringLiteral("1"));
    addProjects({{QStringLiteral("a"), QStringLiteral("12 20 25")}});
    load();
    window->qrm_Timer_Timer();
    EXPECT_TRUE(window->RemindersFound);
    EXPECT_TRUE(sounds.empty());
    EXPECT_EQ(window->DisableSoundCheck.Value(), forms::CheckBox::vbChecked);
}

TEST_F(TaskListTest, MoreThan255ItemsAreAllListed) {
    std::vector<ProjectRow> rows;
    // A count kept in 8 bits would wrap here: 300 becomes 44, and the status and the list would
    // disagree.
    for (int i = 0; i < 300; ++i)
        rows.push_back({QStringLiteral("item %1").arg(i), QStringLiteral("12 20 25")});
    addProjects(rows);
    load();
    window->qrm_Timer_Timer();
    EXPECT_EQ(window->StatusText, QStringLiteral("Found 300 reminders"));
    EXPECT_EQ(listedItems(), 300);
}

TEST_F(TaskListTest, ValuesThatAreNoDatesNeverStopTheReminder) {
    // "02 30 25" has the right shape but names no day. Such values are neither listed nor
    // rewritten at load, and they must not keep the valid row from being found.
    addProjects({{QStringLiteral("someday"), QStringLiteral("someday")},
                 {QStringLiteral("no such day"), QStringLiteral("02 30 25")},
                 {QStringLiteral("due"), QStringLiteral("12 20 25")}});
    load();
    window->qrm_Timer_Timer();
    EXPECT_EQ(window->StatusText, QStringLiteral("Found 1 reminder"));
    EXPECT_EQ(remindOf(QStringLiteral("someday")), QStringLiteral("someday"));
    EXPECT_EQ(remindOf(QStringLiteral("no such day")), QStringLiteral("02 30 25"));
    EXPECT_EQ(machine.ends, 0);
}

TEST_F(TaskListTest, AcknowledgeMovesTheListedItemsToTomorrowAndAsksToQuit) {
    addProjects({{QStringLiteral("a"), QStringLiteral("12 20 25")},
                 {QStringLiteral("later"), QStringLiteral("12 24 25")}});
    load();
    window->qrm_Timer_Timer();
    // Queued before the click, because the question is asked and answered inside click().
    machine.answers.push_back(vb::vbNo);
    window->todo_CloseBtn.click();
    EXPECT_EQ(remindOf(QStringLiteral("a")), QStringLiteral("12 21 25"));
    // Only listed items move; this one was not yet due and keeps its date.
    EXPECT_EQ(remindOf(QStringLiteral("later")), QStringLiteral("12 24 25"));
    ASSERT_EQ(machine.boxes.size(), 1u);
    EXPECT_EQ(machine.boxes[0].prompt, QStringLiteral("Remove KV Reminder from memory?"));
    EXPECT_EQ(machine.boxes[0].title, QStringLiteral("Quit..."));
    EXPECT_EQ(machine.boxes[0].buttons, vb::vbYesNo | vb::vbQuestion);
    // No: the window stays usable and the list goes 30 seconds later.
    EXPECT_TRUE(window->isEnabled());
    EXPECT_TRUE(window->TaskListTimer.Enabled());
    // The minute timer rests while the acknowledged list is still on show.
    EXPECT_FALSE(window->qrm_Timer.Enabled());
    EXPECT_EQ(window->Caption(), QStringLiteral("KV Reminder [Start...]"));
    EXPECT_EQ(tip(), QStringLiteral("KV Reminder [Start...]"));

    window->TaskListTimer_Timer();
    // It is still the 20th and the item now says the 21st, so this check finds nothing.
    check();
    EXPECT_FALSE(window->RemindersFound);

    // A day later the postponed item is due again, which shows that acknowledging delays a
    // reminder and does not end it.
    setNow(QDateTime(QDate(2025, 12, 21), QTime(9, 0)));
    check();
    EXPECT_EQ(window->StatusText, QStringLiteral("Found 1 reminder"));
    window->todo_CloseBtn.click(); // Yes
    EXPECT_FALSE(window->Loaded());
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(icon(), nullptr);
}

TEST_F(TaskListTest, AcknowledgeAfterMidnightMovesOnlyWhatWasListed) {
    setNow(QDateTime(QDate(2025, 12, 31), QTime(23, 59)));
    addProjects({{QStringLiteral("listed"), QStringLiteral("12 31 25")},
                 {QStringLiteral("new year"), QStringLiteral("01 01 26")}});
    load();
    window->qrm_Timer_Timer();
    ASSERT_EQ(listedItems(), 1);
    // Two minutes pass between listing and click, but the date changes. Tomorrow is counted from
    // the click, so the listed item goes to 01 02 26. The other row has just become due but was
    // never shown, and selecting by date again at this point would postpone it unseen.
    setNow(QDateTime(QDate(2026, 1, 1), QTime(0, 1)));
    machine.answers.push_back(vb::vbNo);
    window->todo_CloseBtn.click();
    EXPECT_EQ(remindOf(QStringLiteral("listed")), QStringLiteral("01 02 26"));
    EXPECT_EQ(remindOf(QStringLiteral("new year")), QStringLiteral("01 01 26"));
}

TEST_F(TaskListTest, AFailedPostponeSaysSoAndKeepsTheList) {
    addProjects({{QStringLiteral("a"), QStringLiteral("12 20 25")}});
    load();
    window->qrm_Timer_Timer();
    const QString list = window->todo_List.Text();

    // Shortens the wait for a locked file so that the failure comes quickly. The timeout is shared
    // by all databases, so it is set again further down.
    jet::Database::setBusyTimeout(50);
    std::unique_ptr<jet::Database> organizer = jet::Database::Open(dataFile());
    // The uncommitted update holds the write lock, and the reminder's own update cannot get
    // through.
    organizer->BeginTrans();
    organizer->Execute(QStringLiteral("UPDATE [PROJECT] SET [Notes]=\"busy\";"),
                       jet::dbFailOnError);
    window->todo_CloseBtn.click();
    // Frees the lock for the second attempt below and discards the change to Notes.
    organizer->Rollback();
    organizer->Close();
    jet::Database::setBusyTimeout(5000);

    ASSERT_EQ(machine.boxes.size(), 1u);
    EXPECT_TRUE(machine.boxes[0].prompt.startsWith(
        QStringLiteral("The reminders could not be moved to tomorrow.\r")));
    EXPECT_EQ(machine.boxes[0].buttons, vb::vbExclamation);
    EXPECT_EQ(machine.ends, 0);
    EXPECT_TRUE(window->Loaded());
    EXPECT_TRUE(window->isVisible());
    // List, caption and timer stay as they were, so the user can simply click again, and no item
    // was moved halfway.
    EXPECT_EQ(window->todo_List.Text(), list);
    EXPECT_EQ(window->Caption(), QStringLiteral("KV Reminder [Hot!]"));
    EXPECT_TRUE(window->TaskListTimer.Enabled());
    EXPECT_EQ(remindOf(QStringLiteral("a")), QStringLiteral("12 20 25"));

    machine.answers.push_back(vb::vbNo);
    // The same click succeeds once the lock is gone, which shows that the failed attempt kept the
    // listed items.
    window->todo_CloseBtn.click();
    EXPECT_EQ(remindOf(QStringLiteral("a")), QStringLiteral("12 21 25"));
}

TEST_F(TaskListTest, TrayClicksShowTheListOrOfferToQuit) {
    load();
    ASSERT_NE(icon(), nullptr);
    // A left click or a right release alone do nothing; the right button pressed asks.
    win::deliverMessage(window->hWnd(), 1793, 1, win::WM_LBUTTONDOWN);
    win::deliverMessage(window->hWnd(), 1793, 1, win::WM_RBUTTONUP);
    // A middle click must be ignored as well.
    emit icon()->activated(QSystemTrayIcon::MiddleClick);
    EXPECT_TRUE(machine.boxes.empty());

    machine.answers.push_back(vb::vbNo);
    // The file holds no due rows yet, so a right click has nothing to show and offers to quit
    // instead.
    emit icon()->activated(QSystemTrayIcon::Context);
    ASSERT_EQ(machine.boxes.size(), 1u);
    EXPECT_EQ(machine.boxes[0].prompt,
              QStringLiteral("No items to remind you of.\r\nRemove KV Reminder from memory?"));
    EXPECT_EQ(machine.boxes[0].title, QStringLiteral("Kestrova Reminder"));
    EXPECT_EQ(machine.boxes[0].buttons, vb::vbYesNo | vb::vbExclamation);
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(window->Loaded());

    // Added after loading, so the click has to read the file itself and not wait for the next
    // tick.
    addProjects({{QStringLiteral("a"), QStringLiteral("12 20 25")}});
    emit icon()->activated(QSystemTrayIcon::Trigger);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->Caption(), QStringLiteral("KV Reminder [Hot!]"));
    // Unlike a list brought up by the minute tick, one opened from the tray stops the minute
    // timer.
    EXPECT_FALSE(window->qrm_Timer.Enabled());
    EXPECT_EQ(sounds.size(), 1u);
    // Still the one box from the question above; showing a list asks nothing.
    EXPECT_EQ(machine.boxes.size(), 1u);
}

TEST_F(TaskListTest, YesToTheTrayQuestionEndsTheReminder) {
    load();
    emit icon()->activated(QSystemTrayIcon::Context); // answered Yes
    // The test owns the window object, so it can still be asked after the form has unloaded.
    EXPECT_FALSE(window->Loaded());
    EXPECT_EQ(icon(), nullptr);
}

TEST_F(TaskListTest, CloseAndTheCloseBoxEndTheReminder) {
    for (const bool closeBox : {false, true}) {
        SCOPED_TRACE(closeBox);
        load();
        int unloads = 0;
        QObject::connect(window.get(), &forms::Form::unloaded, [&] { ++unloads; });
        // The native window that the close box case uses exists only once the form has been shown.
        window->show();
        if (closeBox)
            window->windowHandle()->close();
        else
            window->cmdClose.click();
        QCoreApplication::processEvents();
        // Closing may pass through more than one handler, but the form must report its unloading
        // just once.
        EXPECT_EQ(unloads, 1);
        EXPECT_FALSE(window->isVisible());
        EXPECT_FALSE(window->Loaded());
        EXPECT_EQ(icon(), nullptr);
        // The connection refers to the local counter, so the window has to go before the round
        // ends; the next round then loads a fresh one.
        window.reset();
    }
}

TEST_F(TaskListTest, AnErrorInTheMinuteTickIsFatal) {
    load();
    // Loading succeeded with the file in place; the check in the next tick opens it again and
    // fails there.
    QFile::remove(machine.programFolderLinux() + QStringLiteral("/data.qdb"));
    window->qrm_Timer_Timer();
    ASSERT_EQ(machine.boxes.size(), 1u);
    EXPECT_TRUE(machine.boxes[0].prompt.startsWith(
        QStringLiteral("An undocumented error #3024 has occured.\r")));
    EXPECT_TRUE(
        machine.boxes[0].prompt.endsWith(QStringLiteral("\r\rKV Reminder will be shut down!")));
    EXPECT_EQ(machine.boxes[0].title, QStringLiteral("Internal error"));
    EXPECT_EQ(machine.ends, 1);
    // The fatal path must take the icon away too, or the tray would keep one with no program
    // behind it.
    EXPECT_EQ(icon(), nullptr);
}

} // namespace
