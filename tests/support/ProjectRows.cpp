/*
 * Writes and reads [PROJECT] rows through the organizer's own open database, so that tests can set
 * up and compare whole rows. Both directions need kv::MainDb to be open.
 */
#include "tests/support/ProjectRows.h"

#include "organizer/core/DataFile.h"
#include "organizer/core/DbHelpers.h"

#include <QStringList>

namespace kvtest {

// Columns and values are paired by position alone, so the two lists must keep the same order. Each
// value passes through kv::Quote before it enters the SQL text.
void addProjectRow(const ProjectRow& r) {
    kv::MainDb->Execute(
        QStringLiteral("INSERT INTO [PROJECT] ([Identifier], [Topic], [Importance], [Course], "
                       "[DueDate], [Remind], [Notes], [File], [Grade], [TurnedIn], [Kind]) "
                       "VALUES (") +
            QStringList{kv::Quote(r.Identifier), kv::Quote(r.Topic), kv::Quote(r.Importance),
                        kv::Quote(r.Course), kv::Quote(r.DueDate), kv::Quote(r.Remind),
                        kv::Quote(r.Notes), kv::Quote(r.File), kv::Quote(r.Grade),
                        kv::Quote(r.TurnedIn), kv::Quote(r.Kind)}
                .join(QStringLiteral(", ")) +
            QStringLiteral(");"),
        jet::dbFailOnError);
}

std::vector<ProjectRow> projectRows() {
    std::vector<ProjectRow> all;
    auto rs =
        kv::MainDb->OpenRecordset(QStringLiteral("SELECT * FROM [PROJECT];"), jet::dbOpenSnapshot);
    // Reads from the recordset's current row, so all columns must be fetched before MoveNext().
    // Null becomes "<null>", which keeps it apart from an empty text in comparisons.
    auto text = [&](const char* column) {
        const jet::Value v = rs->Fields(QString::fromLatin1(column));
        return v.isNull() ? QStringLiteral("<null>") : v.toString();
    };
    while (!rs->EOF()) {
        // Aggregate initialization: the order must follow the fields of ProjectRow, or values land
        // silently in the wrong field, as all are texts.
        all.push_back({text("Identifier"), text("Topic"), text("Importance"), text("Course"),
                       text("DueDate"), text("Remind"), text("Notes"), text("File"), text("Grade"),
                       text("TurnedIn"), text("Kind")});
        rs->MoveNext();
    }
    return all;
}

// GoogleTest finds this by the argument's namespace, so it has to stay in kvtest beside
// ProjectRow.
void PrintTo(const ProjectRow& r, std::ostream* os) {
    *os << '{'
        << QStringList{r.Identifier, r.Topic, r.Importance, r.Course,   r.DueDate, r.Remind,
                       r.Notes,      r.File,  r.Grade,      r.TurnedIn, r.Kind}
               .join(QStringLiteral(" | "))
               .toStdString()
        << '}';
}

} // namespace kvtest
