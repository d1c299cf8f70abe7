/*
 * Carries out the two data steps of a session's end on MainDb. The archive copies each current
 * course, with its instructor's last name looked up, into the finished courses and then empties
 * the current tables, all in one transaction. The dump reads all projects and exams into a list of
 * lines, writes them as one file and only then deletes the rows. Database errors travel as
 * vb::RuntimeError up to the two public functions: the archive turns them into false, the dump
 * into a message box.
 */
#include "organizer/session/SessionEnd.h"

#include "organizer/core/DataFile.h"
#include "organizer/core/DbHelpers.h"
#include "organizer/core/InputHelpers.h"
#include "platform/forms/MsgBox.h"
#include "platform/kernel/Kernel.h"
#include "platform/machine/Machine.h"

#include <QFile>
#include <QStringList>

namespace kv {

namespace {

const QString EndTitle = QStringLiteral("End session");

// The [INSTRUCTOR] row of a course: its Last name. No row raises, so the archive rolls back;
// only a course without an instructor (-1) in a data file that has no row for "none" keeps
// no name, since its session could otherwise never end.
QString LookupInstructorRecord(const jet::Value& id) {
    // A null Instructor ends the archive just as an ID without a row does; it is not treated as
    // the "none" of -1.
    if (id.isNull())
        vb::raise(jet::errNoCurrentRecord);
    const std::int64_t number = id.toLong();
    auto rs = OpenRecords(QStringLiteral("SELECT [ID],[Last],[First] ") +
                          QStringLiteral("FROM [INSTRUCTOR] ") + QStringLiteral("WHERE [ID]=") +
                          QString::number(number) + QLatin1Char(';'));
    // Must come before MoveFirst, which raises on an empty recordset: that is how any other ID
    // without a row stops the archive.
    if (number == -1 && rs->EOF())
        return QString();
    rs->MoveFirst();
    return rs->Fields(QStringLiteral("Last")).textOrEmpty();
}

// Runs a statement that has to touch at least one row. An INSERT or DELETE that affects none
// raises like one that fails, so the caller never reaches its commit.
void executeChanging(const QString& sql) {
    MainDb->Execute(sql, jet::dbFailOnError);
    if (MainDb->RecordsAffected() == 0)
        vb::raise(jet::errNoCurrentRecord);
}

// The dump's lines for one [PROJECT] row.
void appendItemLines(QStringList& lines, const jet::Recordset& row) {
    const QString stars = QString(30, QLatin1Char('*'));
    lines << QLatin1Char(' ') + stars + QLatin1Char(' ')
          << QStringLiteral(" * DUMPED PROJECT/EXAM RECORD * ") << QLatin1Char(' ') + stars + QLatin1Char(' ')
          << QString();
    const QString identifier = row.Fields(QStringLiteral("Identifier")).textOrEmpty();
    // Only the kind "EX" is written as an exam, which has no topic. Any other kind, an empty one
    // included, is written as a project.
    if (row.Fields(QStringLiteral("Kind")).textOrEmpty() == QLatin1String("EX"))
        lines << QStringLiteral("[EXAM SUBJECT]") << identifier;
    else
        lines << QStringLiteral("[PROJECT ID]") << identifier << QStringLiteral("[TOPIC]")
              << row.Fields(QStringLiteral("Topic")).textOrEmpty();
    lines << QStringLiteral("[COURSE]") << row.Fields(QStringLiteral("Course")).textOrEmpty()
          << QStringLiteral("[DUE]") << row.Fields(QStringLiteral("DueDate")).textOrEmpty()
          << QStringLiteral("[NOTES]") << row.Fields(QStringLiteral("Notes")).textOrEmpty();
}

// Each star line is 33 stars between two blanks, 35 characters, the width of the three text lines
// it frames. Changing one of those texts means keeping that width.
QStringList bannerLines(const QString& session) {
    const QString stars = QLatin1Char(' ') + QString(33, QLatin1Char('*')) + QLatin1Char(' ');
    return {stars,
            QStringLiteral(" ** Project/Exam data dump file ** "),
            QStringLiteral(" **   Created by  Kestrova      ** "),
            QStringLiteral(" **  at session end (on demand) ** "),
            stars,
            QString(),
            QStringLiteral(" Session: ") + session,
            QString()};
}

// Writes the whole file and closes it; false when any of it could not be written.
bool writeDumpFile(const QString& linuxPath, const QStringList& lines) {
    QFile file(linuxPath);
    // Truncate replaces an earlier dump of the same name. The file is not opened in text mode, so
    // the "\r\n" added below is written as it stands.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // The whole text is gathered first, so that one write can be compared with the full byte
    // count.
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += line.toLatin1() + "\r\n";
    const bool written = file.write(bytes) == bytes.size();
    // The write may only have filled Qt's buffer. Closing flushes it, so the error state is read
    // after the close to catch a disk that filled up at that point.
    file.close();
    return written && file.error() == QFileDevice::NoError;
}

} // namespace

// Without a blank the text comes back unchanged. For "Fall 1996" the blank is at 4, so mid(5)
// gives "1996" and left(4) gives "Fall".
QString YearFirstSession(const QString& session) {
    const qsizetype blank = session.indexOf(QLatin1Char(' '));
    return blank < 0 ? session : session.mid(blank + 1) + QLatin1Char(' ') + session.left(blank);
}

bool ArchiveSessionCourses(const QString& session) {
    const QString completed = YearFirstSession(session);
    try {
        // Lives inside the try block: when anything below raises, it is destroyed without a
        // commit, and the inserts already made are rolled back before false is returned.
        jet::Transaction transaction(*MainDb);
        {
            auto rs = OpenRecords(QStringLiteral("SELECT DISTINCTROW * FROM [COURSE - General];"));
            // Raises when there is no current course, which makes the whole call return false
            // instead of archiving nothing.
            rs->MoveFirst();
            for (; !rs->EOF(); rs->MoveNext()) {
                const QString instructor = LookupInstructorRecord(rs->Fields(QStringLiteral("Instructor")));
                // The values follow the column list by position, so both must change together.
                // Texts pass through Quote, numbers go in as plain digits; Grade and Transfer are
                // 0 and From is empty.
                executeChanging(
                    QStringLiteral("INSERT INTO [COURSE - Finished] ([Code],[Description],"
                                   "[Instructor],[Grade],[Credits],[Requirement],[Completed],"
                                   "[Transfer],[From]) VALUES(") +
                    QStringList{Quote(rs->Fields(QStringLiteral("Code")).textOrEmpty()),
                                Quote(rs->Fields(QStringLiteral("Description")).textOrEmpty()),
                                Quote(instructor), QStringLiteral("0"),
                                QString::number(rs->Fields(QStringLiteral("Credits")).toLong()),
                                QString::number(rs->Fields(QStringLiteral("Requirement")).toLong()),
                                Quote(completed), QStringLiteral("0"), Quote(QString())}
                        .join(QLatin1Char(',')) +
                    QStringLiteral(");"));
            }
            // The reader is closed before the table it walks through is emptied.
            rs->Close();
        }
        // Reached only when every course has been copied, since a single failed insert leaves the
        // loop by raising.
        executeChanging(QStringLiteral("DELETE DISTINCTROW * FROM [COURSE - General];"));
        executeChanging(QStringLiteral("DELETE DISTINCTROW * FROM [COURSE - Availability];"));
        transaction.commit();
        return true;
    } catch (const vb::RuntimeError&) {
        return false;
    }
}

// The word order matters: "1996 Fall" gives prj1996l.txt, while "Fall 1996" would give
// prjFall6.txt. Sessions that agree in these five characters share one file name.
QString DumpFileName(const QString& session) {
    return QStringLiteral("prj") + session.left(4) + session.right(1) + QStringLiteral(".txt");
}

void DumpProjectData(const QString& session) {
    const auto say = [](const QString& text) {
        vb::MsgBox(text, vb::vbInformation, EndTitle);
    };
    const QString failed = session + QStringLiteral(" project data could not be removed/dumped due to an error.");
    QStringList lines = bannerLines(session);
    // All rows are read before the file is touched, so a read error leaves both the table and any
    // earlier dump as they were.
    try {
        auto rs = OpenRecords(QStringLiteral("SELECT DISTINCTROW * ") + QStringLiteral("FROM [PROJECT];"));
        // An empty table is not a failure: the user is told so and no file is written.
        if (rs->EOF()) {
            say(session + QStringLiteral(" project file contained 0 entries."));
            return;
        }
        for (; !rs->EOF(); rs->MoveNext())
            appendItemLines(lines, *rs);
        rs->Close();
    } catch (const vb::RuntimeError&) {
        say(failed);
        return;
    }
    lines << QStringLiteral("***END OF DATA DUMP");
    // The program folder stays the current folder, as after the dump it always has.
    const QString folder = ProgramFolder();
    // A failed change of folder is ignored, because the file is written by its full path and does
    // not depend on the current folder.
    try {
        vb::ChDrive(folder.left(1));
        vb::ChDir(folder);
    } catch (const vb::RuntimeError&) {
    }
    // The name is appended to the folder directly, so the folder text has to end with its
    // separator.
    const QString name = DumpFileName(session);
    // Nothing is removed unless every line is in the file.
    if (!writeDumpFile(win::machine::toLinuxPath(folder + name), lines)) {
        say(failed);
        return;
    }
    // If the delete fails, the finished file stays on disk and the failure box is shown. The
    // number of rows removed is not checked here, unlike in the archive.
    try {
        MainDb->Execute(QStringLiteral("DELETE DISTINCTROW * ") + QStringLiteral("FROM [PROJECT];"),
                        jet::dbFailOnError);
    } catch (const vb::RuntimeError&) {
        say(failed);
        return;
    }
    say(session + QStringLiteral(" project data has been dumped into") + QLatin1Char('\r') +
        folder + name);
}

} // namespace kv
