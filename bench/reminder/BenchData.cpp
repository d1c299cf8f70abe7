/*
 * Builds the folder, data file and settings that the reminder benchmarks run on.
 * makeReminderMachine sets the machine root, copies the template, has fill write the rows straight
 * through SQLite, and then stores the file's Windows path in the settings and returns it. Rows
 * depend only on their index and BenchToday, so each run gets the same data.
 */
#include "bench/reminder/BenchData.h"

#include "platform/machine/Machine.h"
#include "reminder/ReminderDates.h"
#include "reminder/UserSettings.h"

#include <cstdio>
#include <cstdlib>
#include <QDir>
#include <QFile>
#include <sqlite3.h>

namespace kvbench {

namespace {

// Ends the whole process with code 2, so callers go on without checking for an error.
void fail(const char* what) {
    std::fprintf(stderr, "bench data: %s\n", what);
    std::exit(2);
}

// The rows as the organizer leaves them: most reminders lie ahead, some are not set, some
// exams are taken; the due ones reach back over the turn of the year.
void fill(const QString& linuxPath, int rows, int dueRows) {
    sqlite3* db = nullptr;
    if (sqlite3_open(linuxPath.toUtf8().constData(), &db) != SQLITE_OK)
        fail("cannot open the data file");
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    if (sqlite3_prepare_v2(db,
                           "INSERT INTO PROJECT (Identifier, Topic, Importance, Course, DueDate, "
                           "Remind, Notes, File, Grade, TurnedIn, Kind) "
                           "VALUES (?,?,?,?,?,?,?,?,?,?,?)",
                           -1, &insert, nullptr) != SQLITE_OK)
        fail("cannot prepare the insert");
    const char* importance[] = {"Low", "Medium", "High", "Critical"};
    // Spreads the due rows evenly: 100,000 rows with 1,000 due gives every 100th. dueRows must lie
    // between 1 and rows, or this step or the remainder below divides by zero.
    const int every = rows / dueRows;
    for (int i = 0; i < rows; ++i) {
        // The second test stops the surplus when the division leaves a rest: 10 rows with 4 due
        // gives a step of 2, and row 8 would be a fifth.
        const bool due = i % every == 0 && i / every < dueRows;
        QString remind;
        QString turnedIn = QStringLiteral("0");
        if (due) {
            // Goes back 0, 100, 200 or 300 days in turn, from 20 December to 23 February 2025.
            remind = common::toSpacedDateText(BenchToday.addDays(-((i / every) % 4) * 100));
        } else if (i % 50 == 1) {
            remind = QStringLiteral("Set");
        } else if (i % 50 == 2) {
            remind = QString();
        } else if (i % 50 == 3) {
            // The date has come, but the item is turned in, so the check must leave it out.
            remind = common::toSpacedDateText(BenchToday.addDays(-(i % 30)));
            turnedIn = QStringLiteral("1");
        } else {
            // From 1 to 700 days ahead, so never due on BenchToday.
            remind = common::toSpacedDateText(BenchToday.addDays(1 + i % 700));
        }
        const QString dueDate = common::toSpacedDateText(BenchToday.addDays(-30 + i % 500));
        const QByteArray values[] = {
            QStringLiteral("Item %1").arg(i).toUtf8(),
            QStringLiteral("Topic of project number %1").arg(i).toUtf8(),
            QByteArray(importance[i % 4]),
            QStringLiteral("Course %1 - Introduction").arg(i % 40).toUtf8(),
            dueDate.toUtf8(),
            remind.toUtf8(),
            QByteArray("Notes taken in class about what the project needs."),
            QStringLiteral("C:\\My Documents\\School\\item%1.doc").arg(i).toUtf8(),
            QByteArray(""),
            turnedIn.toUtf8(),
            QByteArray(i % 3 == 0 ? "EX" : "PR"),
        };
        // Everything is bound as text, TurnedIn too, which the benchmark filters compare with '1'.
        // SQLite copies the bytes because values ends with this pass.
        for (int c = 0; c < 11; ++c)
            sqlite3_bind_text(insert, c + 1, values[c].constData(),
                              static_cast<int>(values[c].size()), SQLITE_TRANSIENT);
        if (sqlite3_step(insert) != SQLITE_DONE)
            fail("cannot insert a row");
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

} // namespace

QString makeReminderMachine(const QTemporaryDir& folder, int rows, int dueRows) {
    win::machine::setRoot(folder.path());
    const QString programFolder = folder.path() + QStringLiteral("/drive_c/Program Files/Kestrova");
    QDir().mkpath(programFolder);
    win::machine::setProgramFolder(programFolder);
    for (const char* name : {"qdb.dbf", "qrm.dat"})
        QFile::copy(QStringLiteral(KV_BIN_DIR "/") + QLatin1String(name),
                    programFolder + QLatin1Char('/') + QLatin1String(name));
    const QString data = programFolder + QStringLiteral("/data.qdb");
    if (!QFile::copy(programFolder + QStringLiteral("/qdb.dbf"), data))
        fail("no template data file (build kv_resources first)");
    // A copy takes over the permissions of its source, so a read-only template would otherwise
    // leave a file that fill cannot write.
    QFile::setPermissions(data, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    fill(data, rows, dueRows);
    const QString windowsPath = win::machine::toWindowsPath(data);
    reminder::WriteUserSetting(reminder::ProgramKey, QStringLiteral("DataSource"), windowsPath);
    reminder::WriteUserSetting(reminder::ProgramKey, QStringLiteral("Check"), QStringLiteral("10"));
    reminder::WriteUserSetting(reminder::ProgramKey, QStringLiteral("Bell"), QStringLiteral("0"));
    return windowsPath;
}

} // namespace kvbench
