/*
 * Maps run-time error numbers to their wording, throws them, and keeps the process-wide pending
 * error, end hook and clock. Each of the three lives in a function-local static, so it is built on
 * first use, whoever asks first. Throwing does not touch the pending error: a handler records the
 * caught exception with setPendingError.
 */
#include "platform/runtime/RuntimeError.h"

#include <QCoreApplication>
#include <cstdlib>

namespace vb {

RuntimeError::RuntimeError(int number, const QString& description)
    : std::runtime_error(description.toStdString()), m_number(number),
      m_description(description) {}

QString errorDescription(int number) {
    switch (number) {
    case 5: return QStringLiteral("Invalid procedure call or argument");
    case 6: return QStringLiteral("Overflow");
    case 9: return QStringLiteral("Subscript out of range");
    case 13: return QStringLiteral("Type mismatch");
    case 53: return QStringLiteral("File not found");
    case 55: return QStringLiteral("File already open");
    case 58: return QStringLiteral("File already exists");
    case 61: return QStringLiteral("Disk full");
    case 68: return QStringLiteral("Device unavailable");
    case 70: return QStringLiteral("Permission denied");
    case 75: return QStringLiteral("Path/File access error");
    case 76: return QStringLiteral("Path not found");
    case 91: return QStringLiteral("Object variable or With block variable not set");
    case 94: return QStringLiteral("Invalid use of Null");
    default: return QStringLiteral("Application-defined or object-defined error");
    }
}

void raise(int number) { throw RuntimeError(number, errorDescription(number)); }

PendingError& Err() {
    static PendingError err;
    return err;
}

void setPendingError(const RuntimeError& e) {
    Err().Number = e.number();
    Err().Description = e.description();
}

void clearPendingError() { Err() = PendingError{}; }

namespace {
EndHook& endHook() {
    static EndHook hook;
    return hook;
}
std::function<QDateTime()>& clock() {
    static std::function<QDateTime()> c;
    return c;
}
} // namespace

void End(int exitStatus) {
    // With a hook set, End comes back to its caller, and the hook is not told the exit status. The
    // test matters because calling an empty std::function throws.
    if (endHook()) {
        endHook()();
        return;
    }
    // std::exit runs static destructors but does not unwind the stack, so the callers' local
    // objects are not destroyed.
    std::exit(exitStatus);
}

void setEndHook(EndHook hook) { endHook() = std::move(hook); }

QDateTime Now() { return clock() ? clock()() : QDateTime::currentDateTime(); }
// Goes through Now, so a replaced clock moves the date too.
QDate Date() { return Now().date(); }
void setClock(std::function<QDateTime()> c) { clock() = std::move(c); }

} // namespace vb
