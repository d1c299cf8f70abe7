#pragma once
// The setup program's string table, its message boxes (each logged with the answer given)
// and the busy pointer that nested steps share.
#include <optional>
#include <QString>
#include <QStringList>

namespace kvsetup {

// The run-time error number of a string the table does not hold.
inline constexpr int errResourceNotFound = 326;

// String id of the table with replacements: `pairs` holds a placeholder, then its value, and
// so on. Each occurrence of a placeholder (found without regard to case) is replaced once and
// the search goes on after the inserted value, so a value that holds its own placeholder is
// inserted as it stands. A missing id raises RuntimeError 326.
QString LoadResText(int id, const QStringList& pairs = {});

// Message kinds of the log entry written for a box.
inline constexpr int LogKindError = 1;
inline constexpr int LogKindWarning = 2;

// Shows the box and returns the button pressed (1 OK ... 7 No); then writes the text and
// "(User Responded with '<answer>')" to the install log as an error (kind 1, and any kind
// other than 2, and when left out) or a warning (kind 2).
int ShowSetupMessage(const QString& text, int flags, const QString& title,
                     std::optional<int> logKind = std::nullopt);
int ShowWarningMessage(const QString& text, int flags, const QString& title);
// The box alone, with the default mouse pointer while it is shown; nothing is logged.
int PlainMessageBox(const QString& prompt, int flags, const QString& title);

// The screen's mouse pointer (0 default, 11 hourglass, other values as the forms know them).
int ScreenMousePointer();
void SetScreenMousePointer(int pointer);

// 11: one more busy level; 0: one busy level less (never below 0); after either the pointer
// is the hourglass while any level is held, else the default. Any other value sets the
// pointer directly and leaves the levels alone.
void SetBusyPointer(int pointer);
int BusyLevels();

} // namespace kvsetup
