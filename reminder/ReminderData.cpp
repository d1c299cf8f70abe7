#include "reminder/ReminderData.h"

#include "common/SharedHelpers.h"
#include "platform/jet/JetDatabase.h"
#include "platform/richtext/RtfReader.h"
#include "reminder/ReminderDates.h"

#include <algorithm>
#include <utility>
#include <memory>
#include <QHash>
#include <QSet>
#include <QStringList>

namespace reminder {

namespace {

// "mm dd yy" texts whose two-digit year stands for a year before the given one, as
// patterns of the engine's LIKE: one for the tens digits whose ten years all lie before,
// one for the tens digit whose years lie before only in part. Fewer patterns make the
// check faster, since every pending row is tested against each.
QStringList earlierYearPatterns(int year) {
    QString fullTens; // a set of the engine's LIKE: "0-17-9"
    QString partial;
    int runFrom = -1;
    for (int tens = 0; tens <= 10; ++tens) {
        int before = 0; // how many of the units 0..9 give a year before `year`
        while (tens < 10 && before < 10 && common::fullYear(tens * 10 + before) < year)
            ++before;
        if (before == 10 && runFrom < 0)
            runFrom = tens;
        if (before != 10 && runFrom >= 0) {
            fullTens += runFrom == tens - 1 ? QString::number(runFrom)
                                            : QStringLiteral("%1-%2").arg(runFrom).arg(tens - 1);
            runFrom = -1;
        }
        if (before > 0 && before < 10)
            partial =
                QStringLiteral("## ## %1").arg(tens) +
                (before == 1 ? QStringLiteral("0") : QStringLiteral("[0-%1]").arg(before - 1));
    }
    QStringList patterns;
    if (!fullTens.isEmpty())
        patterns << QStringLiteral("## ## [%1]#").arg(fullTens);
    if (!partial.isEmpty())
        patterns << partial;
    return patterns;
}

const QString RtfHead = QStringLiteral(
    "{\\rtf1\\ansi\\deff0\\deftab720{\\fonttbl{\\f0\\fswiss MS Sans Serif;}{\\f1\\froman"
    "\\fcharset2 Symbol;}{\\f2\\fcourier Courier New;}{\\f3\\froman Times New Roman;}}"
    "{\\colortbl\\red0\\green0\\blue0;\\red192\\green0\\blue0;\\red0\\green0\\blue0;"
    "\\red192\\green192\\blue0;}"
    "\\deflang1033\\pard ");
const QString RtfLabel = QStringLiteral("\\plain\\f0\\fs10\\b\\cf2");
const QString RtfValue = QStringLiteral("\\par \\f2\\cf1\\fs20   ");
const QString RtfDateValue = QStringLiteral("\\par \\plain \\f2\\cf0\\cb3\\fs20   ");
const QString RtfLineEnd = QStringLiteral("\\par ");
const QString RtfRule = QStringLiteral("________________________________________ \\par\\par ");
const QString RtfEnd = QStringLiteral("\\rtf0}");

} // namespace

void rewritePendingDates(const QString& databaseFile) {
    std::unique_ptr<jet::Database> db = jet::Database::Open(databaseFile);
    const QString sql = QStringLiteral("SELECT DISTINCTROW [Remind] ") +
                        QStringLiteral("FROM [PROJECT] ") +
                        QStringLiteral("WHERE NOT [Remind]=\"\" AND NOT [Remind] LIKE \"*set*\" "
                                       "AND [TurnedIn] <> \"1\" ") +
                        // A value in the stored form would be written back as it is.
                        QStringLiteral("AND NOT [Remind] LIKE \"## ## ##\";");
    // The rows are read first and written after, by their stored text: a pass that reads
    // inside its own transaction could find the organizer writing and fail at once instead
    // of waiting for it.
    QHash<QString, QString> rewrites;
    std::unique_ptr<jet::Recordset> rs = db->OpenRecordset(sql, jet::dbOpenSnapshot);
    while (!rs->EOF()) {
        const QString stored = rs->Fields(QStringLiteral("Remind")).textOrEmpty();
        const QDate date = common::dateFromText(stored);
        // A year that "yy" cannot hold would read back as another date; such a value, like
        // one that is no date at all, stays as the user left it.
        if (date.isValid() && date.year() >= common::FirstTwoDigitYear &&
            date.year() <= common::LastTwoDigitYear && common::toSpacedDateText(date) != stored)
            rewrites.insert(stored, common::toSpacedDateText(date));
        rs->MoveNext();
    }
    rs->Close();
    if (!rewrites.isEmpty()) {
        jet::Transaction transaction(*db);
        for (auto it = rewrites.cbegin(); it != rewrites.cend(); ++it)
            db->Execute(QStringLiteral("UPDATE DISTINCTROW [PROJECT] SET [Remind] = ") +
                            common::Quote(it.value()) + QStringLiteral(" WHERE [Remind] = ") +
                            common::Quote(it.key()) + QStringLiteral(" AND [TurnedIn] <> \"1\";"),
                        jet::dbFailOnError);
        transaction.commit();
    }
    db->Close();
}

QString remindDueCondition(const QDate& day) {
    QStringList parts;
    for (const QString& pattern : earlierYearPatterns(day.year()))
        parts << QStringLiteral("[Remind] LIKE ") + common::Quote(pattern);
    // Within one year the text orders as the date does.
    if (day.year() >= common::FirstTwoDigitYear && day.year() <= common::LastTwoDigitYear) {
        const QString yy = common::toSpacedDateText(day).right(2);
        parts << QStringLiteral("([Remind] <= ") + common::Quote(common::toSpacedDateText(day)) +
                     QStringLiteral(" AND [Remind] LIKE ") +
                     common::Quote(QStringLiteral("## ## ") + yy) + QLatin1Char(')');
    }
    if (parts.isEmpty())
        return QStringLiteral("(1=0)");
    return QLatin1Char('(') + parts.join(QLatin1String(" OR ")) + QLatin1Char(')');
}

QString dueItemsSql(const QDate& day) {
    return QStringLiteral("SELECT DISTINCTROW * ") + QStringLiteral("FROM [PROJECT] ") +
           QStringLiteral("WHERE ") + remindDueCondition(day) +
           QStringLiteral(" AND NOT [Remind] = \"\" AND NOT [Remind] = \"Set\" AND "
                          "NOT [TurnedIn] = \"1\" ORDER BY [DueDate];");
}

std::vector<DueItem> readDueItems(jet::Database& db, const QDate& day) {
    std::unique_ptr<jet::Recordset> rs = db.OpenRecordset(dueItemsSql(day), jet::dbOpenSnapshot);
    std::vector<DueItem> items;
    std::vector<QDate> due;
    while (!rs->EOF()) {
        DueItem item;
        item.remind = rs->Fields(QStringLiteral("Remind"));
        // The condition sees digits in the right places; the date itself must exist too.
        if (common::dateFromText(item.remind.textOrEmpty()).isValid()) {
            item.identifier = rs->Fields(QStringLiteral("Identifier"));
            item.course = rs->Fields(QStringLiteral("Course"));
            item.kind = rs->Fields(QStringLiteral("Kind"));
            item.topic = rs->Fields(QStringLiteral("Topic")).textOrEmpty();
            item.importance = rs->Fields(QStringLiteral("Importance")).textOrEmpty();
            item.dueDate = rs->Fields(QStringLiteral("DueDate")).textOrEmpty();
            due.push_back(common::dateFromText(item.dueDate));
            items.push_back(std::move(item));
        }
        rs->MoveNext();
    }
    rs->Close();
    // The statement orders the due dates as texts, which puts January before December;
    // the list goes by the dates.
    std::vector<std::size_t> order(items.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&due](std::size_t a, std::size_t b) {
        if (due[a].isValid() != due[b].isValid())
            return due[a].isValid();
        return due[a].isValid() && due[a] < due[b];
    });
    std::vector<DueItem> sorted;
    sorted.reserve(items.size());
    for (const std::size_t i : order)
        sorted.push_back(std::move(items[i]));
    return sorted;
}

