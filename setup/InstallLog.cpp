/*
 * Passes log calls on to the toolkit while logging is on and hands each result to OnLogFailure,
 * where 0 means success. LogEnable has to succeed first; until then the other wrappers do nothing.
 * An action is opened with LogNewAction and closed with LogCommit or LogAbort, and notes can be
 * added in between. The state shared by all this is g_enabled and LogFailureActive.
 */
#include "setup/InstallLog.h"

#include "platform/forms/MsgBox.h"
#include "platform/setupkit/SetupKit.h"
#include "setup/SetupGlobals.h"
#include "setup/SetupMessages.h"

namespace kvsetup {

namespace {
bool g_enabled = false;

void check(long result, int kind) {
    OnLogFailure(result, kind);
}
} // namespace

QString ActionData(const QString& name) {
    return QLatin1Char('"') + name + QLatin1Char('"');
}

QString ActionData(const QString& first, const QString& second) {
    return ActionData(first) + QStringLiteral(", ") + ActionData(second);
}

bool LoggingEnabled() {
    return g_enabled;
}

void LogEnable(const QString& logPath) {
    const long rc = kvstkit::EnableLogging(logPath);
    // Set before the result is checked, so that log calls made while a failure is reported already
    // see logging as off.
    g_enabled = rc == 0;
    check(rc, LogFailFatal);
}

void LogDisable() {
    if (!g_enabled)
        return;
    // Cleared before the toolkit is called: if switching off fails, the report of it cannot write
    // to the log any more.
    g_enabled = false;
    check(kvstkit::DisableLogging(), LogFailFatal);
}

void LogNewAction(const QString& key, const QString& data) {
    if (g_enabled)
        check(kvstkit::NewAction(key, data), LogFailFatal);
}

void LogCommit() {
    if (g_enabled)
        check(kvstkit::CommitAction(), LogFailFatal);
}

void LogAbort() {
    if (g_enabled)
        check(kvstkit::AbortAction(), LogFailFatal);
}

void LogActionNote(const QString& text) {
    if (g_enabled)
        check(kvstkit::AddActionNote(text), LogFailNote);
}

void LogNoteText(const QString& text) {
    if (g_enabled)
        check(kvstkit::LogNote(text), LogFailNote);
}

void LogErrorText(const QString& text) {
    if (g_enabled)
        check(kvstkit::LogError(LoadResText(2002), LoadResText(2004), text), LogFailFatal);
}

void LogWarningText(const QString& text) {
    if (g_enabled)
        check(kvstkit::LogWarning(LoadResText(2003), LoadResText(2004), text), LogFailFatal);
}

bool LogActionOpen() {
    return g_enabled && kvstkit::fWithinAction() != 0;
}

void OnLogFailure(long result, int kind) {
    if (result == 0)
        return;
    // The flag is still set when EndSetup, called further down, leads to another failing log call.
    // That second failure ends up here instead of starting the same report again.
    if (LogFailureActive) {
        // A log call failed while a failure was being reported: logging is given up for good,
        // so nothing that follows can fail the same way again.
        if (g_enabled) {
            g_enabled = false;
            kvstkit::DisableLogging();
        }
        PlainMessageBox(LoadResText(507), vb::vbExclamation | vb::vbOKOnly, SetupTitle);
        int code = ExitFailure;
        EndSetup(nullptr, code);
        return;
    }
    LogFailureActive = true;
    const QString text = LoadResText(507);
    bool giveUp = true;
    // Only a note offers Cancel. OK passes the failure over and logging stays on, while other
    // kinds give up whatever the user presses.
    if (kind == LogFailNote)
        giveUp = PlainMessageBox(text, vb::vbOKCancel | vb::vbExclamation, SetupTitle) != vb::vbOK;
    else
        PlainMessageBox(text, vb::vbOKOnly | vb::vbExclamation, SetupTitle);
    if (giveUp) {
        int code = ExitAbort;
        EndSetup(nullptr, code);
    }
    LogFailureActive = false;
}

} // namespace kvsetup
