#include "platform/jet/JetDatabase.h"
#include "reminder/ReminderData.h"
#include "reminder/ReminderDates.h"
#include "tests/reminder/ReminderFixture.h"

#include <gtest/gtest.h>
#include <QProcess>

namespace {

class SharingTest : public kvtest::ReminderTest {};

// The organizer adds rows while the reminder postpones the ones it listed: both changes
// must stand when both are done.
TEST_F(SharingTest, TheOrganizerAndTheReminderWriteTheFileAtTheSameTime) {
    std::vector<kvtest::ProjectRow> rows;
    for (int i = 0; i < 60; ++i)
        rows.push_back({QStringLiteral("old %1").arg(i), QStringLiteral("12 20 25")});
    addProjects(rows);
    std::vector<reminder::DueItem> listed;
    {
        std::unique_ptr<jet::Database> db = jet::Database::Open(dataFile());
        listed = reminder::readDueItems(*db, QDate(2025, 12, 20));
        db->Close();
    }
    ASSERT_EQ(listed.size(), 60u);

    QProcess organizer;
    organizer.start(QStringLiteral(PROJECT_WRITER),
                    {machine.root(), dataFile(), QStringLiteral("400"), QStringLiteral("0")});
    ASSERT_TRUE(organizer.waitForStarted());
    // Postpone back and forth for as long as the organizer writes; every pass must succeed.
    int passes = 0;
    QDate day(2025, 12, 21);
    do {
        reminder::postponeItems(dataFile(), listed, day);
        for (reminder::DueItem& item : listed)
            item.remind = jet::Value(common::toSpacedDateText(day));
        day = day.addDays(1);
        ++passes;
    } while (!organizer.waitForFinished(0) && passes < 100000);
    ASSERT_EQ(organizer.exitStatus(), QProcess::NormalExit);
    ASSERT_EQ(organizer.exitCode(), 0) << organizer.readAllStandardError().toStdString();

    EXPECT_GT(passes, 1);
    EXPECT_EQ(projectCount(), 460);
    const QString last = common::toSpacedDateText(day.addDays(-1));
    for (int i = 0; i < 60; ++i)
        EXPECT_EQ(remindOf(QStringLiteral("old %1").arg(i)), last);
    EXPECT_EQ(remindOf(QStringLiteral("new 399")), QStringLiteral("12 20 25"));
}

} // namespace
