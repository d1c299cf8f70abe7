/*
 * Runs the queries on the open data file that fill combo boxes and list boxes, and answers two
 * yes-or-no questions from it. A FillList call clears its control and hands fill a callback that
 * adds to it; collectItems picks the source by selector and readRows walks the rows into the
 * callback. The two tests build their own SQL text and look only at whether rows come back. All of
 * these hold their recordset in SharedRecordset, so one must not start while another is still
 * walking rows. Run-time errors raised on the way stop at fill or at the test itself.
 */
#include "organizer/core/DbHelpers.h"

#include "common/SharedHelpers.h"
#include "organizer/core/DataFile.h"
#include "organizer/core/Settings.h"

#include "platform/forms/ComboBox.h"
#include "platform/forms/ListBox.h"

#include <functional>

namespace kv {

// Holds one recordset at a time: assigning a new one destroys the one before it.
std::unique_ptr<jet::Recordset> SharedRecordset;
QString SqlText;

namespace {

using AddItem = std::function<void(const QString&)>;

// Does nothing when no recordset is held. An error from Close is swallowed so that the pointer is
// still reset and the caller's clean-up runs to its end.
void closeSharedRecordset() {
    if (!SharedRecordset)
        return;
    try {
        SharedRecordset->Close();
    } catch (const vb::RuntimeError&) {
    }
    SharedRecordset.reset();
}

// A missing argument, an invalid variant and a Null all raise the same error, so a selector that
// needs its course ends the fill when none was passed.
QString textOf(const QVariant* value) {
    if (!value || !value->isValid() || value->isNull())
        vb::raise(vb::errInvalidUseOfNull);
    return value->toString();
}

// Opens the source into the shared recordset and hands each row to the reader. A source
// without rows fails at its first row, so it adds nothing, not even the fixed first item.
void readRows(const QString& source, const AddItem& addItem, const QString& firstItem,
              const std::function<void(const jet::Recordset&)>& readRow) {
    SharedRecordset = OpenRecords(source);
    SharedRecordset->MoveFirst();
    if (!firstItem.isEmpty())
        addItem(firstItem);
    while (!SharedRecordset->EOF()) {
        // The reader gets the shared recordset itself and must not open another into it, which
        // would destroy the one being walked.
        readRow(*SharedRecordset);
        SharedRecordset->MoveNext();
    }
    // Reached only after the last row; when a row raises, fill closes the recordset instead.
    closeSharedRecordset();
}

void readColumn(const QString& source, const QString& column, const AddItem& addItem,
                const QString& firstItem = QString()) {
    readRows(source, addItem, firstItem,
             [&](const jet::Recordset& rs) { addItem(rs.Fields(column).toString()); });
}

// Both outputs are optional. The count is kept up to date row by row, so after an early end it
// still matches the items added; credits is then left as the caller had it.
void readCourses(const AddItem& addItem, QVariant* count, QVariant* credits) {
    int rows = 0;
    if (count)
        *count = 0;
    readRows(QStringLiteral("CRS - Populate Descriptions"), addItem, QString(),
             [&](const jet::Recordset& rs) {
                 // Added before the row is counted, so a row whose description raises is not in
                 // the count.
                 addItem(rs.Fields(QStringLiteral("Description")).toString());
                 ++rows;
                 if (count)
                     *count = rows;
             });
    // A completed walk turns the count into text: three rows leave "3", while an early end leaves
    // a number.
    if (count)
        *count = QString::number(rows);
    // The total needs the shared recordset too, so it is read only after the course rows are done
    // and closed.
    if (credits) {
        SharedRecordset = OpenRecords(QStringLiteral("CRS - Sum Of Credits"));
        SharedRecordset->MoveFirst();
        *credits = SharedRecordset->Fields(QStringLiteral("SumOfCredits")).toString();
        closeSharedRecordset();
    }
}

// The items of a selector, in the order of the rows. Throws when the fill ends early.
void collectItems(int selector, const AddItem& addItem, QVariant* a, QVariant* b) {
    switch (selector) {
    case 100:
        readColumn(QStringLiteral("FAID - Select Institutions"), QStringLiteral("Institution"),
                   addItem);
        break;
    case 101:
        // Aid of the first session can be entered before any session is finished.
        addItem(QStringLiteral("Current"));
        readColumn(QStringLiteral("FAID - Select Sessions"), QStringLiteral("Completed"), addItem);
        break;
    case 103:
        // The fixed item goes through readRows here, so without sessions the list stays empty,
        // whereas "Current" above is added before the query is opened.
        readColumn(QStringLiteral("FAID - Select Sessions"), QStringLiteral("Completed"), addItem,
                   QStringLiteral("All Semesters"));
        break;
    case 200:
        readColumn(QStringLiteral("FAID - Select Sessions"), QStringLiteral("Completed"), addItem);
        break;
    case 201:
        readCourses(addItem, a, b);
        break;
    case 202:
        readRows(QStringLiteral("CRS - Populate Instructors"), addItem, QString(),
                 [&](const jet::Recordset& rs) {
                     addItem(rs.Fields(QStringLiteral("Last")).toString() + QLatin1Char(',') +
                             rs.Fields(QStringLiteral("First")).toString());
                 });
        break;
    case 300:
        readColumn(QStringLiteral("OH - Populate Instructors"), QStringLiteral("Last"), addItem);
        break;
    case 301:
        readColumn(QStringLiteral("OH - Populate Departments"), QStringLiteral("Dept"), addItem);
        break;
    case 400:
        // Without a course, Quote raises before anything is opened and the list stays empty. A
        // course named Art "A" is compared as "Art ""A""".
        SqlText = QStringLiteral("SELECT DISTINCT [Identifier] FROM [PROJECT] ") +
                  QStringLiteral("WHERE [Course]=") + Quote(a ? *a : QVariant()) +
                  QStringLiteral(" AND [Kind]=\"PR\";");
        readColumn(SqlText, QStringLiteral("Identifier"), addItem);
        break;
    case 401: {
        // The course's own exams: its name is compared as a whole, never as a pattern, so
        // "C# Lab" or "Why?" do not pick up the exams of other courses.
        const QString course = textOf(a);
        // Only the presence of b chooses the query; its value is not read. The query's rows are
        // narrowed to the course below, ignoring case.
        readRows(b ? QStringLiteral("PRJ - Select Exams") : QStringLiteral("PRJ - Select Exams NL"),
                 addItem, QString(), [&](const jet::Recordset& rs) {
                     const QString rowCourse = rs.Fields(QStringLiteral("Course")).toString();
                     if (rowCourse.compare(course, Qt::CaseInsensitive) == 0)
                         addItem(rs.Fields(QStringLiteral("Identifier")).toString());
                 });
        break;
    }
    default:
        break;
    }
}

// A failure ends the fill; the items added until then stay.
void fill(int selector, const AddItem& addItem, QVariant* a, QVariant* b) {
    try {
        collectItems(selector, addItem, a, b);
    } catch (const vb::RuntimeError&) {
    }
    // Needed after success and failure alike: a row that raised leaves its recordset open.
    closeSharedRecordset();
}

} // namespace

// The reference is good only while MainDb keeps its object, so fetch it again for each use rather
// than storing it.
jet::Database& MainDatabase() {
    if (!MainDb)
        vb::raise(vb::errObjectNotSet);
    return *MainDb;
}

std::unique_ptr<jet::Recordset> OpenRecords(const QString& source, int type) {
    return MainDatabase().OpenRecordset(source, type);
}

QString Quote(const QString& value) {
    return common::Quote(value);
}

QString Quote(const jet::Value& value) {
    return Quote(value.toString());
}

// Tests for Null before converting, since a Null QVariant would otherwise turn into an empty text
// without any error.
QString Quote(const QVariant& value) {
    return Quote(textOf(&value));
}

// The list is cleared before the query runs, so its former items are gone even when the fill
// fails.
void FillList(int selector, forms::ComboBox* list, QVariant* a, QVariant* b) {
    list->Clear();
    const AddItem addItem = [list](const QString& item) { list->AddItem(item); };
    fill(selector, addItem, a, b);
}

// Shares fill with the combo box version, so a selector gives the same items in either control.
void FillList(int selector, forms::ListBox* list, QVariant* a, QVariant* b) {
    list->Clear();
    const AddItem addItem = [list](const QString& item) { list->AddItem(item); };
    fill(selector, addItem, a, b);
}

// The number goes into the SQL unquoted: 4711 gives [Internal]=4711. Any row found means the
// number is taken.
bool IsInternalNumberFree(long number) {
    bool isFree = true;
    try {
        SqlText = QStringLiteral("SELECT DISTINCT [Internal] FROM [COURSE - General] WHERE "
                                 "[Internal]=") +
                  QString::number(number) + QLatin1Char(';');
        SharedRecordset = OpenRecords(SqlText);
        isFree = SharedRecordset->RecordCount() == 0;
    } catch (const vb::RuntimeError&) {
        isFree = true;
    }
    closeSharedRecordset();
    return isFree;
}

bool IsSessionCompleted() {
    // Sessions are stored year first: "Fall 1996" is "1996 Fall" in the tables.
    const QString session = SemesterDates.CurSession;
    // The split is at the first blank; a session name without one cannot be turned round and
    // counts as not completed, with no query made.
    const qsizetype blank = session.indexOf(QLatin1Char(' '));
    if (blank < 0)
        return false;
    // For "Fall 1996" the blank is at 4: the part from 5 on is "1996" and the left 4 characters
    // are "Fall".
    const QString stored = session.mid(blank + 1) + QLatin1Char(' ') + session.left(blank);
    bool completed = false;
    try {
        SqlText = QStringLiteral("SELECT DISTINCT [Completed] FROM [COURSE - Finished] WHERE "
                                 "[Completed]=") +
                  Quote(stored) + QLatin1Char(';');
        SharedRecordset = OpenRecords(SqlText);
        completed = SharedRecordset->RecordCount() > 0;
    } catch (const vb::RuntimeError&) {
        // A failed query answers False here, while in IsInternalNumberFree it answers True.
        completed = false;
    }
    closeSharedRecordset();
    return completed;
}

} // namespace kv
