/*
 * Puts the parts of a split file together in one temporary file. OpenJoinFile starts it empty,
 * AppendSplitPart is called once per part in order, and CloseJoinFile ends it. The open file is
 * held in one static pointer and JoinFileNumber mirrors it, 0 when closed. Failures go to the user
 * as Abort, Retry or Ignore, so the steps are written as loops that run until success or a
 * decision.
 */
#include "setup/JoinFile.h"

#include "platform/forms/MsgBox.h"
#include "platform/machine/Machine.h"
#include "platform/runtime/RuntimeError.h"
#include "setup/CopyPrompts.h"
#include "setup/SetupGlobals.h"
#include "setup/SetupMessages.h"
#include "setup/SetupPaths.h"

#include <cerrno>
#include <memory>
#include <new>
#include <QFile>

namespace kvsetup {

namespace {

std::unique_ptr<QFile>& joinFile() {
    static std::unique_ptr<QFile> file;
    return file;
}

constexpr int kJoinFileNumber = 1;
constexpr int errOutOfMemory = 14;

int abortRetryIgnore(const QString& text) {
    // The second button, Retry, is the default.
    return ShowSetupMessage(text, vb::vbAbortRetryIgnore | vb::vbExclamation | vb::vbDefaultButton2,
                            SetupMessageTitle);
}

// The number a failed write or open stands for, as the language reports it.
int errorOf(const QFile& file) {
    switch (file.error()) {
    case QFileDevice::OpenError:
        // An open error does not say why, so the file's existence decides between permission
        // denied and file not found.
        return file.exists() ? vb::errPermissionDenied : vb::errFileNotFound;
    case QFileDevice::ResourceError:
        return vb::errDiskFull;
    case QFileDevice::PermissionsError:
        return vb::errPermissionDenied;
    default:
        return vb::errPathFileAccess;
    }
}

} // namespace

QString JoinFilePath() {
    // Plain concatenation: TempDir has to end with a backslash.
    return TempDir + WriteTestFileName;
}

int OpenJoinFile() {
    for (;;) {
        // Each try starts by dropping an open join file and deleting a leftover, also after Retry.
        CloseJoinFile(true);
        auto file = std::make_unique<QFile>(win::machine::toLinuxPath(JoinFilePath()));
        if (!file->fileName().isEmpty() && file->open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            joinFile() = std::move(file);
            JoinFileNumber = kJoinFileNumber;
            return kJoinFileNumber;
        }
        const int answer = abortRetryIgnore(LoadResText(421) + TwoLineFeeds + JoinFilePath() +
                                            TwoLineFeeds + LoadResText(422));
        if (answer == vb::vbIgnore)
            return -1;
        if (answer == vb::vbAbort) {
            int code = ExitAbort;
            EndSetup(nullptr, code);
        }
    }
}

void CloseJoinFile(bool deleteFile) {
    if (joinFile())
        joinFile()->close();
    joinFile().reset();
    JoinFileNumber = 0;
    if (deleteFile && !TempDir.isEmpty())
        QFile::remove(win::machine::toLinuxPath(JoinFilePath()));
}

bool AppendSplitPart(const QString& path) {
    if (!WaitForSourceFile(path))
        return false;
    QFile part(win::machine::toLinuxPath(path));
    // Counts what is still to be copied. An empty part never enters the copy loop and counts as
    // appended.
    qint64 remaining = part.size();
    qsizetype block = JoinBlockBytes;
    QByteArray buffer;
    int stage = 1;
    // Each stage is tried until it succeeds, the user skips the part or the setup ends.
    const auto fail = [&](int number) {
        QString message;
        switch (stage) {
        case 1:
            message = LoadResText(403);
            break;
        case 2:
            message = LoadResText(404);
            break;
        case 3:
            message = LoadResText(405);
            break;
        default:
            message = LoadResText(437);
            break;
        }
        message += LineFeed + path;
        if (stage == 3)
            message += TwoLineFeeds + LoadResText(406);
        const int answer = abortRetryIgnore(vb::errorDescription(number) + TwoLineFeeds + message);
        if (answer == vb::vbAbort) {
            int code = ExitAbort;
            EndSetup(nullptr, code);
        }
        return answer != vb::vbIgnore;
    };
    while (!part.open(QIODevice::ReadOnly))
        if (!fail(errorOf(part)))
            return false;
    while (remaining > 0) {
        if (block > remaining)
            block = qsizetype(remaining);
        for (;;) {
            try {
                buffer.resize(block);
                break;
            } catch (const std::bad_alloc&) {
                // Halving runs 64512, 32256, 16128, 8064; the next, 4032, is below the limit and
                // brings up the question. The smaller size is kept for the blocks that follow.
                block /= 2;
                if (block >= 4096)
                    continue;
                stage = 4;
                if (!fail(errOutOfMemory))
                    return false;
                block = 4096;
            }
        }
        stage = 2;
        while (part.read(buffer.data(), block) != block) {
            if (!fail(vb::errPathFileAccess))
                return false;
            // Back to the start of the unread block: in a part of 150000 bytes with 85488
            // remaining, that is position 64512.
            part.seek(part.size() - remaining);
        }
        stage = 3;
        QFile* join = joinFile().get();
        // Noted before writing, since this is where a retry has to begin again.
        const qint64 blockStart = join ? join->pos() : 0;
        for (;;) {
            // The write alone may only fill the buffer; a full disk can show first at the flush,
            // so both have to succeed. With no join file open each try fails, until the user
            // chooses Ignore or Abort.
            if (join && join->write(buffer.constData(), block) == block && join->flush())
                break;
            const int number = join ? errorOf(*join) : vb::errPathFileAccess;
            if (!fail(number))
                return false;
            // A retried block replaces whatever of it was written, so nothing is doubled.
            if (join) {
                join->unsetError();
                join->resize(blockStart);
                join->seek(blockStart);
            }
        }
        remaining -= block;
    }
    return true;
}

} // namespace kvsetup
