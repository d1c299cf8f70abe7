/*
 * Gives a reminder test a complete machine: the constructor makes the database from its template,
 * stores the settings that lead the reminder to it, holds the clock and diverts sounds into a
 * list. The row helpers open the database for themselves and close it before returning, so they
 * see what the reminder has committed and leave no connection of their own behind. Sound hook and
 * tray answer are process-wide, so the destructor withdraws both.
 */
#include "tests/reminder/ReminderFixture.h"

#include "platform/jet/JetDatabase.h"
#include "platform/runtime/RuntimeError.h"
#include "platform/shell/NotifyIcon.h"
#include "platform/sound/Sound.h"
#include "reminder/UserSettings.h"

#include <QFile>

namespace kvtest {

namespace {
// Makes a SQL string literal: quotes inside the value are doubled, so a"b becomes "a""b" and
// cannot end the literal early.
QString quoted(const QString& v) {
    QString q = v;
    q.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}
} // namespace

ReminderTest::ReminderTest() {
    machine.installShippedFiles();
    QFile::copy(machine.programFolderLinux() + QStringLiteral("/qdb.dbf"),
                machine.programFolderLinux() + QStringLiteral("/data.qdb"));
    // QFile::copy carries the template's permissions over, so a read-only template would give a
    // database that refuses writes.
    QFile::setPermissions(machine.programFolderLinux() + QStringLiteral("/data.qdb"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    setSetting(QStringLiteral("DataSource"), dataFile());
    setSetting(QStringLiteral("Check"), QStringLiteral("10"));
    setSetting(QStringLiteral("Bell"), QStringLiteral("0"));
    setNow(QDateTime(QDate(2025, 12, 20), QTime(9, 0)));
    win::setSoundHook([this](const QString& path, unsigned) {
        sounds.push_back(path);
        return 1;
    });
    // The offscreen desktop has no panel; most cases want the icon there.
    win::setSystemTrayAvailable(true);
}

ReminderTest::~ReminderTest() {
    win::setSoundHook({});
    win::setSystemTrayAvailable(std::nullopt);
}

QString ReminderTest::dataFile() const {
    return machine.programFolder() + QStringLiteral("\\data.qdb");
}

void ReminderTest::setNow(const QDateTime& at) {
    now = at;
    // The lambda reads the member when called, so time stands still until the next setNow.
    vb::setClock([this] { return now; });
}

void ReminderTest::setSetting(const QString& name, const QString& value) {
    reminder::WriteUserSetting(reminder::ProgramKey, name, value);
}

QString ReminderTest::setting(const QString& name) const {
    return reminder::ReadUserSetting(reminder::ProgramKey, name);
}

void ReminderTest::addProjects(const std::vector<ProjectRow>& rows) {
    std::unique_ptr<jet::Database> db = jet::Database::Open(dataFile());
    db->BeginTrans();
    // The multi-argument arg() fills all markers in one pass; a value that itself contains "%2" is
    // inserted as it stands.
    for (const ProjectRow& r : rows)
        db->Execute(QStringLiteral("INSERT INTO [PROJECT] ([Identifier], [Topic], [Importance], "
                                   "[Course], [DueDate], [Remind], [Notes], [File], [Grade], "
                                   "[TurnedIn], [Kind]) VALUES (%1, %2, %3, %4, %5, %6, \"\", "
                                   "\"\", \"\", %7, %8);")
                        .arg(quoted(r.identifier), quoted(r.topic), quoted(r.importance),
                             quoted(r.course), quoted(r.dueDate), quoted(r.remind),
                             quoted(r.turnedIn), quoted(r.kind)),
                    jet::dbFailOnError);
    db->CommitTrans();
    db->Close();
}

QString ReminderTest::remindOf(const QString& identifier) const {
    std::unique_ptr<jet::Database> db = jet::Database::Open(dataFile());
    std::unique_ptr<jet::Recordset> rs =
        db->OpenRecordset(QStringLiteral("SELECT [Remind] FROM [PROJECT] WHERE [Identifier]=%1;")
                              .arg(quoted(identifier)),
                          jet::dbOpenSnapshot);
    const QString remind =
        rs->EOF() ? QStringLiteral("<none>") : rs->Fields(QStringLiteral("Remind")).toString();
    rs->Close();
    db->Close();
    return remind;
}

int ReminderTest::projectCount() const {
    std::unique_ptr<jet::Database> db = jet::Database::Open(dataFile());
    std::unique_ptr<jet::Recordset> rs = db->OpenRecordset(
        QStringLiteral("SELECT Count(*) AS n FROM [PROJECT];"), jet::dbOpenSnapshot);
    // Count(*) yields one row even for an empty table, so no EOF test is needed.
    const int n = rs->Fields(QStringLiteral("n")).toInt();
    rs->Close();
    db->Close();
    return n;
}

} // namespace kvtest
