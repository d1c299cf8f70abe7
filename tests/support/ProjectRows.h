#pragma once
// [PROJECT] rows for tests: one row by its columns, stored straight into MainDb and read back
// whole in the order they were stored.
#include <ostream>
#include <QString>
#include <vector>

namespace kvtest {

// A Null column reads as "<null>".
struct ProjectRow {
    QString Identifier, Topic, Importance, Course, DueDate, Remind, Notes, File, Grade, TurnedIn,
        Kind;
    bool operator==(const ProjectRow&) const = default;
};

void addProjectRow(const ProjectRow& row);
std::vector<ProjectRow> projectRows();

void PrintTo(const ProjectRow& row, std::ostream* os);

} // namespace kvtest
