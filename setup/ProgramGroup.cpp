#include "setup/ProgramGroup.h"

#include "common/SharedHelpers.h"
#include "platform/forms/MsgBox.h"
#include "platform/runtime/RuntimeError.h"
#include "platform/setupkit/SetupKit.h"
#include "platform/setupkit/StartMenuMirror.h"
#include "setup/InstallLog.h"
#include "setup/SetupGlobals.h"
#include "setup/SetupMessages.h"
#include "setup/SetupPaths.h"
#include "setup/SetupRegistry.h"

#include <utility>
#include <vector>

namespace kvsetup {

namespace {
// No Program Manager answers on this machine: every conversation fails.
bool progmanConversation(const QString& /*command*/) {
    return false;
}

// The shortcuts this run made and logged: after a failure the removal program takes them
// back from the log, and their menu entries, which it knows nothing of, go with them.
std::vector<std::pair<QString, QString>> loggedShortcuts;
} // namespace

void TakeBackShortcutEntries() {
    for (const auto& [folder, caption] : loggedShortcuts)
        win::startmenu::removeEntry(folder, caption);
    loggedShortcuts.clear();
}

void QuotesToApostrophes(QString& text) {
    // ActionData puts names between double quotes, so one inside a name would end it too early: My
    // "Tools" becomes My 'Tools'.
    text.replace(QLatin1Char('"'), QLatin1Char('\''));
}

// For KV.EXE in C:\KV the key is App Paths\KV.EXE and its unnamed value C:\KV\KV.EXE. The Path
// value is written only when pathValue is not empty. Without the new shell nothing is written.
void WriteAppPathEntry(const QString& exe, const QString& dirIn, const QString& pathValue) {
    if (!UsesNewShell())
        return;
    QString dir = dirIn;
    common::AddBackslash(dir);
    win::HKEY key = 0;
    bool ok = CreateKey(win::HKEY_LOCAL_MACHINE, WinCurrentVersionPath(),
                        QStringLiteral("App Paths\\") + exe, key);
    if (ok) {
        ok = SetTextValue(key, QString(), dir + exe);
        if (!pathValue.isEmpty())
            ok = SetTextValue(key, QStringLiteral("Path"), pathValue) && ok;
        if (ok) {
            CloseKey(key);
            return;
        }
    }
    ShowSetupMessage(LoadResText(462), vb::vbExclamation | vb::vbOKOnly, SetupTitle);
}

void MakeProgramGroup(forms::Form* form, const QString& name, const QString& groupFile) {
    if (UsesNewShell())
        MakeShellFolder(name);
    else
        AddProgmanGroup(form, name, groupFile);
}

void MakeProgramIcon(forms::Form* form, const QString& program, const QString& arguments,
                     const QString& caption, bool log) {
    if (UsesNewShell()) {
        MakeShellLink(program, arguments, caption, log);
        return;
    }
    // The long name is the fallback: if no short one can be had, the item is made with the name as
    // given.
    QString shortProgram = program;
    try {
        shortProgram = ShortPathOf(program);
    } catch (const vb::RuntimeError&) {
    }
    AddProgmanItem(form, shortProgram + QLatin1Char(' ') + arguments, caption, log);
}

void MakeShellFolder(QString name, bool log) {
    QuotesToApostrophes(name);
    // Set even when the name is empty: shortcuts made afterwards then get an empty group name, and
    // no folder is made or logged.
    CurrentGroupName = name;
    if (name.isEmpty())
        return;
    if (log)
        LogNewAction(QStringLiteral("ShellFolder"), ActionData(name));
    // There is no Ignore here, as the shortcuts need the folder: the user retries until it is
    // there or cancels the setup.
    while (kvstkit::fCreateShellFolder(name) == 0) {
        if (ShowSetupMessage(LoadResText(465, {QStringLiteral("|1"), name}),
                             vb::vbRetryCancel | vb::vbExclamation, SetupTitle) == vb::vbCancel) {
            int code = ExitCancel;
            EndSetup(nullptr, code);
        }
    }
    if (log)
        LogCommit();
}

void MakeShellLink(const QString& program, const QString& arguments, QString caption, bool log) {
    // Logged under the name the shortcut is made with.
    QuotesToApostrophes(caption);
    if (log)
        LogNewAction(QStringLiteral("ShellLink"), ActionData(CurrentGroupName, caption));
    while (kvstkit::fCreateShellLink(CurrentGroupName, caption, program, arguments) == 0) {
        const int answer = ShowSetupMessage(LoadResText(466, {QStringLiteral("|1"), caption}),
                                            vb::vbAbortRetryIgnore | vb::vbExclamation, SetupTitle);
        if (answer == vb::vbAbort) {
            int code = ExitAbort;
            EndSetup(nullptr, code);
        } else if (answer == vb::vbIgnore) {
            if (log)
                LogAbort();
            return;
        }
    }
    if (log) {
        LogCommit();
        loggedShortcuts.emplace_back(CurrentGroupName, caption);
    }
}

void AddProgmanGroup(forms::Form* form, const QString& name, const QString& groupFile, bool log) {
    // Kept for AddProgmanItem, which puts its items into this group.
    CurrentGroupName = name;
    ProgmanDde(form, name, groupFile, QString(), 2, log);
}

void AddProgmanItem(forms::Form* form, const QString& commandLine, const QString& caption,
                    bool log) {
    ProgmanDde(form, CurrentGroupName, commandLine, caption, 1, log);
}

// Mode 1 adds an item to the group, any other mode makes the group. The action is opened before
// the conversation and closed after it by its outcome.
void ProgmanDde(forms::Form* /*form*/, const QString& group, const QString& commandOrFile,
                const QString& caption, int mode, bool log) {
    SetBusyPointer(11);
    bool ok = false;
    if (mode == 1) {
        if (log)
            LogNewAction(QStringLiteral("ProgManItem"), ActionData(group, caption));
        // The answer is ignored, since there may be no older item to replace; only AddItem decides
        // the outcome.
        progmanConversation(QStringLiteral("[ReplaceItem(") + caption + QStringLiteral(")]"));
        ok = progmanConversation(QStringLiteral("[AddItem(") + commandOrFile + QLatin1Char(',') +
                                 caption + QStringLiteral(",,,)]"));
    } else {
        if (log)
            LogNewAction(QStringLiteral("ProgManGroup"), ActionData(group));
        // The group is shown only if it could be created, and both steps have to succeed.
        ok = progmanConversation(QStringLiteral("[CreateGroup(") + group + QStringLiteral(")]")) &&
             progmanConversation(QStringLiteral("[ShowGroup(") + group + QStringLiteral(", 1)]"));
    }
    SetBusyPointer(0);
    // A conversation that failed made nothing, so the removal must not take anything away.
    if (log) {
        if (ok)
            LogCommit();
        else
            LogAbort();
    }
    vb::clearPendingError();
}

void ActivateProgman() {
    // No Program Manager window exists on this machine; there is nothing to bring forward.
    vb::clearPendingError();
}

} // namespace kvsetup
