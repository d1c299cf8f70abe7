#pragma once
// The rows of the education benchmarks' data file: finished courses of the sessions given,
// every tenth a transfer from one of 40 schools.
#include "organizer/core/DataFile.h"

#include <QString>

namespace kvbench {

inline void addFinishedCourse(int i, const QString& session, int grade) {
    const bool transfer = i % 10 == 0;
    kv::MainDb->Execute(
        QStringLiteral("INSERT INTO [COURSE - Finished] VALUES(%1, \"C%1\", \"Course %1\", "
                       "\"Unknown\", %2, 3, %3, \"%4\", %5, \"%6\");")
            .arg(i)
            .arg(grade)
            .arg(1 + i % 3)
            .arg(session)
            .arg(transfer ? 1 : 0)
            .arg(transfer ? QStringLiteral("School %1").arg(i % 40) : QStringLiteral(" ")),
        jet::dbFailOnError);
}

} // namespace kvbench
