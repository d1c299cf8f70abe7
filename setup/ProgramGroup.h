#pragma once
// The program group and its icons: with the new shell a Start Menu folder with shortcuts,
// otherwise a Program Manager group with items; and the App Paths entry of the application.
#include <QString>

namespace forms {
class Form;
}

namespace kvsetup {

// HKLM ...\App Paths\<exe>: the program's full path and, when given, its Path value. Nothing
// without the new shell.
void WriteAppPathEntry(const QString& exe, const QString& dir, const QString& pathValue);

void MakeProgramGroup(forms::Form* form, const QString& name, const QString& groupFile);
void MakeProgramIcon(forms::Form* form, const QString& program, const QString& arguments,
                     const QString& caption, bool log = true);
// Retry/Cancel until the folder exists; Cancel ends the setup (code 3).
void MakeShellFolder(QString name, bool log = true);
// Abort/Retry/Ignore until the shortcut exists in CurrentGroupName; the caption is logged as
// it is made, with apostrophes for double quotes.
void MakeShellLink(const QString& program, const QString& arguments, QString caption,
                   bool log = true);
void AddProgmanGroup(forms::Form* form, const QString& name, const QString& groupFile,
                     bool log = true);
void AddProgmanItem(forms::Form* form, const QString& commandLine, const QString& caption,
                    bool log = true);
// The conversation with Program Manager (mode 1 item, 2 group). This machine has no Program
// Manager, so the conversation fails: nothing is made and the logged action is aborted.
void ProgmanDde(forms::Form* form, const QString& group, const QString& commandOrFile,
                const QString& caption, int mode, bool log);
void ActivateProgman();
// After a failure, as the removal program is started with the log: the desktop's menu entries
// of the shortcuts this run made and logged are taken back.
void TakeBackShortcutEntries();
void QuotesToApostrophes(QString& text);

} // namespace kvsetup
