// A damaged settings hive is kept aside by whichever program reads it first; that program
// tells the student where the settings went.
#include "platform/machine/Machine.h"
#include "reminder/ReminderMain.h"
#include "reminder/TaskList.h"
#include "tests/organizer/core/OrganizerTest.h"
#include "tests/platform/registry/DamagedHives.h"
#include "tests/reminder/ReminderFixture.h"

#include <gtest/gtest.h>
#include <QDir>

namespace {

// Gives the path of the kept hive only when exactly one file matches; none, or two and more, give
// an empty string. The callers' check that the result is not empty therefore proves both that a
// copy was kept and that it is the only one.
QString keptCopy(const QString& root) {
    const QStringList kept =
        QDir(root).entryList({QStringLiteral("user.reg.damaged-*")}, QDir::Files);
    return kept.size() == 1 ? root + QLatin1Char('/') + kept[0] : QString();
}

// Replaces the whole hive with the given bytes. The file is closed when the function returns, so
// the start that follows reads all of them. A failed ASSERT leaves only this helper, not the test
// that called it.
void damageUserHive(const QString& root, const QByteArray& bytes) {
    QFile hive(root + QStringLiteral("/user.reg"));
    ASSERT_TRUE(hive.open(QIODevice::WriteOnly | QIODevice::Truncate));
    hive.write(bytes);
}

using OrganizerStartTest = kvtest::OrganizerTest;

TEST_F(OrganizerStartTest, ANoticeNamesTheKeptSettingsAndTheOrganizerGoesOn) {
    for (const kvtest::DamagedHive& damage : kvtest::damagedHives()) {
        SCOPED_TRACE(damage.kind);
        // Copies kept in the round before have to go, since keptCopy() accepts exactly one.
        for (const QString& old : QDir(machine.root()).entryList({QStringLiteral("*.damaged-*")}))
            QFile::remove(machine.root() + QLatin1Char('/') + old);
        damageUserHive(machine.root(), damage.bytes);
        restart();
        const QString kept = keptCopy(machine.root());
        ASSERT_FALSE(kept.isEmpty());
        EXPECT_EQ(kvtest::readAll(kept), damage.bytes);
        ASSERT_FALSE(machine.boxes.empty());
        const vb::MsgBoxCall& notice = machine.boxes.front();
        EXPECT_EQ(notice.prompt,
                  QStringLiteral("Settings could not be read. They have been kept as:\r\n") +
                      win::machine::toWindowsPath(kept) +
                      QStringLiteral("\r\nThe settings start afresh."));
        EXPECT_EQ(notice.title, QStringLiteral("Notice"));
        EXPECT_EQ(notice.buttons, vb::vbOKOnly | vb::vbExclamation);
        EXPECT_EQ(machine.boxes.size(), 1u);
        // Fatal, because the next line dereferences the pointer.
        ASSERT_TRUE(kv::MainForm.loaded());
        EXPECT_TRUE(kv::MainForm.loaded()->isVisible());
    }
    // A hive that reads is not told about.
    restart();
    EXPECT_TRUE(machine.boxes.empty());
}

class ReminderStartTest : public kvtest::ReminderTest {};

TEST_F(ReminderStartTest, ItsBoxNamesTheKeptSettings) {
    for (const kvtest::DamagedHive& damage : kvtest::damagedHives()) {
        SCOPED_TRACE(damage.kind);
        for (const QString& old : QDir(machine.root()).entryList({QStringLiteral("*.damaged-*")}))
            QFile::remove(machine.root() + QLatin1Char('/') + old);
        // One machine serves all the rounds, so the boxes of the last one are dropped here;
        // otherwise the second round would count two.
        machine.boxes.clear();
        damageUserHive(machine.root(), damage.bytes);
        EXPECT_EQ(reminder::ReminderMain(), nullptr);
        const QString kept = keptCopy(machine.root());
        ASSERT_FALSE(kept.isEmpty());
        ASSERT_EQ(machine.boxes.size(), 1u);
        // The reminder joins the notice to its own error in a single box, with bare \r as the line
        // break where the organizer's notice has \r\n.
        EXPECT_EQ(machine.boxes[0].prompt,
                  QStringLiteral("No data file created.\rRun Kestrova first.\r\r"
                                 "Settings could not be read. They have been kept as:\r") +
                      win::machine::toWindowsPath(kept) +
                      QStringLiteral("\rThe settings start afresh."));
        EXPECT_EQ(machine.boxes[0].title, QStringLiteral("Error"));
        EXPECT_EQ(machine.boxes[0].buttons, vb::vbCritical);
    }
}

} // namespace