QString dueListRtf(const std::vector<DueItem>& items) {
    QString rtf;
    rtf.reserve(RtfHead.size() + static_cast<qsizetype>(items.size()) * 600 + 8);
    rtf += RtfHead;
    for (const DueItem& item : items) {
        const QString kind = item.kind.textOrEmpty().toLower();
        const bool project = kind.contains(QLatin1String("pr"));
        const bool exam = kind.contains(QLatin1String("ex"));
        rtf += RtfLabel;
        rtf += project ? QLatin1String("[PROJECT]") : QLatin1String("[TEST or EXAM]");
        rtf += RtfValue;
        rtf += richtext::escapeRtfText(project ? item.topic : item.identifier.textOrEmpty());
        rtf += RtfLineEnd;
        rtf += RtfLabel + QLatin1String("[COURSE]") + RtfValue;
        rtf += richtext::escapeRtfText(item.course.textOrEmpty());
        rtf += RtfLineEnd;
        rtf += RtfLabel + QLatin1String("[IMPORTANCE]") + RtfValue;
        rtf += richtext::escapeRtfText(item.importance);
        rtf += RtfLineEnd;
        rtf += RtfLabel;
        rtf += exam ? QLatin1String("[SCHEDULED ON]") : QLatin1String("[DUE]");
        rtf += RtfDateValue;
        // A due date that does not read as a date is shown as it is stored.
        const QDate due = common::dateFromText(item.dueDate);
        rtf += richtext::escapeRtfText(due.isValid() ? listedDateText(due) : item.dueDate);
        rtf += RtfLineEnd;
        rtf += RtfRule;
    }
    rtf += RtfEnd;
    return rtf;
}

