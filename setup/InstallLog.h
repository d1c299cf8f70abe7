#pragma once
// The setup program's layer over the toolkit's install log: one wrapper per log call, and
// OnLogFailure, the one place where a failed log call is reported and ends the setup.
// Before logging is enabled, and after it was given up, every call succeeds and does nothing.
#include <QString>

namespace kvsetup {

// An action's data: each name between double quotes, two of them separated by a comma and a
// blank ("C:\KV", or "HKEY_LOCAL_MACHINE\SOFTWARE", "Kestrova").
QString ActionData(const QString& name);
QString ActionData(const QString& first, const QString& second);

// True while OnLogFailure is handling a failure.
inline bool LogFailureActive = false;

void LogEnable(const QString& logPath);
void LogDisable();
void LogNewAction(const QString& key, const QString& data);
void LogCommit();
void LogAbort();
void LogActionNote(const QString& text); // a failure may be passed over with OK
void LogNoteText(const QString& text);   // likewise
void LogErrorText(const QString& text);
void LogWarningText(const QString& text);
bool LogActionOpen();
bool LoggingEnabled();

// Kind 1: a note, whose failure the user may pass over; kind 2: every other call.
inline constexpr int LogFailNote = 1;
inline constexpr int LogFailFatal = 2;
void OnLogFailure(long result, int kind);

} // namespace kvsetup
