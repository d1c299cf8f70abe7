/*
 * Looks up the setup's texts by number, shows message boxes and keeps the mouse pointer. The
 * string table is read from an embedded resource at the first lookup and then kept.
 * ShowSetupMessage shows its box through PlainMessageBox and logs the text with the answer
 * afterwards. The current pointer and the busy count are shared by all callers: SetBusyPointer
 * turns the count into a pointer, and SetScreenMousePointer is where the Qt cursor changes.
 */
#include "setup/SetupMessages.h"

#include "platform/forms/MsgBox.h"
#include "platform/runtime/RuntimeError.h"
#include "setup/InstallLog.h"
#include "setup/SetupGlobals.h"

#include <QCursor>
#include <QFile>
#include <QGuiApplication>
#include <QHash>

// Q_INIT_RESOURCE must not be used inside a namespace, so this function stands outside kvsetup.
static void initSetupStrings() {
    Q_INIT_RESOURCE(setupstrings);
}

namespace kvsetup {

namespace {

// "<id> "<text>"" lines; the text runs from the first to the last double quote of its line.
QHash<int, QString> readTable() {
    initSetupStrings();
    QHash<int, QString> table;
    QFile file(QStringLiteral(":/setup/KVSetup.str"));
    // An unopened resource leaves the table empty, and each LoadResText then raises error 326.
    if (!file.open(QIODevice::ReadOnly))
        return table;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        const qsizetype open = line.indexOf(QLatin1Char('"'));
        const qsizetype close = line.lastIndexOf(QLatin1Char('"'));
        // Skips comments, lines with no id before the quote and lines with a single quote. An
        // empty text between two quotes is kept.
        if (line.startsWith(QLatin1Char('#')) || open < 1 || close <= open)
            continue;
        bool ok = false;
        const int id = line.left(open).trimmed().toInt(&ok);
        // When an id occurs twice, the later line replaces the earlier one.
        if (ok)
            table.insert(id, line.mid(open + 1, close - open - 1));
    }
    return table;
}

const QHash<int, QString>& table() {
    static const QHash<int, QString> strings = readTable();
    return strings;
}

int g_screenPointer = 0;
int g_busyLevels = 0;

} // namespace

QString LoadResText(int id, const QStringList& pairs) {
    const auto it = table().find(id);
    if (it == table().end())
        throw vb::RuntimeError(errResourceNotFound,
                               QStringLiteral("Resource with identifier '%1' not found").arg(id));
    QString text = *it;
    // Pairs are applied one after another, so a later placeholder is also replaced inside a value
    // inserted earlier. A last placeholder without a value is ignored.
    for (qsizetype i = 0; i + 1 < pairs.size(); i += 2) {
        const QString& placeholder = pairs.at(i);
        const QString& value = pairs.at(i + 1);
        // An empty placeholder would be found at every position and the loop below would never
        // end.
        if (placeholder.isEmpty())
            continue;
        qsizetype from = 0;
        qsizetype p;
        while ((p = text.indexOf(placeholder, from, Qt::CaseInsensitive)) >= 0) {
            text.replace(p, placeholder.size(), value);
            from = p + value.size();
        }
    }
    return text;
}

int ShowSetupMessage(const QString& text, int flags, const QString& title,
                     std::optional<int> logKind) {
    const int answer = PlainMessageBox(text, flags, title);
    int nameId = 2107;
    // Answers 1 to 7 map to the strings 2100 to 2106, so No (7) gives 2106; any other answer is
    // named by 2107.
    if (answer >= vb::vbOK && answer <= vb::vbNo)
        nameId = 2100 + answer - 1;
    const QString logText = text + LineFeed + QLatin1Char('(') +
                            LoadResText(2012, {QStringLiteral("|1"), LoadResText(nameId)}) +
                            QLatin1Char(')');
    if (logKind.value_or(LogKindError) == LogKindWarning)
        LogWarningText(logText);
    else
        LogErrorText(logText);
    return answer;
}

int ShowWarningMessage(const QString& text, int flags, const QString& title) {
    return ShowSetupMessage(text, flags, title, LogKindWarning);
}

int PlainMessageBox(const QString& prompt, int flags, const QString& title) {
    // Works on the pointer directly and not through SetBusyPointer, so the busy levels held by
    // running steps outlast the box.
    const int saved = ScreenMousePointer();
    SetScreenMousePointer(0);
    const int answer = vb::MsgBox(prompt, flags, title);
    SetScreenMousePointer(saved);
    return answer;
}

int ScreenMousePointer() {
    return g_screenPointer;
}

void SetScreenMousePointer(int pointer) {
    if (pointer == g_screenPointer)
        return;
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        // Qt stacks override cursors. Taking the old one off before setting the next keeps at most
        // one from here on the stack, so a single restore brings the default back.
        if (g_screenPointer != 0)
            QGuiApplication::restoreOverrideCursor();
        if (pointer == 11)
            QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
        else if (pointer != 0)
            QGuiApplication::setOverrideCursor(QCursor(Qt::ArrowCursor));
    }
    g_screenPointer = pointer;
}

void SetBusyPointer(int pointer) {
    if (pointer != 11 && pointer != 0) {
        SetScreenMousePointer(pointer);
        return;
    }
    if (pointer == 11)
        ++g_busyLevels;
    else if (g_busyLevels > 0)
        --g_busyLevels;
    // For the calls 11, 11, 0, 0 the count runs 1, 2, 1, 0, and the hourglass goes only with the
    // last.
    SetScreenMousePointer(g_busyLevels > 0 ? 11 : 0);
}

int BusyLevels() {
    return g_busyLevels;
}

} // namespace kvsetup
