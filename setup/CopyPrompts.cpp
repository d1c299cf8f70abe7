#include "setup/CopyPrompts.h"

#include "platform/forms/MsgBox.h"
#include "setup/SetupGlobals.h"
#include "setup/SetupMessages.h"
#include "setup/SetupPaths.h"

#include <QApplication>

namespace kvsetup {

bool WaitForSourceFile(const QString& path, PathLook* seen) {
    bool present = seen ? PresentAsFile((*seen = LookAtPath(path)).facts) : FileIsPresent(path);
    if (!present && seen)
        *seen = PathLook();
    while (!present) {
        const int answer = ShowSetupMessage(
            LoadResText(403) + TwoLineFeeds + path,
            vb::vbAbortRetryIgnore | vb::vbExclamation | vb::vbDefaultButton2, SetupMessageTitle);
        if (answer == vb::vbIgnore)
            return false;
        if (answer == vb::vbAbort) {
            int code = ExitAbort;
            EndSetup(nullptr, code);
        }
        present = FileIsPresent(path);
    }
    return true;
}

void PromptForDisk(int disk, const QString& sourceName) {
    QString drive = SourceDir.left(2);
    // 0 stands for not yet known, so the lookup is repeated until it gives another value.
    if (SourceDriveType == 0) {
        if (IsUncPath(drive)) {
            SourceDriveType = 4;
            drive = SourceDir;
        } else {
            // The drive is passed as a number from its letter: A gives 0, C gives 2, and an empty
            // source folder gives -1.
            SourceDriveType =
                DriveTypeOf(drive.isEmpty() ? -1 : drive.at(0).toUpper().unicode() - 'A');
        }
    }
    // A source of type 3 is not waited for; its disk is simply taken as present.
    if (SourceDriveType != 3) {
        // The file itself is the test for the right disk, so OK with the wrong one asks again.
        while (!FileIsPresent(SourceDir + sourceName)) {
            QString text;
            if (SourceDriveType == 0 || SourceDriveType == 2)
                text = LoadResText(423) + LineFeed + LoadResText(424) + QString::number(disk) +
                       LoadResText(425) + drive;
            else if (SourceDriveType == 4)
                text = LoadResText(445) + drive;
            QApplication::beep();
            if (PlainMessageBox(text, vb::vbOKCancel | vb::vbExclamation, SetupMessageTitle) ==
                vb::vbCancel) {
                int code = ExitCancel;
                EndSetup(nullptr, code);
            }
        }
    }
    CurrentDisk = disk;
}

void ConfirmOverwrite(const QString& path) {
    if (OverwriteWarned || !FileIsPresent(path))
        return;
    for (;;) {
        if (ShowSetupMessage(LoadResText(457) + TwoLineFeeds + LoadResText(459),
                             vb::vbYesNo | vb::vbExclamation, SetupTitle) == vb::vbYes) {
            ShowSetupMessage(LoadResText(460), vb::vbOKOnly, SetupTitle);
            int code = ExitFailure;
            EndSetup(nullptr, code);
            break;
        }
        // Yes here goes on with the copy. No to both questions starts again with the first, so the
        // user has to choose one way.
        if (ShowSetupMessage(LoadResText(458) + TwoLineFeeds + LoadResText(461),
                             vb::vbYesNo | vb::vbExclamation | vb::vbDefaultButton2,
                             SetupTitle) == vb::vbYes)
            break;
    }
    OverwriteWarned = true;
}

} // namespace kvsetup
