/*
 * Drives the options dialog as a user would and compares what its controls show, what
 * kv::ProgramSettings holds and what is stored for the program. The fixture's tests get the form
 * from open(), change controls, then apply or unload, and read the result back through stored().
 * Replies to message boxes and file dialogs are set up beforehand, because the question comes up
 * inside the call that triggers it. The last test needs no form and checks only how a stored
 * backup time is turned into text.
 */
#include "organizer/mainwin/frmMain.h"
#include "organizer/mainwin/frmOptions.h"
#include "platform/forms/CommonDialog.h"
#include "tests/organizer/core/OrganizerTest.h"
#include "tests/support/WindowDriver.h"

#include <gtest/gtest.h>
#include <optional>
#include <QApplication>
#include <QDateTime>
#include <QLocale>
#include <vector>

namespace {

using kvtest::q;

const QString Notice = q("Some changes were not saved.\r\nSave before exit?");

// The organizer started, the options opened from its Settings menu.
class OptionsTest : public kvtest::OrganizerTest {
protected:
    // The form goes before the base class tears down the rest. The responder is reset because a
    // test may install a lambda that captures its locals by reference, and those are gone by now.
    void TearDown() override {
        delete kv::OptionsForm.loaded();
        forms::setFileDialogResponder({});
        OrganizerTest::TearDown();
    }
    // May be called again after Unload() within one test: the program starts only the first time,
    // so the second form sees what the first one saved. Use the reference returned by the latest
    // call.
    kv::frmOptions& open() {
        if (!started) {
            // Must precede Main(), so that the main window starts with its toolbar shown.
            storeValue(QString(), q("Toolbar"), q("1"));
            kv::Main(QString());
            started = true;
        }
        // Box counts in a test then cover this opening only.
        machine.boxes.clear();
        kv::MainForm().SHOptions.action()->trigger();
        kv::frmOptions& options = *kv::OptionsForm.loaded();
        QApplication::setActiveWindow(&options);
        return options;
    }
    // An empty optional is unequal to every string, so EXPECT_EQ against a text also proves that
    // the value exists.
    std::optional<QString> stored(const char* value, const QString& key = kv::ProgramKey) {
        return storedValue(win::HKEY_CURRENT_USER, key, q(value));
    }
    bool started = false;
};

TEST_F(OptionsTest, OpeningAndClosingUntouchedAsksNothingAndStoresNothing) {
    kv::frmOptions& options = open();
    EXPECT_EQ(options.Caption(), q("Kestrova options"));
    EXPECT_FALSE(options.cmdApply.isEnabled());
    EXPECT_EQ(options.tbxAppAddressBook.Text(), q("Kestrova"));
    EXPECT_FALSE(options.chkPassword.isEnabled());
    EXPECT_FALSE(options.tbxPassword.isEnabled());
    EXPECT_TRUE(options.tbxPassword.Text().isEmpty());
    EXPECT_EQ(options.tbxRemindCheck.Caption(), q("10"));
    // Compared as optionals, so the check holds whether the value was absent or present
    // beforehand.
    const std::optional<QString> before = stored("Check");
    options.Unload();
    EXPECT_TRUE(machine.boxes.empty());
    EXPECT_EQ(stored("Check"), before);
    EXPECT_EQ(kv::TransformPassword(1, q("secret12")), QString());
    EXPECT_EQ(kv::TransformPassword(2, q("anything")), QString());
}

TEST_F(OptionsTest, AutomaticReminderDaysAreStoredAsShown) {
    kv::frmOptions& options = open();
    // Ticking alone gives one day: the first Apply stores 1 before the scroll bar is touched.
    kvtest::click(options.chkAutoRemind);
    kvtest::click(options.cmdApply);
    EXPECT_EQ(stored("AutoRemind"), q("1"));
    options.scrlAutoRemind.setValue(3);
    EXPECT_EQ(options.tbxAutoRemind.Caption(), q("3"));
    kvtest::click(options.cmdApply);
    EXPECT_EQ(stored("AutoRemind"), q("3"));
    // One stored number carries both switch and days: unticking writes 0 although the bar was left
    // at 3.
    kvtest::click(options.chkAutoRemind);
    kvtest::click(options.cmdApply);
    EXPECT_EQ(stored("AutoRemind"), q("0"));
    options.Unload();
    kv::frmOptions& again = open();
    EXPECT_EQ(again.chkAutoRemind.Value(), forms::CheckBox::vbUnchecked);
    EXPECT_FALSE(again.scrlAutoRemind.isEnabled());
}

TEST_F(OptionsTest, TheWorkingCopyIsStoredOnlyByApplyOrYes) {
    kv::frmOptions& options = open();
    options.scrlRemindCheck.setValue(40);
    kvtest::click(options.chkBackup);
    // Nothing of it is the program's yet.
    EXPECT_NE(kv::ProgramSettings.Check, 40);
    EXPECT_EQ(kv::ProgramSettings.BackupOnExit, 0);
    machine.answers = {vb::vbNo};
    options.Unload();
    ASSERT_EQ(machine.boxes.size(), 1u);
    EXPECT_EQ(machine.boxes[0].prompt, Notice);
    EXPECT_EQ(machine.boxes[0].title, q("Notice"));
    EXPECT_NE(kv::ProgramSettings.Check, 40);
    EXPECT_NE(stored("Check"), q("40"));

    kv::frmOptions& again = open();
    // The earlier 40 was dropped with No, so this counts as a change again.
    again.scrlRemindCheck.setValue(40);
    kvtest::click(again.chkRunKVR);
    machine.answers = {vb::vbYes};
    again.Unload();
    EXPECT_EQ(stored("Check"), q("40"));
    EXPECT_EQ(kv::ProgramSettings.Check, 40);
    EXPECT_EQ(kv::ProgramSettings.MainTitle, kv::MainForm().Caption());
    // The reminder's log-on entry follows.
    EXPECT_EQ(storedValue(win::HKEY_LOCAL_MACHINE, kv::RunKey, q("KVReminder")),
              windowsPath(q("KVRemind.exe")));
}

TEST_F(OptionsTest, BoxesStoreWhatTheyShow) {
    kv::frmOptions& options = open();
    options.tbxAppAddressBook.setText(QString());
    EXPECT_EQ(options.tbxAppAddressBook.Text(), q("Kestrova"));
    // The folder name alone, in capitals, is enough to fall back to the built-in name; the same
    // book.exe outside it is kept below.
    options.tbxAppAddressBook.setText(q("C:\\Tools\\KESTROVA\\book.exe"));
    EXPECT_EQ(options.tbxAppAddressBook.Text(), q("Kestrova"));
    options.tbxAppAddressBook.setText(q("C:\\Tools\\book.exe"));
    kvtest::click(options.cmdApply);
    EXPECT_FALSE(options.cmdApply.isEnabled());
    // Read after the first Apply, so the second one, made for the editor, must leave it alone
    // despite the emptied box.
    const std::optional<QString> dataSource = stored("DataSource");
    options.tbxDataSource.setText(QString());
    EXPECT_FALSE(options.cmdApply.isEnabled());
    options.tbxAppEditor.setText(q("C:\\Tools\\edit.exe /n"));
    kvtest::click(options.cmdApply);
    EXPECT_EQ(stored("DataSource"), dataSource);
    EXPECT_EQ(stored("Editor", kv::ProgramKey + q("\\App")), q("C:\\Tools\\edit.exe /n"));
    EXPECT_EQ(stored("Addr Book", kv::ProgramKey + q("\\App")), q("C:\\Tools\\book.exe"));
}

TEST_F(OptionsTest, ShowToolbarFollowsInTheMainWindowAndClosingRestoresIt) {
    kv::frmOptions& options = open();
    kv::frmMain& main = kv::MainForm();
    ASSERT_TRUE(main.SHToolbar.Checked());
    kvtest::chooseTab(options.SSTab1, 1);
    kvtest::click(options.chkShowBar);
    // The main window changes at once, before any Apply; answering No has to undo it.
    EXPECT_FALSE(main.SHToolbar.Checked());
    machine.answers = {vb::vbNo};
    options.Unload();
    EXPECT_TRUE(main.SHToolbar.Checked());
    EXPECT_EQ(main.Height(), 3705);

    kv::frmOptions& again = open();
    kvtest::chooseTab(again.SSTab1, 1);
    kvtest::click(again.chkShowBar);
    machine.answers = {vb::vbYes};
    again.Unload();
    EXPECT_FALSE(main.SHToolbar.Checked());
    // 340 less than the 3705 with the toolbar shown.
    EXPECT_EQ(main.Height(), 3365);
}

TEST_F(OptionsTest, EachBrowseStartsEmptyAndCancelChangesNothing) {
    kv::frmOptions& options = open();
    std::vector<forms::FileDialogCall> calls;
    // One answer per browse, taken from the front; the empty one stands for Cancel. A further
    // browse would need another entry, as front() on an empty vector is undefined.
    std::vector<QString> answers = {machine.programFolderLinux() + q("/KVRemind"), QString()};
    forms::setFileDialogResponder([&](const forms::FileDialogCall& call) {
        calls.push_back(call);
        const QString answer = answers.front();
        answers.erase(answers.begin());
        return answer;
    });
    kvtest::chooseTab(options.SSTab1, 1);
    kvtest::click(options.cmdAppBrowse[4]);
    EXPECT_EQ(options.tbxAppEditor.Text(), windowsPath(q("KVRemind.exe")));
    kvtest::click(options.cmdAppBrowse[4]);
    EXPECT_EQ(options.tbxAppEditor.Text(), windowsPath(q("KVRemind.exe")));
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].dialogTitle, q("New Editor..."));
    EXPECT_EQ(calls[0].filter, q("Programs|*.exe|Shortcuts|*.lnk|All files|*.*|"));
    // The first pick does not become the starting folder of the second.
    EXPECT_TRUE(calls[1].initDir.isEmpty());
}

TEST(LastBackupTextTest, TheStoredTimeIsShownInTheDialogsForm) {
    const QLocale locale = QLocale::system();
    QString timeFormat = locale.timeFormat(QLocale::LongFormat);
    // Drops the time zone mark from the long format; trimmed() then removes the blank left at the
    // end.
    timeFormat.remove(QLatin1Char('t'));
    const QDateTime when(QDate(2026, 12, 26), QTime(20, 5, 7));
    const QString stored = locale.toString(when.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
                           locale.toString(when.time(), timeFormat.trimmed());
    // 20:05:07 becomes 08:05 PM, without the seconds.
    EXPECT_EQ(kv::LastBackupText(stored), q("Sat, Dec 26 2026  08:05 PM")) << stored.toStdString();
    EXPECT_EQ(kv::LastBackupText(q(" ")), QString());
    // Text that is no date comes back unchanged, while a blank one gives an empty string.
    EXPECT_EQ(kv::LastBackupText(q("sometime")), q("sometime"));
}

} // namespace
