/*
 * Builds and runs the SQL on [PROJECT]: it reads one row by its key, deletes by that key, and
 * replaces a row by a delete followed by an insert. Both the plain delete and the one inside a
 * replacement take their text from deleteStatement, so they match the same rows. Reading lets the
 * engine's error travel on to the caller, while the two writing functions turn it into a pending
 * error and false.
 */
#include "organizer/session/ProjectStore.h"

#include "organizer/core/DataFile.h"
#include "organizer/core/DbHelpers.h"
#include "platform/runtime/RuntimeError.h"

namespace kv {

namespace {

// The row of a project ("pr") or an exam ("ex"), its identifier compared without the blanks
// around it.
QString deleteStatement(const QString& kind, const QString& identifier, const QString& course) {
    // The kind goes in as one of two fixed literals and so needs no Quote, unlike the identifier
    // and the course, which are the user's text.
    return QStringLiteral("DELETE DISTINCTROW * FROM [PROJECT] ") +
           QStringLiteral("WHERE [Identifier]=") + Quote(identifier.trimmed()) + QLatin1Char(' ') +
           QStringLiteral("AND [Course]=") + Quote(course) + QLatin1Char(' ') +
           QStringLiteral("AND [Kind] LIKE ") +
           (kind.toLower() == QLatin1String("pr") ? QStringLiteral("\"pr\"")
                                                  : QStringLiteral("\"ex\"")) +
           QLatin1Char(';');
}

} // namespace

ProjectRecord FindProjectRow(const QString& kind, const QString& identifier,
                             const QString& course) {
    SqlText = QStringLiteral("SELECT DISTINCTROW * FROM [PROJECT] ") +
              QStringLiteral("WHERE [Identifier]=") + Quote(identifier.trimmed()) +
              QLatin1Char(' ') + QStringLiteral("AND [Course]=") + Quote(course) +
              QLatin1Char(' ') + QStringLiteral("AND [Kind]=") + Quote(kind) + QLatin1Char(';');
    const auto rs = OpenRecords(SqlText);
    // On an empty recordset this raises 3021, which is how the caller learns that no row matched;
    // the columns can be read only after it.
    rs->MoveFirst();
    const auto column = [&rs](const char* name) {
        return (*rs)[QString::fromLatin1(name)].textOrEmpty();
    };
    // The values are matched by position, so they must keep the order of ProjectRecord's fields:
    // all are QString, and two swapped ones would still compile.
    ProjectRecord row{column("Identifier"), column("Topic"),   column("Importance"),
                      column("Course"),     column("DueDate"), column("Remind"),
                      column("Notes"),      column("File"),    column("Grade"),
                      column("TurnedIn"),   column("Kind")};
    rs->Close();
    return row;
}

bool DeleteProjectRow(const QString& kind, const QString& identifier, const QString& course) {
    try {
        jet::Database& db = MainDatabase();
        SqlText = deleteStatement(kind, identifier, course);
        db.Execute(SqlText, jet::dbFailOnError);
        // A statement that ran but matched no row gives false too, with no error set here.
        return db.RecordsAffected() > 0;
    } catch (const vb::RuntimeError& e) {
        vb::setPendingError(e);
        return false;
    }
}

bool ReplaceProjectRow(const ProjectRecord& row) {
    try {
        jet::Database& db = MainDatabase();
        // Begun before the delete, so that an error in AddNew, setField or Update leaves the block
        // ahead of commit and the deleted row is kept.
        jet::Transaction transaction(db);
        SqlText = deleteStatement(row.Kind, row.Identifier, row.Course);
        db.Execute(SqlText, jet::dbFailOnError); // a new entry has no row to replace
        auto rs = OpenRecords(QStringLiteral("PROJECT"), jet::dbOpenDynaset);
        rs->AddNew();
        const std::pair<const char*, QString> columns[] = {
            {"Identifier", row.Identifier.trimmed()},
            {"Topic", row.Topic},
            {"Importance", row.Importance},
            {"Course", row.Course},
            {"DueDate", row.DueDate},
            {"Remind", row.Remind},
            {"Notes", row.Notes},
            {"File", row.File},
            {"Grade", row.Grade},
            {"TurnedIn", row.TurnedIn},
            {"Kind", row.Kind},
        };
        for (const auto& [name, value] : columns)
            rs->setField(QString::fromLatin1(name), value);
        rs->Update();
        rs->Close();
        transaction.commit();
        return true;
    } catch (const vb::RuntimeError& e) {
        vb::setPendingError(e);
        return false;
    }
}

} // namespace kv
