/*
 * Covers what ReminderMain does before there is a usable window: it must refuse a foreign
 * platform, an unset data file, a second instance and a database that does not open. A test
 * arranges one of these through machine.ini, the settings or a window that already exists, then
 * calls ReminderMain. Refusal shows as a null result, a raised machine.ends and no new reminder
 * window; the recorded boxes tell which refusal it was.
 */
#include "reminder/ReminderMain.h"

#include "platform/forms/Form.h"
#include "platform/forms/MsgBox.h"
#include "platform/forms/WindowList.h"
#include "platform/version/OsVersion.h"
#include "reminder/TaskList.h"
#include "tests/reminder/ReminderFixture.h"

#include <gtest/gtest.h>
#include <QFile>

namespace {

class ReminderMainTest : public kvtest::ReminderTest {
protected:
    // Replaces the whole machine.ini; the file is closed on return, so the next version query
    // finds the new family. A failed ASSERT leaves only this helper, not the calling test.
    void setPlatform(const char* family) {
        QFile ini(machine.root() + QStringLiteral("/machine.ini"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write(QByteArray("[Platform]\nFamily=") + family + "\nNewShell=1\n");
    }
    // Walks the desktop's children from the first through their next siblings and counts those of
    // the reminder's class.
    int reminderWindows() const {
        int n = 0;
        QString name;
        for (win::HWND h = win::GetWindow(win::GetDesktopWindow(), win::GW_CHILD); h != 0;
             h = win::GetWindow(h, win::GW_HWNDNEXT)) {
            // The call writes into the string, so it needs its 64 characters beforehand; left()
            // then cuts the padding off at the returned length.
            name.fill(QChar(0), 64);
            if (name.left(win::GetClassNameA(h, &name, 64)) == reminder::ReminderWindowClass)
                ++n;
        }
        return n;
    }
};

TEST_F(ReminderMainTest, ThePlatformQueryTellsTheFamily) {
    win::OSVERSIONINFO info;
    EXPECT_EQ(win::GetVersionExA(&info), 0); // the caller must give the record's size
    info.dwOSVersionInfoSize = win::OSVERSIONINFO_SIZE;
    ASSERT_NE(win::GetVersionExA(&info), 0);
    EXPECT_EQ(info.dwPlatformId, win::VER_PLATFORM_WIN32_WINDOWS);
    // The record is used again with its size still set; the changed answer shows that the family
    // is not remembered from the first query.
    setPlatform("NT");
    ASSERT_NE(win::GetVersionExA(&info), 0);
    EXPECT_EQ(info.dwPlatformId, win::VER_PLATFORM_WIN32_NT);
}

TEST_F(ReminderMainTest, AnotherPlatformIsRefusedFirst) {
    setPlatform("NT");
    // Both refusals would now apply, so a single box with the platform text proves which test
    // comes first.
    setSetting(QStringLiteral("DataSource"), QString());
    EXPECT_EQ(reminder::ReminderMain(), nullptr);
    ASSERT_EQ(machine.boxes.size(), 1u);
    EXPECT_EQ(machine.boxes[0].prompt, QStringLiteral("This program requires Windows95."));
    EXPECT_EQ(machine.boxes[0].buttons, vb::vbOKOnly);
    EXPECT_EQ(machine.ends, 1);
    EXPECT_EQ(reminderWindows(), 0);
}

TEST_F(ReminderMainTest, WithoutADataFileSettingTheReminderDoesNotStart) {
    for (const char* value : {"", " "}) {
        SCOPED_TRACE(value);
        machine.boxes.clear();
        setSetting(QStringLiteral("DataSource"), QString::fromLatin1(value));
        EXPECT_EQ(reminder::ReminderMain(), nullptr);
        ASSERT_EQ(machine.boxes.size(), 1u);
        EXPECT_EQ(machine.boxes[0].prompt,
                  QStringLiteral("No data file created.\rRun Kestrova first."));
        EXPECT_EQ(machine.boxes[0].title, QStringLiteral("Error"));
        EXPECT_EQ(machine.boxes[0].buttons, vb::vbCritical);
        EXPECT_EQ(reminderWindows(), 0);
    }
    // The boxes were cleared between the rounds but the ends were not: one for the empty value and
    // one for the blank.
    EXPECT_EQ(machine.ends, 2);
}

TEST_F(ReminderMainTest, ASecondInstanceEndsAtOnceAndSilently) {
    addProjects({{QStringLiteral("a"), QStringLiteral("12/5/25")}});
    forms::Form first(QStringLiteral("TaskList"), reminder::ReminderWindowClass);
    first.setCaption(QStringLiteral("KV Reminder [Zzz...]"));
    EXPECT_EQ(reminder::ReminderMain(), nullptr);
    EXPECT_EQ(machine.ends, 1);
    EXPECT_TRUE(machine.boxes.empty());
    // A normal load would have rewritten this date as "12 05 25"; the old spelling shows that the
    // second instance left the data alone.
    EXPECT_EQ(remindOf(QStringLiteral("a")), QStringLiteral("12/5/25"));
    EXPECT_EQ(reminderWindows(), 1);
}

TEST_F(ReminderMainTest, ADataFileThatDoesNotOpenIsAFatalErrorAtLoad) {
    setSetting(QStringLiteral("DataSource"),
               machine.programFolder() + QStringLiteral("\\gone.qdb"));
    EXPECT_EQ(reminder::ReminderMain(), nullptr);
    ASSERT_EQ(machine.boxes.size(), 1u);
    EXPECT_TRUE(machine.boxes[0].prompt.startsWith(
        QStringLiteral("An undocumented error #3024 has occured.\r")));
    EXPECT_EQ(machine.boxes[0].title, QStringLiteral("Internal error"));
    EXPECT_EQ(machine.boxes[0].buttons, vb::vbExclamation);
    EXPECT_EQ(machine.ends, 1);
    EXPECT_EQ(reminderWindows(), 0); // the window went with the end
}

} // namespace
