#pragma once
// A machine for the reminder benchmarks: the data file made from the shipped template and
// filled with [PROJECT] rows (100,000 of which 1,000 are due on BenchToday, unless told
// otherwise), and the settings that point the reminder at it.
#include <QDate>
#include <QString>
#include <QTemporaryDir>

namespace kvbench {

inline const QDate BenchToday(2025, 12, 20);
inline constexpr int BenchRows = 100000;
inline constexpr int BenchDueRows = 1000;

// Sets the machine root to the folder and returns the data file's Windows path.
QString makeReminderMachine(const QTemporaryDir& folder, int rows = BenchRows,
                            int dueRows = BenchDueRows);

} // namespace kvbench
