#pragma once
// A machine with the organizer's data file and settings for the reminder: the data file
// made from the shipped template, DataSource pointing at it, the clock held still, every
// sound recorded instead of played.
#include "tests/support/TestMachine.h"

#include <optional>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <vector>

namespace kvtest {

struct ProjectRow {
    QString identifier;
    QString remind;
    QString kind = QStringLiteral("PR");
    QString turnedIn = QString();
    QString dueDate = QStringLiteral("12 22 25");
    QString topic = QStringLiteral("Topic");
    QString course = QStringLiteral("Biology");
    QString importance = QStringLiteral("High");
};

class ReminderTest : public MachineTest {
protected:
    ReminderTest();
    ~ReminderTest() override;

    QString dataFile() const; // Windows path of data.qdb
    void setNow(const QDateTime& now);
    void setSetting(const QString& name, const QString& value);
    QString setting(const QString& name) const;
    void addProjects(const std::vector<ProjectRow>& rows);
    // Remind of the row with this identifier; "<none>" when there is none.
    QString remindOf(const QString& identifier) const;
    int projectCount() const;

    QDateTime now;
    std::vector<QString> sounds; // paths given to the sound call
};

} // namespace kvtest
