#include "setup/DiskSpace.h"

#include "common/SharedHelpers.h"
#include "platform/forms/MsgBox.h"
#include "platform/kernel/Kernel.h"
#include "platform/machine/Machine.h"
#include "platform/runtime/RuntimeError.h"
#include "platform/setupkit/SetupKit.h"
#include "setup/SetupGlobals.h"
#include "setup/SetupList.h"
#include "setup/SetupMessages.h"
#include "setup/SetupPaths.h"

#include <optional>
#include <vector>

namespace kvsetup {

namespace {

DiskSpaceWindow& spaceWindow() {
    static DiskSpaceWindow window;
    return window;
}

int showSpaceWindow() {
    return spaceWindow() ? spaceWindow()() : 1;
}

// The temporary folder as the programs see the environment: a Linux path has its Windows name.
QString environmentTemp() {
    // TMP is looked at before TEMP. A name whose value is empty, before or after the conversion,
    // is passed over.
    for (const char* name : {"TMP", "TEMP"}) {
        QString value = qEnvironmentVariable(name);
        if (value.startsWith(QLatin1Char('/')))
            value = win::machine::toWindowsPath(value);
        if (!value.isEmpty())
            return value.toUpper();
    }
    return QString();
}

qsizetype driveIndex(QChar letter) {
    return DriveLetters.indexOf(letter, 0, Qt::CaseInsensitive);
}

qsizetype driveIndex(const QString& drive) {
    return drive.isEmpty() ? -1 : driveIndex(drive.at(0));
}

// Rounds up to whole allocation units: 5000 bytes at a unit of 4096 leave 904 over, so 3192 are
// added and 8192 counted. A negative index, a drive not in the table, returns the size as it is.
std::int64_t roundToCluster(std::int64_t size, qsizetype drive) {
    if (drive < 0)
        return size;
    const std::int64_t cluster = DriveSpaceTable[std::size_t(drive)].ClusterBytes;
    // A drive whose unit could not be read counts its files unrounded.
    if (cluster <= 0 || size % cluster == 0)
        return size;
    return size + (cluster - size % cluster);
}

// Letter and record have to be appended together, or the indexes of the two tables part. A failed
// query leaves -1 in the record: as free space it makes the drive count as short, as a unit it
// switches rounding off.
qsizetype addDrive(const QString& letter) {
    DriveLetters += letter;
    DriveSpaceRecord r;
    r.FreeBytes = FreeSpaceOf(letter);
    r.ClusterBytes = ClusterSizeOf(letter);
    DriveSpaceTable.push_back(r);
    return DriveSpaceTable.size() - 1;
}

// The query takes no drive and works on the current one, so the drive is made current for the call
// and the previous one restored afterwards. Clearing the pending error first keeps an older
// error's text out of the message.
std::int64_t driveFigure(const QString& drive, std::int64_t (*query)(), int messageId) {
    const QChar saved = win::machine::currentDrive();
    const QString d = drive.size() < 3 && drive.contains(QLatin1Char(':'))
                          ? drive
                          : drive.left(1) + QLatin1Char(':');
    vb::clearPendingError();
    std::int64_t result = -1;
    try {
        vb::ChDrive(d);
        // The query runs only if the change of drive took effect; otherwise it would measure some
        // other drive.
        if (vb::CurDir().startsWith(d, Qt::CaseInsensitive))
            result = query();
    } catch (const vb::RuntimeError& e) {
        vb::setPendingError(e);
    }
    // One message covers the three ways to -1: a raised error, a drive that did not become current
    // and a query that failed.
    if (result == -1)
        ShowSetupMessage(vb::Err().Description + TwoLineFeeds + LoadResText(messageId) + drive,
                         vb::vbExclamation | vb::vbOKOnly, SetupTitle);
    win::machine::setCurrentDrive(saved);
    vb::clearPendingError();
    return result;
}

bool spaceWindowAllows() {
    // Once the user has accepted a shortage, later ones pass without asking. A refusal is not
    // remembered, so the window can come up again.
    if (SpaceWindowShown)
        return true;
    if (showSpaceWindow() != 1)
        return false;
    SpaceWindowShown = true;
    return true;
}

} // namespace

void setDiskSpaceWindow(DiskSpaceWindow window) {
    spaceWindow() = std::move(window);
}

std::int64_t ClusterSizeOf(const QString& drive) {
    return driveFigure(drive, &kvstkit::AllocUnit, 419);
}

std::int64_t FreeSpaceOf(const QString& drive) {
    return driveFigure(drive, &kvstkit::DISKSPACEFREE, 600);
}

std::int64_t RoundToCluster(std::int64_t size, const QString& drive) {
    return roundToCluster(size, driveIndex(drive));
}

void InitDriveTables() {
    DriveLetters.clear();
    DriveSpaceTable.clear();
    SectionBytes = 0;
    // TempDir stays empty when neither variable gives a folder or its drive is not ready.
    // VerifyFreeSpace takes that as leave to choose the drive itself.
    TempDir = environmentTemp();
    if (TempDir.isEmpty())
        return;
    common::AddBackslash(TempDir);
    if (!CheckDriveReady(TempDir, LoadResText(447))) {
        TempDir.clear();
        return;
    }
    addDrive(TempDir.left(1));
}

void MeasureSection(const QString& section) {
    // On a fresh install every target is missing: each folder is read once for all of them.
    const win::machine::FolderIndexPass pass;
    // The lines are read first and the targets looked at after, in one run: looking at many
    // files one after another costs less than between the readings of their lines. A look
    // changes nothing, so everything the user may see comes in the order the lines give it.
    struct Need {
        qsizetype drive;
        std::int64_t rounded;
        std::size_t target; // the target whose present size the need is measured against
    };
    // Every target's path is spelled into one text, one after another: the lines' own texts
    // are let go line by line.
    QString paths;
    struct Target {
        qsizetype at;
        qsizetype size;
    };
    std::vector<Target> targets;
    std::vector<Need> needs;
    std::optional<vb::RuntimeError> failure;
    try {
        FileRecord record;
        std::int64_t rounded = 0;
        qsizetype drive = -1;
        for (int n = 1; ParseFileLine(section, n, record); ++n) {
            if (!record.TargetDir.isEmpty()) {
                LastLineSplit = record.Split;
                drive = driveIndex(record.TargetDir.at(0));
                if (drive < 0)
                    drive = addDrive(record.TargetDir.left(1));
                rounded = roundToCluster(record.FileSize, drive);
                SectionBytes += rounded;
                targets.push_back({paths.size(), record.TargetDir.size() + record.DestName.size()});
                paths.append(record.TargetDir).append(record.DestName);
            }
            if (!record.Split && drive >= 0) {
                if (LastLineSplit && JoinFileSpace < rounded)
                    JoinFileSpace = rounded;
                needs.push_back({drive, rounded, targets.size() - 1});
            }
        }
    } catch (const vb::RuntimeError& e) {
        failure = e;
    }
    std::vector<std::int64_t> present(targets.size());
    for (std::size_t i = 0; i < targets.size(); ++i)
        present[i] = PresentFileLength(
            QString::fromRawData(paths.constData() + targets[i].at, targets[i].size));
    for (const Need& need : needs)
        DriveSpaceTable[std::size_t(need.drive)].NeededBytes +=
            std::max<std::int64_t>(need.rounded - present[need.target], 0);
    if (!present.empty())
        ExistingFileSize = present.back();
    if (failure) {
        ShowSetupMessage(failure->description() + TwoLineFeeds + LoadResText(400),
                         vb::vbCritical | vb::vbOKOnly, SetupMessageTitle);
        int code = ExitFailure;
        EndSetup(nullptr, code);
    }
}

bool VerifyFreeSpace() {
    qsizetype chosen = -1;
    std::int64_t best = 0;
    for (std::size_t i = 0; i < DriveSpaceTable.size(); ++i) {
        const DriveSpaceRecord& r = DriveSpaceTable[i];
        const std::int64_t spare = r.FreeBytes - r.NeededBytes;
        if (spare >= 0) {
            // With a TempDir only its own drive can be chosen, and only if it is not short.
            // Without one the drive with the most room to spare wins; exactly 0 to spare is not
            // enough.
            if (!TempDir.isEmpty()) {
                if (DriveLetters.at(qsizetype(i)).toUpper() == TempDir.at(0).toUpper())
                    chosen = qsizetype(i);
            } else if (spare > best) {
                chosen = qsizetype(i);
                best = spare;
            }
        } else if (!spaceWindowAllows()) {
            return false;
        }
    }
    if (chosen < 0) {
        // No drive has room to spare: the join file goes to the first destination drive's
        // root rather than the current folder, which may be the source.
        if (TempDir.isEmpty() && !DriveLetters.isEmpty())
            TempDir = QString(DriveLetters.at(0)) + QStringLiteral(":\\");
        return true;
    }
    DriveSpaceRecord& r = DriveSpaceTable[std::size_t(chosen)];
    // The join file can itself make the chosen drive short: with 1000 bytes to spare and 8192 for
    // the join file, the user is asked here.
    r.NeededBytes += JoinFileSpace;
    if (r.FreeBytes < r.NeededBytes && !spaceWindowAllows())
        return false;
    if (TempDir.isEmpty())
        TempDir = QString(DriveLetters.at(chosen)) + QStringLiteral(":\\");
    return true;
}

} // namespace kvsetup
