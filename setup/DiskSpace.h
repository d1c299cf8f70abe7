#pragma once
// The space the installation needs on each destination drive, rounded to each drive's
// allocation unit and reduced by the files it replaces, against the drives' free space; and
// the drive of the join file of split files. Amounts are 64-bit; -1 marks a failed query.
#include <cstdint>
#include <functional>
#include <QString>
#include <vector>

namespace kvsetup {

struct DriveSpaceRecord {
    std::int64_t FreeBytes = 0;
    std::int64_t NeededBytes = 0;
    std::int64_t ClusterBytes = 0;
};

inline QString DriveLetters; // one letter per table entry, the temporary drive first
inline std::vector<DriveSpaceRecord> DriveSpaceTable; // entry i for letter i
inline std::int64_t SectionBytes = 0;
inline std::int64_t JoinFileSpace = 0;
inline bool LastLineSplit = false;
inline std::int64_t ExistingFileSize = 0;
inline bool SpaceWindowShown = false;

void InitDriveTables();
// Adds every file line of the section; a run-time error is reported (string 400) and ends the
// setup with code 5.
void MeasureSection(const QString& section);
// True when setup may go on; false when the user chose to change the destination.
bool VerifyFreeSpace();

std::int64_t RoundToCluster(std::int64_t size, const QString& drive);
std::int64_t ClusterSizeOf(const QString& drive);
std::int64_t FreeSpaceOf(const QString& drive);

// The disk-space window, shown modally; returns DialogResult (1 Install Now, 2 Change Drive).
// The setup's windows install it; until then the shortage is passed over (Install Now).
using DiskSpaceWindow = std::function<int()>;
void setDiskSpaceWindow(DiskSpaceWindow window);

} // namespace kvsetup
