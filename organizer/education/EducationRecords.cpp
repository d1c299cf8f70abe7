/*
 * Reads, rewrites and deletes single rows of two tables, moving each between a database row and a
 * plain struct. A read opens a snapshot, answers nullopt when it is empty, and otherwise copies
 * the columns out with Null folded to empty text or 0. A write builds one SQL statement and sends
 * it through a shared helper that tells whether a row changed. The ID travels in the struct from
 * the read to the later write, where it picks the row and is not itself written.
 */
#include "organizer/education/EducationRecords.h"

#include "organizer/core/DataFile.h"
#include "organizer/core/DbHelpers.h"
#include "platform/runtime/RuntimeError.h"

#include <QStringList>

namespace kv {

namespace {

QString textOf(const jet::Recordset& rs, const char* name) {
    return rs.Fields(QString::fromLatin1(name)).textOrEmpty();
}

// Null becomes 0, so a caller cannot tell a missing number from a stored zero.
int intOf(const jet::Recordset& rs, const char* name) {
    const jet::Value v = rs.Fields(QString::fromLatin1(name));
    return v.isNull() ? 0 : v.toInt();
}

// The count belongs to the last statement run on this database object, so it is read from the same
// reference straight after Execute. dbFailOnError turns a failed statement into an error, so false
// means that no row matched.
bool execute(const QString& sql) {
    jet::Database& db = MainDatabase();
    db.Execute(sql, jet::dbFailOnError);
    return db.RecordsAffected() > 0;
}

AidRecord aidFrom(const jet::Recordset& rs) {
    AidRecord aid;
    aid.ID = intOf(rs, "ID");
    aid.Institution = textOf(rs, "Institution");
    aid.Address1 = textOf(rs, "Address1");
    aid.Address2 = textOf(rs, "Address2");
    // Whether the column is Null is noted apart from its text, because textOf gives the same empty
    // text for a Null and for a stored empty one.
    aid.hasPhone = !rs.Fields(QStringLiteral("Phone")).isNull();
    aid.Phone = textOf(rs, "Phone");
    aid.hasExt = !rs.Fields(QStringLiteral("Ext")).isNull();
    aid.Ext = textOf(rs, "Ext");
    aid.Contact = textOf(rs, "Contact");
    aid.Kind = textOf(rs, "Kind");
    aid.Applied = textOf(rs, "Applied");
    const jet::Value received = rs.Fields(QStringLiteral("Received"));
    aid.Received = received.isNull() ? 0 : long(received.toLong());
    return aid;
}

} // namespace

std::optional<FinishedCourse> ReadFinishedCourse(int id) {
    auto rs =
        MainDatabase().OpenRecordset(QStringLiteral("SELECT DISTINCTROW * FROM [COURSE - Finished] "
                                                    "WHERE [ID]=") +
                                         QString::number(id) + QLatin1Char(';'),
                                     jet::dbOpenSnapshot);
    if (rs->EOF())
        return std::nullopt;
    FinishedCourse c;
    c.ID = intOf(*rs, "ID");
    c.Code = textOf(*rs, "Code");
    c.Description = textOf(*rs, "Description");
    c.Instructor = textOf(*rs, "Instructor");
    c.Grade = intOf(*rs, "Grade");
    c.Credits = intOf(*rs, "Credits");
    c.Requirement = intOf(*rs, "Requirement");
    c.Completed = textOf(*rs, "Completed");
    // Any nonzero number counts as true; UpdateFinishedCourse stores true as -1, the Yes/No value
    // of Jet.
    c.Transfer = intOf(*rs, "Transfer") != 0;
    c.From = textOf(*rs, "From");
    return c;
}

// From is kept only for a transfer: with Transfer false, Quote gets an empty string whatever
// c.From holds, and 0 goes into [Transfer]. The brackets let [From] be a column name although FROM
// is an SQL keyword.
bool UpdateFinishedCourse(const FinishedCourse& c) {
    return execute(QStringLiteral("UPDATE DISTINCTROW [COURSE - Finished] SET ") +
                   QStringList{QStringLiteral("[Code]=") + Quote(c.Code),
                               QStringLiteral("[Instructor]=") + Quote(c.Instructor),
                               QStringLiteral("[Description]=") + Quote(c.Description),
                               QStringLiteral("[Credits]=") + QString::number(c.Credits),
                               QStringLiteral("[Requirement]=") + QString::number(c.Requirement),
                               QStringLiteral("[Completed]=") + Quote(c.Completed),
                               QStringLiteral("[Grade]=") + QString::number(c.Grade),
                               QStringLiteral("[From]=") + Quote(c.Transfer ? c.From : QString()),
                               QStringLiteral("[Transfer]=") +
                                   QString::number(c.Transfer ? -1 : 0)}
                       .join(QLatin1Char(',')) +
                   QStringLiteral(" WHERE [ID]=") + QString::number(c.ID) + QLatin1Char(';'));
}

// Deleting the same ID a second time gives false, as no row is left to match.
bool DeleteFinishedCourse(int id) {
    return execute(QStringLiteral("DELETE DISTINCTROW * FROM [COURSE - Finished] WHERE [ID] =") +
                   QString::number(id) + QLatin1Char(';'));
}

std::optional<AidRecord> ReadAidRecord(int id) {
    auto rs = MainDatabase().OpenRecordset(
        QStringLiteral("SELECT DISTINCTROW * FROM [FINANCIAL AID] WHERE [ID]=") +
            QString::number(id) + QLatin1Char(';'),
        jet::dbOpenSnapshot);
    if (rs->EOF())
        return std::nullopt;
    return aidFrom(*rs);
}

std::optional<AidRecord> FirstAidRecordOf(const QString& institution) {
    if (institution.isEmpty())
        return std::nullopt;
    // Only the first row is read, so the sort decides which one it is: with rows 4 and 9 for the
    // same institution, the result is row 4.
    auto rs = MainDatabase().OpenRecordset(
        QStringLiteral("SELECT DISTINCTROW * FROM [FINANCIAL AID] WHERE [Institution]=") +
            Quote(institution) + QStringLiteral(" ORDER BY [ID];"),
        jet::dbOpenSnapshot);
    if (rs->EOF())
        return std::nullopt;
    return aidFrom(*rs);
}

// The listed columns are all overwritten, so a caller changing one entry must pass the others as
// they were read. hasPhone and hasExt play no part; [Phone] and [Ext] are written from the texts
// alone.
bool UpdateAidRecord(const AidRecord& a) {
    return execute(QStringLiteral("UPDATE DISTINCTROW [FINANCIAL AID] SET ") +
                   QStringList{QStringLiteral("[Institution]=") + Quote(a.Institution),
                               QStringLiteral("[Applied]=") + Quote(a.Applied),
                               QStringLiteral("[Address1]=") + Quote(a.Address1),
                               QStringLiteral("[Address2]=") + Quote(a.Address2),
                               QStringLiteral("[Phone]=") + Quote(a.Phone),
                               QStringLiteral("[Ext]=") + Quote(a.Ext),
                               QStringLiteral("[Contact]=") + Quote(a.Contact),
                               QStringLiteral("[Kind]=") + Quote(a.Kind),
                               QStringLiteral("[Received]=") + QString::number(a.Received)}
                       .join(QStringLiteral(", ")) +
                   QStringLiteral(" WHERE [ID]=") + QString::number(a.ID) + QLatin1Char(';'));
}

bool DeleteAidRecord(int id) {
    return execute(QStringLiteral("DELETE DISTINCTROW * FROM [FINANCIAL AID] WHERE [ID] =") +
                   QString::number(id) + QLatin1Char(';'));
}

} // namespace kv
