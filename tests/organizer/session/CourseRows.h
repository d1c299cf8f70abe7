#pragma once
// The course and instructor rows as the data file holds them, read on a connection of their
// own, so that only what was committed is seen.
#include "tests/support/StoredRows.h"

#include <QString>
#include <QStringList>

namespace kvtest {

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