QString foundText(int count) {
    return QStringLiteral("Found %1 %2")
        .arg(count)
        .arg(count == 1 ? QLatin1String("reminder") : QLatin1String("reminders"));
}

void postponeItems(const QString& databaseFile, const std::vector<DueItem>& items,
                   const QDate& newDate) {
    if (items.empty())
        return;
    // [PROJECT] has no key: a row is named by the columns that were read, Null or not. They
    // go to the engine as a list of keys that one statement tests every row against.
    std::vector<std::vector<jet::Value>> keys;
    keys.reserve(items.size());
    // The stored dates pick the few rows to test first.
    QSet<QString> dates;
    bool undated = false;
    const jet::Value* last = nullptr; // the items of one date mostly come together
    for (const DueItem& item : items) {
        keys.push_back({item.identifier, item.course, item.kind, item.remind});
        if (last && *last == item.remind)
            continue;
        last = &item.remind;
        if (item.remind.isNull())
            undated = true;
        else
            dates.insert(item.remind.toString());
    }
    QStringList picked;
    if (!dates.isEmpty()) {
        QStringList quoted;
        for (const QString& date : std::as_const(dates))
            quoted << common::Quote(date);
        picked << QStringLiteral("[Remind] IN (") + quoted.join(QLatin1String(", ")) +
                      QLatin1Char(')');
    }
    if (undated)
        picked << QStringLiteral("[Remind] IS NULL");
    const QString shown = QStringLiteral("kvShownItems");
    std::unique_ptr<jet::Database> db = jet::Database::Open(databaseFile);
    db->CreateKeyList(shown, keys);
    jet::Transaction transaction(*db);
    // A row gone or changed since it was listed is no failure: nothing is counted.
    db->Execute(QStringLiteral("UPDATE DISTINCTROW [PROJECT] ") +
                    QStringLiteral("SET [Remind] = ") +
                    common::Quote(common::toSpacedDateText(newDate)) + QStringLiteral(" WHERE (") +
                    picked.join(QLatin1String(" OR ")) + QStringLiteral(") AND ") + shown +
                    QStringLiteral("([Identifier], [Course], [Kind], [Remind]);"),
                jet::dbFailOnError);
    transaction.commit();
    db->DropKeyList(shown);
    db->Close();
}

} // namespace reminder
