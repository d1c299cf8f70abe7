/*
 * Copies the files of one setup-list section to their folders, logs how each ended and collects
 * the registration entries. CopySectionFiles walks the section's lines, joins split files,
 * compares versions and hands what is left to InstallOneFile, which repeats the version library's
 * installation call until the file is copied, up to date or skipped. The two share one open log
 * action: the first opens it, and whichever settles the file commits or aborts it. Looks at files
 * and folders pass between them in FileLooks and are dropped once a question may have made them
 * stale.
 */
#include "setup/CopyEngine.h"

#include "common/SharedHelpers.h"
#include "platform/forms/MsgBox.h"
#include "platform/machine/Machine.h"
#include "platform/runtime/RuntimeError.h"
#include "platform/version/VerInstall.h"
#include "setup/CopyPrompts.h"
#include "setup/DiskSpace.h"
#include "setup/InstallLog.h"
#include "setup/JoinFile.h"
#include "setup/SetupGlobals.h"
#include "setup/SetupList.h"
#include "setup/SetupMessages.h"
#include "setup/SetupPaths.h"
#include "setup/SharedFiles.h"
#include "setup/VersionRules.h"

#include <cmath>
#include <QCoreApplication>
#include <QDateTime>
#include <QFile>

namespace kvsetup {

namespace {

// The hook lives in a local static, made on first use and empty until setCopyDialogHooks fills it,
// so a caller tests it before calling it.
CopyDestinationShown& destinationHook() {
    static CopyDestinationShown hook;
    return hook;
}
CopyProgressDrawn& progressHook() {
    static CopyProgressDrawn hook;
    return hook;
}

// Ignores case, as Windows file names do; the registration markers are compared the same way.
bool same(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Open keeps the installation loop running. Copied and UpToDate both commit the log action, with
// different notes; Skipped aborts it.
enum class Outcome { Open, Copied, UpToDate, Skipped };

struct Failure {
    unsigned long bit;
    int text;    // 0: no text of its own
    bool prompt; // an error prompt (else: not installed)
};
// The result can carry several bits and the first row that matches wins, so the order is a
// priority. With VIF_WRITEPROT and VIF_CANNOTCREATE both set, text 432 is shown and the user may
// retry, because the rows with a prompt stand first.
const Failure kFailures[] = {
    {win::VIF_WRITEPROT, 432, true},        {win::VIF_FILEINUSE, 433, true},
    {win::VIF_OUTOFSPACE, 434, true},       {win::VIF_ACCESSVIOLATION, 435, true},
    {win::VIF_SHARINGVIOLATION, 436, true}, {win::VIF_OUTOFMEMORY, 437, true},
    {win::VIF_CANNOTCREATE, 438, false},    {win::VIF_CANNOTDELETE, 439, false},
    {win::VIF_CANNOTRENAME, 440, false},    {win::VIF_CANNOTREADSRC, 441, false},
    {win::VIF_CANNOTREADDST, 442, false},   {win::VIF_BUFFTOOSMALL, 443, false},
};

// Abort, Retry or Ignore over a failed installation; the outcome that follows.
Outcome errorPrompt(const QString& target, const QString& text) {
    const QString message = target + TwoLineFeeds + text;
    const int answer = ShowSetupMessage(
        message, vb::vbAbortRetryIgnore | vb::vbExclamation | vb::vbDefaultButton2, SetupTitle);
    if (answer == vb::vbAbort) {
        // Should EndSetup come back, Open sends the installation loop round for another attempt.
        int code = ExitAbort;
        EndSetup(nullptr, code);
        return Outcome::Open;
    }
    if (answer != vb::vbIgnore)
        return Outcome::Open;
    // IgnoreWarned outlasts the call: the first Ignore has to be confirmed, later ones skip at
    // once. It is set before the confirmation is answered, so after a No the next Ignore is not
    // questioned again.
    if (IgnoreWarned)
        return Outcome::Skipped;
    IgnoreWarned = true;
    return ShowSetupMessage(message + TwoLineFeeds + LoadResText(446),
                            vb::vbYesNo | vb::vbQuestion | vb::vbDefaultButton2,
                            SetupTitle) == vb::vbYes
               ? Outcome::Skipped
               : Outcome::Open;
}

// The temporary file the installation routine names: cut at NUL, in the destination folder
// when relative; empty when it named none.
QString pendingPath(const QString& reported, const QString& destDir) {
    // destDir must end in a backslash, since the name is simply appended: "~T1.TMP" reported for
    // "C:\APP\" becomes "C:\APP\~T1.TMP". A name with a drive or a UNC path is kept as it is.
    QString name = common::CutAtNul(reported).trimmed();
    if (!name.isEmpty() && DriveRootOf(name).isEmpty() && !IsUncPath(name))
        name = destDir + name;
    return name;
}

// True when the target is at least as new as the list's date; equal times count as not later. The
// file's time is put together in milliseconds: 10 seconds and 250000000 nanoseconds give 10250. A
// folder or a missing target gives false.
bool fileDateNotLater(const QDateTime& listDate, const win::machine::PathFacts& target) {
    if (!target.isFile)
        return false;
    return listDate <= QDateTime::fromMSecsSinceEpoch(target.modifiedSecs * 1000 +
                                                      target.modifiedNsecs / 1000000);
}

// Queues one file for registration. destDir must already end in a backslash, because names are
// appended to it directly.
void addRegistration(const QString& section, int index, const QString& destDir,
                     const QString& destName, const QString& marker) {
    RegistrationEntry entry;
    entry.FileName = destDir + destName;
    entry.Marker = marker;
    if (same(marker, QStringLiteral("$(REMOTE)"))) {
        // A remote server without a readable Remote line is reported and ends the setup; its
        // half-filled entry never reaches the list.
        if (!ReadRemoteLine(section, index, entry)) {
            ShowSetupMessage(LoadResText(470, {QStringLiteral("|1"), destName, QStringLiteral("|2"),
                                               QStringLiteral("Remote%1").arg(index)}),
                             vb::vbExclamation | vb::vbOKOnly, SetupTitle);
            int code = ExitFailure;
            EndSetup(nullptr, code);
            return;
        }
    } else if (!same(marker, QStringLiteral("$(DLLSELFREGISTER)")) &&
               !same(marker, QStringLiteral("$(EXESELFREGISTER)")) &&
               !marker.contains(QLatin1Char('\\'))) {
        // What is left is a bare file name, taken to lie beside the installed file: "app.reg" with
        // "C:\APP\" becomes "C:\APP\app.reg". The self-registering markers and anything that holds
        // a backslash stay as written.
        entry.Marker = destDir + marker;
    }
    RegistrationList.push_back(entry);
}

} // namespace

void DeletePendingFile() {
    // Only a name that is not empty: an empty one would name the current folder.
    if (!PendingFile.isEmpty())
        QFile::remove(win::machine::toLinuxPath(PendingFile));
    // Cleared even when the removal failed, so a second call does nothing.
    PendingFile.clear();
}

void setCopyDialogHooks(CopyDestinationShown destination, CopyProgressDrawn progress) {
    destinationHook() = std::move(destination);
    progressHook() = std::move(progress);
}

// Rounds to the nearest whole percent and clamps, so a byte count that overshoots still gives at
// most 100. Without allowExtremes the result stays within 1 to 99: 0.004 rounds to 0 and becomes
// 1, while 0.996 rounds to 100 and becomes 99.
int ProgressPercent(double fraction, bool allowExtremes) {
    int percent = int(std::floor(100.0 * fraction + 0.5));
    percent = std::clamp(percent, 0, 100);
    if (!allowExtremes) {
        if (percent == 0)
            percent = 1;
        if (percent == 100)
            percent = 99;
    }
    return percent;
}

void DrawCopyProgress(double fraction, bool allowExtremes) {
    if (progressHook())
        progressHook()(fraction, allowExtremes);
}

// Reads "address,protocol,level" from the key Remote plus the file line's index. For ",,3" both
// texts are empty and Authentication is 3. A missing line gives false without a message, a
// malformed one is reported first; in both cases the entry may be partly filled and must not be
// used.
bool ReadRemoteLine(const QString& section, int index, RegistrationEntry& entry) {
    const QString line = ReadListKey(SetupListPath, section, QStringLiteral("Remote%1").arg(index));
    if (line.isEmpty())
        return false;
    qsizetype pos = 0;
    // Address and protocol: each empty (a comma right away) or a field as the file lines have.
    const auto field = [&](QString& value) {
        while (pos < line.size() && line.at(pos) == QLatin1Char(' '))
            ++pos;
        value.clear();
        if (pos < line.size() && line.at(pos) != QLatin1Char(',')) {
            bool failed = false;
            value = NextListField(line, pos, failed);
            if (failed)
                return false;
        }
        // The field has to end at a comma, even an empty one. Stepping over it leaves pos at the
        // start of the next field, which the second call and the level rely on.
        if (pos >= line.size() || line.at(pos) != QLatin1Char(','))
            return false;
        ++pos;
        return true;
    };
    // The second field is read only when the first succeeded. After a failure the level stays
    // empty, so the test below reports the line.
    const bool ok = field(entry.NetworkAddress) && field(entry.NetworkProtocol);
    const QString level = ok ? line.mid(pos).trimmed() : QString();
    // Exactly one digit from 0 to 6 passes; "7", "03" and an empty level are all refused.
    if (level.size() != 1 || level.at(0) < QLatin1Char('0') || level.at(0) > QLatin1Char('6')) {
        ReportInvalidListLine(section, line);
        return false;
    }
    entry.Authentication = level.at(0).unicode() - '0';
    return true;
}

// Installs one file under the log action the caller has opened, and closes that action on each way
// out: aborted with false, committed with true. True also covers a target that was already up to
// date. learnt may be null; then everything is looked up here.
bool InstallOneFile(const QString& sourceDirIn, const QString& destDirIn, const QString& sourceName,
                    const QString& destName, bool shared, const FileLooks* learnt) {
    PathLook source;
    if (!WaitForSourceFile(sourceDirIn + sourceName, &source)) {
        LogAbort();
        return false;
    }
    // What the caller learnt stands only when nobody was asked anything since.
    if (!source.facts.exists) {
        learnt = nullptr;
        source = LookAtPath(sourceDirIn + sourceName);
    }
    PathLook folder;
    // Both sides get a backslash first, so "C:\APP" and "C:\APP\" match. A folder look the caller
    // has reset does not match, and the folder is then made sure of again.
    if (learnt && WithBackslash(learnt->folder.longForm) == WithBackslash(destDirIn)) {
        folder = learnt->folder;
    } else if (!EnsureDirPath(destDirIn, true, &folder)) {
        LogAbort();
        return false;
    }
    const QString destDir = WithBackslash(folder.longForm.isEmpty() ? destDirIn : folder.longForm);
    const QString target = destDir + destName;
    const PathLook targetLook =
        learnt && learnt->target.asked == target ? learnt->target : LookAtPath(target);
    PendingFile.clear();
    unsigned long flags = 0;
    // Taken before the copy, because afterwards the target is there in any case; the shared count
    // below needs the earlier state.
    const bool existed = PresentAsFile(targetLook.facts);
    Outcome outcome = Outcome::Open;
    // Kept outside the loop: the bits of the last attempt still tell afterwards whether a
    // temporary file was left.
    unsigned long code = 0;
    bool firstAttempt = true;
    while (outcome == Outcome::Open) {
        // Windows gives a new target its short name through an empty file made first; this
        // machine keeps no short names, so a target not yet there is named as it is and no
        // empty file is made (none can be left behind by a skipped copy either). The first try
        // names the files from the looks just taken; a later one looks again.
        QString sourceDir = sourceDirIn;
        QString sourceFile = sourceName;
        QString dest = destName;
        QString destFolder = destDir;
        if (!common::IsWinNT()) {
            try {
                if (firstAttempt) {
                    sourceDir = learnt && learnt->sourceFolder.asked == sourceDirIn
                                    ? learnt->sourceFolder.shortPath()
                                    : ShortPathOf(sourceDirIn);
                    sourceFile = FileNamePart(source.shortPath());
                    destFolder = folder.shortPath();
                    dest = existed ? FileNamePart(targetLook.shortPath()) : destName;
                } else {
                    sourceDir = ShortPathOf(sourceDirIn);
                    sourceFile = FileNamePart(ShortPathOf(sourceDirIn + sourceName));
                    destFolder = ShortPathOf(destDir);
                    dest = FileIsPresent(target) ? FileNamePart(ShortPathOf(target)) : destName;
                }
            } catch (const vb::RuntimeError& e) {
                ShowSetupMessage(e.description() + TwoLineFeeds + LoadResText(507),
                                 vb::vbExclamation | vb::vbOKOnly, SetupTitle);
                int exitCode = ExitFailure;
                EndSetup(nullptr, exitCode);
                outcome = Outcome::Skipped;
                break;
            }
        }
        win::KnownFiles known;
        if (firstAttempt) {
            // The pointers refer to locals that outlive the call. Only the first attempt passes
            // them, since files may change while a prompt is open.
            known.source = &source.facts;
            known.dest = &targetLook.facts;
            if (learnt) {
                known.sourceVersion = learnt->sourceVersion;
                known.destVersion = learnt->targetVersion;
            }
        }
        firstAttempt = false;
        QString pending;
        code = win::VerInstallFileA(flags, sourceFile, dest, sourceDir, destFolder, QString(),
                                    &pending, 255, known);
        // Recorded after each attempt, so that DeletePendingFile has the full name of what this
        // one left behind.
        PendingFile = pendingPath(pending, destDir);
        if (code == 0) {
            if (!same(dest, destName))
                QFile::rename(win::machine::toLinuxPath(destDir + dest),
                              win::machine::toLinuxPath(target));
            outcome = Outcome::Copied;
            break;
        }
        // Tested before the differences below: a source that is older and also in another language
        // counts as up to date and is not forced in.
        if (code & win::VIF_SRCOLD) {
            outcome = Outcome::UpToDate;
            break;
        }
        // A different language, code page or type is no reason to ask: the next attempt forces the
        // installation, and the flag stays set for any later retry.
        if (code & (win::VIF_DIFFLANG | win::VIF_DIFFCODEPG | win::VIF_DIFFTYPE)) {
            flags = win::VIFF_FORCEINSTALL;
            continue;
        }
        const Failure* failure = nullptr;
        for (const Failure& f : kFailures)
            if (code & f.bit) {
                failure = &f;
                break;
            }
        QString text = failure ? LoadResText(failure->text) : QString();
        // Names the full drive: "C:\APP\" adds "C:".
        if (failure && failure->bit == win::VIF_OUTOFSPACE)
            text += destDir.left(2);
        // Only the kinds with a prompt can leave the outcome open for a retry. The others, and a
        // code that matches no row, are reported once and skipped.
        if (failure && failure->prompt) {
            outcome = errorPrompt(target, text);
        } else {
            ShowSetupMessage(text + LoadResText(444), vb::vbExclamation | vb::vbOKOnly, SetupTitle);
            outcome = Outcome::Skipped;
        }
    }
    if (code & win::VIF_TEMPFILE)
        DeletePendingFile();
    if (outcome == Outcome::Skipped) {
        LogAbort();
        return false;
    }
    // Reached for a copied file and for one found up to date, so both go through the shared count.
    BumpSharedCount(target, shared, existed);
    LogActionNote(LoadResText(outcome == Outcome::Copied ? 2001 : 2000));
    LogCommit();
    return true;
}

// In this function a result of 0 means the line may go on, and 5 that nothing more is to be copied
// for it, through failure or because the target is up to date. The log action opened for a file is
// closed here or by InstallOneFile, not by both.
void CopySectionFiles(const QString& section) {
    // The copy adds file after file to its folders and asks after each new name in them: the
    // folders it reads are kept while it runs, not longer.
    const win::machine::FolderIndexPass pass;
    // Each folder written is flushed once the section is done, however it ends.
    const struct FlushFolders {
        // Declared after pass and therefore destroyed before it: the flush runs while the folders
        // are still kept.
        ~FlushFolders() { win::FlushInstalledFolders(); }
    } flushFolders;
    FileRecord record;
    int previous = 0;
    // These outlive a single line because a line without a target folder continues the split file
    // before it and uses that file's target and registration marker.
    QString destDir, destName, sourceDir, sourceName, reg;
    std::int64_t size = 0;
    bool inSplit = false;
    for (int index = 1; ParseFileLine(section, index, record); ++index) {
        bool upToDate = false;
        int result = previous;
        // Once a line ended with 5, following lines with the same target name are passed over. The
        // result is carried along, so all remaining parts of a split file are skipped, not just
        // the next one.
        const bool skippedPart = previous == 5 && same(record.DestName, destName);
        // One look each at the source folder, the target folder and the target serves every
        // step of the line that needs them, down to the installation.
        FileLooks looks;
        bool looked = false; // `looks` holds this line's whole file
        if (!skippedPart) {
            result = 0;
            if (record.Disk != CurrentDisk ||
                !(looks.sourceFolder = LookAtPath(WithBackslash(SourceDir))).facts.isDir) {
                PromptForDisk(record.Disk, record.SourceName);
                looks.sourceFolder = PathLook(); // another disk may be in the drive now
            }
            sourceName = record.SourceName;
            sourceDir = SourceDir;
            if (!record.TargetDir.isEmpty()) {
                inSplit = record.Split;
                destDir = record.TargetDir;
                destName = record.DestName;
                bool actionOpen = false;
                if (!EnsureDirPath(destDir, true, &looks.folder))
                    result = 5;
                if (result != 5) {
                    if (!looks.folder.longForm.isEmpty())
                        destDir = looks.folder.longForm;
                    common::AddBackslash(destDir);
                    if (destinationHook())
                        destinationHook()(destDir + destName);
                    const QString key = record.IsShared       ? QStringLiteral("SharedFile")
                                        : record.IsSystemFile ? QStringLiteral("SystemFile")
                                                              : QStringLiteral("PrivateFile");
                    // From here on the action is open, and each step that sets result to 5 has to
                    // close it as well.
                    LogNewAction(key, ActionData(destDir + destName));
                    actionOpen = true;
                    // A file that is not there is neither overwritten nor has a version.
                    looks.target = LookAtPath(destDir + destName);
                    looked = true;
                    // Only private files lead to the overwrite question; shared and system files
                    // are left to the version rules.
                    if (!record.IsShared && !record.IsSystemFile && looks.target.facts.exists) {
                        const bool asks = !OverwriteWarned;
                        ConfirmOverwrite(destDir + destName);
                        // The user may have taken any time over the question: the target is
                        // looked at again, and the installation looks at the folders itself
                        // (making sure of the target's).
                        if (asks) {
                            looks.target = LookAtPath(destDir + destName);
                            looks.sourceFolder = looks.folder = PathLook();
                        }
                    }
                }
                if (same(destName, AppExe))
                    AppExeDir = destDir;
                if (same(destName, QStringLiteral("CTL3D32.DLL")) && !common::IsWinNT()) {
                    result = 5;
                    LogNoteText(LoadResText(2208, {QStringLiteral("|1"), destName}));
                    // Only an action that was opened is aborted: the folder may have failed.
                    if (actionOpen)
                        LogAbort();
                    actionOpen = false;
                }
                reg = record.Register;
                // Set on the line that names the target and added to BytesCopied only on the
                // file's last line, so a split file counts once.
                size = RoundToCluster(record.FileSize, record.TargetDir);
                win::VS_FIXEDFILEINFO sourceVersion = record.FileVersion;
                bool known = true;
                // The list gives no version for this file, so it is read from the source file
                // itself.
                if (VersionMajor(sourceVersion) == NoVersionMajor) {
                    known = GetVersionRecord(sourceDir + sourceName, sourceVersion);
                    looks.sourceVersion = {true, known, sourceVersion};
                }
                if (result != 5) {
                    win::VS_FIXEDFILEINFO destVersion;
                    const QString target = destDir + destName;
                    const bool targetThere = looks.target.facts.exists;
                    const bool remote = same(reg, QStringLiteral("$(REMOTE)"));
                    const bool destKnown =
                        targetThere && GetVersionRecord(target, destVersion, remote);
                    // A remote server's version comes from its text, not its record.
                    if (targetThere && !remote)
                        looks.targetVersion = {true, destKnown, destVersion};
                    // With a version on the target, the file is up to date if the source has one
                    // too and it is not newer. With none on either side the dates decide, provided
                    // the list has a valid one. In the mixed cases the file goes on to be
                    // installed.
                    if (destKnown) {
                        upToDate = known && !IsNewerVersion(sourceVersion, destVersion);
                    } else if (!known) {
                        upToDate = targetThere && record.FileDate.isValid() &&
                                   fileDateNotLater(record.FileDate, looks.target.facts);
                    }
                    if (upToDate) {
                        // The 5 stops the copy although nothing failed; upToDate keeps the
                        // difference, so the file is still registered below.
                        result = 5;
                        BumpSharedCount(target, record.IsShared, true);
                        LogActionNote(LoadResText(2000));
                        LogCommit();
                    }
                }
                if (result != 5 && inSplit && OpenJoinFile() == -1) {
                    // Zero means no join file, so the tests below neither close nor install one.
                    JoinFileNumber = 0;
                    result = 5;
                    LogAbort();
                }
            }
            if (inSplit) {
                if (result != 5 && !AppendSplitPart(sourceDir + sourceName)) {
                    result = 5;
                    LogAbort();
                }
                if (result == 5 && JoinFileNumber > 0)
                    CloseJoinFile(true);
                // Takes over this line's own flag: in a file of three parts it stays true for the
                // first two and turns false on the third, which lets the block below install the
                // joined file in the same pass.
                inSplit = record.Split;
            }
            if (!inSplit) {
                // Noted before the join file is closed, because the choice of looks and the
                // removal of the file depend on it later. The joined file becomes the source in
                // place of the last part.
                const bool joined = JoinFileNumber > 0;
                if (joined) {
                    CloseJoinFile(false);
                    sourceDir = TempDir;
                    sourceName = WriteTestFileName;
                }
                // A joined file is installed from the join file, lines after its looks.
                if (result != 5)
                    result = InstallOneFile(sourceDir, destDir, sourceName, destName,
                                            record.IsShared, looked && !joined ? &looks : nullptr)
                                 ? 0
                                 : 5;
                // An up-to-date file counts like a copied one here: its path is remembered and its
                // registration still queued.
                if (result == 0 || upToDate) {
                    if (same(destName, QStringLiteral("AUTMGR32.EXE")))
                        AutMgrPath = destDir + QStringLiteral("AUTMGR32.EXE");
                    if (same(destName, QStringLiteral("RACMGR32.EXE")))
                        RacMgrPath = destDir + QStringLiteral("RACMGR32.EXE");
                    if (!reg.isEmpty())
                        addRegistration(section, index, destDir, destName, reg);
                }
                if (joined)
                    QFile::remove(win::machine::toLinuxPath(TempDir + WriteTestFileName));
            }
        }
        // Skipped and failed files are counted too, so the bar keeps pace with the section and not
        // with the bytes written.
        if (!record.Split) {
            BytesCopied += size;
            // An empty section is complete at once.
            DrawCopyProgress(SectionBytes > 0 ? double(BytesCopied) / double(SectionBytes) : 1.0);
        }
        previous = result;
        // Lets the windows repaint and take input between files. Without an application object
        // there are no events to handle.
        if (QCoreApplication::instance())
            QCoreApplication::processEvents();
    }
    vb::clearPendingError();
}

} // namespace kvsetup
