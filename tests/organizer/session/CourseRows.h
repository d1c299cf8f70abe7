#pragma once
// The course and instructor rows as the data file holds them, read on a connection of their
// own, so that only what was committed is seen.
#include "tests/support/TestMachine.h"

#include <QString>
#include <QStringList>
#include <sqlite3.h>

namespace kvtest {

// Each row of the query as its columns joined by "|" (Null as "<null>").
inline QStringList storedRows(const TestMachine& machine, const char* sql) {
    const QByteArray path =
        (machine.programFolderLinux() + QStringLiteral("/data.qdb")).toUtf8();
    sqlite3* db = nullptr;
    QStringList rows;
    if (sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK) {
            while (sqlite3_step(statement) == SQLITE_ROW) {
                QStringList columns;
                for (int i = 0; i < sqlite3_column_count(statement); ++i) {
                    const auto* text = sqlite3_column_text(statement, i);
                    columns << (text ? QString::fromUtf8(reinterpret_cast<const char*>(text))
                                     : QStringLiteral("<null>"));
                }
                rows << columns.join(QLatin1Char('|'));
            }
        } else {
            rows << QString::fromUtf8(sqlite3_errmsg(db));
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return rows;
}

// [COURSE - General] by catalog number: Internal|Code|Credits|Description|Instructor|
// Reserved6|Requirement|Reserved8.
inline QStringList generalRows(const TestMachine& machine) {
    return storedRows(machine, "SELECT * FROM \"COURSE - General\" ORDER BY Internal;");
}

// The meeting days of each course: Internal, then "DAY From-To Building Kind" for each day
// with any text.
inline QStringList meetingRows(const TestMachine& machine) {
    return storedRows(
        machine,
        "SELECT Internal || "
        "CASE WHEN MONFrom||MONTo||MONBuilding||MONKind <> '' THEN ' MON '||MONFrom||'-'||MONTo"
        "||' '||MONBuilding||' '||MONKind ELSE '' END || "
        "CASE WHEN TUEFrom||TUETo||TUEBuilding||TUEKind <> '' THEN ' TUE '||TUEFrom||'-'||TUETo"
        "||' '||TUEBuilding||' '||TUEKind ELSE '' END || "
        "CASE WHEN WEDFrom||WEDTo||WEDBuilding||WEDKind <> '' THEN ' WED '||WEDFrom||'-'||WEDTo"
        "||' '||WEDBuilding||' '||WEDKind ELSE '' END || "
        "CASE WHEN THUFrom||THUTo||THUBuilding||THUKind <> '' THEN ' THU '||THUFrom||'-'||THUTo"
        "||' '||THUBuilding||' '||THUKind ELSE '' END || "
        "CASE WHEN FRIFrom||FRITo||FRIBuilding||FRIKind <> '' THEN ' FRI '||FRIFrom||'-'||FRITo"
        "||' '||FRIBuilding||' '||FRIKind ELSE '' END || "
        "CASE WHEN SATFrom||SATTo||SATBuilding||SATKind <> '' THEN ' SAT '||SATFrom||'-'||SATTo"
        "||' '||SATBuilding||' '||SATKind ELSE '' END "
        "FROM \"COURSE - Availability\" ORDER BY Internal;");
}

// [INSTRUCTOR] without the row of no instructor: ID|Title|Last|First|Dept|Phone|Ext|MONFrom|
// MONTo.
inline QStringList instructorRows(const TestMachine& machine) {
    return storedRows(machine, "SELECT ID, Title, Last, First, Dept, Phone, Ext, MONFrom, MONTo "
                            "FROM INSTRUCTOR WHERE ID >= 0 ORDER BY ID;");
}

} // namespace kvtest
