#include "setup/SetupExit.h"

#include "platform/forms/MsgBox.h"
#include "platform/machine/Machine.h"
#include "platform/runtime/RuntimeError.h"
#include "setup/CopyEngine.h"
#include "setup/InstallLog.h"
#include "setup/JoinFile.h"
#include "setup/ProgramGroup.h"
#include "setup/SetupGlobals.h"
#include "setup/SetupMessages.h"
#include "setup/SetupPaths.h"

#include <QProcess>

namespace kvsetup {

namespace {

// A static inside a function is made at first use, so the setters work even when called during the
// start-up initialisation of another file.
EndSetupWindows& windows() {
    static EndSetupWindows w;
    return w;
}

ProgramStarter& starter() {
    static ProgramStarter s;
    return s;
}

bool startProgram(const QString& program, const QStringList& arguments) {
    if (starter())
        return starter()(program, arguments);
    const QString native = win::machine::toLinuxPath(program);
    // A path with no native counterpart counts as a failed start.
    return !native.isEmpty() && QProcess::startDetached(native, arguments);
}

bool isDelimiter(QChar c) {
    return c == QLatin1Char(' ') || c == QLatin1Char('-') || c == QLatin1Char('/') ||
           c == QLatin1Char('"');
}

void invalidCommandLine() {
    ShowSetupMessage(LoadResText(452), vb::vbExclamation | vb::vbOKOnly, SetupTitle);
    int code = ExitFailure;
    EndSetup(nullptr, code);
}

} // namespace

void setEndSetupWindows(EndSetupWindows w) {
    windows() = std::move(w);
}
void setProgramStarter(ProgramStarter s) {
    starter() = std::move(s);
}

// Works on the caller's text, leaving the rest for the next call: "A B" C, with the quotes, yields
// A B and leaves C. Text that is empty or starts with a blank-like delimiter such as "/" yields an
// empty argument and so fails, which is how a missing argument is noticed.
QString NextCommandArg(QString& text, bool& failed) {
    text = text.trimmed();
    QString argument;
    if (!text.startsWith(QLatin1Char('"'))) {
        qsizetype end = 0;
        while (end < text.size() && !isDelimiter(text.at(end)))
            ++end;
        argument = text.left(end);
        text = text.mid(end);
    } else {
        const qsizetype close = text.indexOf(QLatin1Char('"'), 1);
        if (close < 0) {
            failed = true;
            return QString();
        }
        argument = text.mid(1, close - 1);
        text = text.mid(close + 1);
    }
    argument = argument.trimmed();
    failed = argument.isEmpty();
    if (!failed)
        text = text.trimmed();
    return argument;
}

bool ParseCommandLine(const QString& commandLine, QString& sourceDir, QString& removalLog,
                      QString& removalProgram) {
    sourceDir.clear();
    removalLog.clear();
    QString text = commandLine.trimmed();
    bool failed = false;
    for (QString* argument : {&sourceDir, &removalLog, &removalProgram}) {
        *argument = NextCommandArg(text, failed);
        if (failed) {
            invalidCommandLine();
            return false;
        }
    }
    // The files are checked before any surplus text, so a missing log is reported first when both
    // are wrong.
    for (const auto& [path, id] : {std::pair{removalLog, 451}, std::pair{removalProgram, 453}}) {
        if (!FileIsPresent(path)) {
            ShowSetupMessage(LoadResText(id, {QStringLiteral("|1"), path}),
                             vb::vbExclamation | vb::vbOKOnly, SetupTitle);
            int code = ExitFailure;
            EndSetup(nullptr, code);
            return false;
        }
    }
    if (!text.trimmed().isEmpty()) {
        invalidCommandLine();
        return false;
    }
    return true;
}

int RemovalExitValue(int code) {
    switch (code) {
    case ExitCancel:
        return 3;
    case ExitAbort:
        return 2;
    default:
        return 1;
    }
}

QString RemovalCommandLine(const QString& removalProgram, const QString& removalLog, int code) {
    QString line = QuoteIfNeeded(removalProgram) + QStringLiteral(" -n \"") +
                   LongPathOf(removalLog) + QLatin1Char('"');
    if (code != 0)
        line += QStringLiteral(" -e ") + QString::number(code) + QStringLiteral(" -f");
    return line;
}

void FinishSetup(forms::Form* frm, int& code) {
    const int yesNo = vb::vbYesNo | vb::vbQuestion | vb::vbDefaultButton2;
    if (code == ExitCancel && ShowWarningMessage(LoadResText(411), yesNo, SetupTitle) == vb::vbNo)
        return;
    if (code == ExitAbort && ShowWarningMessage(LoadResText(414) + TwoLineFeeds + LoadResText(415) +
                                                    TwoLineFeeds + LoadResText(416),
                                                yesNo, SetupTitle) == vb::vbNo)
        return;
    // Every step below is tried whatever the one before it did.
    const auto guarded = [](const std::function<void()>& step) {
        try {
            step();
        } catch (const vb::RuntimeError&) {
        }
    };
    guarded([] {
        while (LogActionOpen())
            LogAbort();
    });
    guarded([] { DeletePendingFile(); });
    guarded([] {
        if (JoinFileNumber > 0)
            CloseJoinFile(true);
    });
    guarded([&] {
        if (frm && windows().unload)
            windows().unload(frm);
    });
    const QStringList app{QStringLiteral("|1"), AppName};
    guarded([&] {
        if (code == ExitFailure) {
            ShowSetupMessage(LoadResText(418, app), vb::vbCritical | vb::vbOKOnly, SetupTitle);
        } else if (code == ExitSuccess) {
            SetScreenMousePointer(0);
            if (windows().showBye)
                windows().showBye();
        } else {
            ShowWarningMessage(LoadResText(412, app) + TwoLineFeeds + LoadResText(413, app),
                               vb::vbCritical | vb::vbOKOnly, SetupTitle);
        }
    });
    guarded([] { LogDisable(); });
    if (code != ExitSuccess && !RemovalProgram.isEmpty()) {
        guarded([] {
            PlainMessageBox(LoadResText(2014), vb::vbInformation | vb::vbOKOnly, SetupTitle);
        });
        vb::clearPendingError();
        const int value = RemovalExitValue(code);
        QString error;
        try {
            // The command line as the removal program gets it, each part one argument.
            RemovalCommandLine(RemovalProgram, RemovalLog, value);
            if (!startProgram(RemovalProgram,
                              {QStringLiteral("-n"), LongPathOf(RemovalLog), QStringLiteral("-e"),
                               QString::number(value), QStringLiteral("-f")}))
                error = vb::errorDescription(vb::errFileNotFound);
        } catch (const vb::RuntimeError& e) {
            error = e.description();
        }
        if (error.isEmpty())
            guarded([] { TakeBackShortcutEntries(); });
        else
            guarded([&] {
                ShowSetupMessage(error + TwoLineFeeds + LoadResText(2013),
                                 vb::vbExclamation | vb::vbOKOnly, SetupTitle);
            });
    }
    if (windows().unloadBackdrop)
        guarded(windows().unloadBackdrop);
    vb::End(code);
}

} // namespace kvsetup
