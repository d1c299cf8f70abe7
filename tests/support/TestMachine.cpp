/*
 * Moves a test's world into one temporary folder: the machine root, the program folder and the XDG
 * folders all become paths below it. Hooks for boxes, program ends, file dialogs and opened
 * documents write into the object's public members, where a test queues its answers beforehand and
 * reads the records afterwards. These hooks hold a pointer to the object, so the destructor
 * replaces them with empty ones before the members go.
 */
#include "tests/support/TestMachine.h"

#include "platform/forms/CommonDialog.h"
#include "platform/machine/Machine.h"
#include "platform/runtime/RuntimeError.h"
#include "platform/shell/ShellOpen.h"

#include <cstdlib>
#include <QDir>
#include <QFile>

namespace kvtest {

TestMachine::TestMachine() {
    const QString r = m_dir.path();
    win::machine::setRoot(r);
    QDir().mkpath(programFolderLinux());
    win::machine::setProgramFolder(programFolderLinux());
    QDir().mkpath(r + QStringLiteral("/config"));
    qputenv("XDG_CONFIG_HOME", (r + QStringLiteral("/config")).toUtf8());
    // The desktop's menu entries and icons the machine's shortcuts make stay with it too.
    QDir().mkpath(r + QStringLiteral("/data"));
    qputenv("XDG_DATA_HOME", (r + QStringLiteral("/data")).toUtf8());
    // The machine's runtime files (its processes' window lists) go with it.
    const QString run = r + QStringLiteral("/run");
    QDir().mkpath(run);
    // The XDG rules want the runtime folder open to its owner alone, mode 0700.
    QFile::setPermissions(run,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", run.toUtf8());
    vb::clearPendingError();
    vb::setMsgBoxResponder([this](const vb::MsgBoxCall& call) {
        boxes.push_back(call);
        if (!answers.empty()) {
            const int a = answers.front();
            answers.pop_front();
            return a;
        }
        // The low three bits name the set of buttons; icon and default-button flags lie above
        // them. In Visual Basic's values vbYesNo + vbQuestion is 4 + 32 = 36, and 36 & 7 is 4
        // again.
        switch (call.buttons & 7) {
        case vb::vbAbortRetryIgnore:
            return vb::vbAbort;
        case vb::vbYesNoCancel:
        case vb::vbYesNo:
            return vb::vbYes;
        case vb::vbRetryCancel:
            return vb::vbRetry;
        default:
            return vb::vbOK;
        }
    });
    vb::setEndHook([this] { ++ends; });
    forms::setFileDialogResponder([this](const forms::FileDialogCall& call) {
        dialogs.push_back(call.dialogTitle + QLatin1Char('|') + call.filter);
        return chosenFile;
    });
    win::setDocumentOpener([this](const QUrl& url) {
        opened.push_back(url);
        return true;
    });
}

TestMachine::~TestMachine() {
    vb::setMsgBoxResponder({});
    vb::setEndHook({});
    // Cleared here too because setNow may have frozen the clock during the test.
    vb::setClock({});
    forms::setFileDialogResponder({});
    win::setDocumentOpener({});
    win::machine::setProgramFolder(QString());
    win::machine::setRoot(QString());
}

QStringList TestMachine::prompts() const {
    QStringList list;
    for (const vb::MsgBoxCall& box : boxes)
        list << box.prompt;
    return list;
}

void TestMachine::setNow(const QDateTime& now) {
    // The moment is captured by value, so the clock stands still there until the next call.
    vb::setClock([now] { return now; });
}

QString TestMachine::root() const {
    return m_dir.path();
}

QString TestMachine::programFolderLinux() const {
    return m_dir.path() + QStringLiteral("/drive_c/Program Files/Kestrova");
}

QString TestMachine::programFolder() const {
    return QStringLiteral("C:\\Program Files\\Kestrova");
}

void TestMachine::installShippedFile(const QString& name) {
    const QString from = QStringLiteral(KV_BIN_DIR "/") + name;
    const QString to = programFolderLinux() + QLatin1Char('/') + name;
    // QFile::copy refuses to overwrite, so a copy installed earlier has to go first.
    QFile::remove(to);
    if (!QFile::copy(from, to))
        ADD_FAILURE() << "cannot install shipped file " << from.toStdString();
    // The copy takes over the source's permissions; a read-only source would otherwise leave a
    // file the programs cannot write.
    QFile::setPermissions(to, QFile::permissions(to) | QFileDevice::WriteOwner);
}

void TestMachine::installShippedFiles() {
    for (const char* name : {"qdb.dbf", "kvab.dbf", "qrm.dat"})
        installShippedFile(QString::fromLatin1(name));
    // The organizer only checks that the reminder is there.
    QFile reminder(programFolderLinux() + QStringLiteral("/KVRemind"));
    if (reminder.open(QIODevice::WriteOnly))
        reminder.write("#!/bin/sh\n");
    reminder.setPermissions(reminder.permissions() | QFileDevice::ExeOwner);
}

} // namespace kvtest
