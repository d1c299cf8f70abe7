#pragma once
// The programs' run-time errors: a number and a description, as the error branches of
// the windows expect them, plus the pending error that "the most recent run-time error"
// reads, the end-at-once switch and the clock seam.
#include <QDateTime>
#include <QString>
#include <functional>
#include <stdexcept>

namespace vb {

class RuntimeError : public std::runtime_error {
public:
    RuntimeError(int number, const QString& description);
    int number() const { return m_number; }
    const QString& description() const { return m_description; }

private:
    int m_number;
    QString m_description;
};

// Common run-time error numbers of the programs' language.
enum ErrorNumber : int {
    errInvalidProcedureCall = 5,
    errOverflow = 6,
    errSubscriptOutOfRange = 9,
    errTypeMismatch = 13,
    errFileNotFound = 53,
    errFileAlreadyOpen = 55,
    errFileExists = 58,
    errDiskFull = 61,
    errDeviceUnavailable = 68,
    errPermissionDenied = 70,
    errPathFileAccess = 75,
    errPathNotFound = 76,
    errObjectNotSet = 91,
    errInvalidUseOfNull = 94,
};

// Description of a numbered error as the language words it ("File not found").
QString errorDescription(int number);
// Throws RuntimeError(number, errorDescription(number)).
[[noreturn]] void raise(int number);

// The most recent run-time error: what an error branch records and ShowMessage reads.
struct PendingError {
    int Number = 0;
    QString Description;
};
PendingError& Err();
void setPendingError(const RuntimeError& e);
void clearPendingError();

// "End the program at once": no further handlers run. Production exits the process;
// tests install a hook that records the end, and every caller returns right after End().
// The exit status is the program's word to whoever started it (the setup's exit codes).
void End(int exitStatus = 0);
using EndHook = std::function<void()>;
void setEndHook(EndHook hook); // empty hook restores the default (exit the process)

// The date and time the programs see as "now"; tests move it.
QDateTime Now();
QDate Date();
void setClock(std::function<QDateTime()> clock); // empty restores the system clock

} // namespace vb
