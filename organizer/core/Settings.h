#pragma once
// The organizer's settings in the registry: the program key with its values, the four
// settings records with their loaders and savers, the remembered window positions and the
// record-removal lock. Every value is a REG_SZ text; a missing value reads as empty text
// (a number as 0) and empty text is stored as one blank. What the windows share while the
// program runs (StartPage, CurrentSession, ...) is in WindowState.h.
#include "platform/registry/Registry.h"

#include <cstdint>
#include <QString>

namespace forms {
class Form;
}

namespace kv {

// HKEY_CURRENT_USER key of the organizer; the reminder reads and writes it too.
inline const QString ProgramKey = QStringLiteral("Software\\Ortolan\\Kestrova");
// HKEY_LOCAL_MACHINE key whose value "KVReminder" starts the reminder at log-on.
inline const QString RunKey = QStringLiteral("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run");

using Byte = std::uint8_t;

struct ProgramSettingsRecord {
    QString Version; // the program's own version, never stored
    QString DataSource;
    Byte Flags = 0;     // written back unchanged
    QString MainTitle;  // never stored: built at start-up and by the session dialogs
    QString ShortTitle; // the main window's caption while minimised; never stored
    Byte BackupOnExit = 0;
    Byte AutoRemind = 0;
    Byte DisableDelete = 0;
    QString Fix;
    Byte RunKVR = 0;
    Byte Bell = 0;
    Byte Check = 0;
    QString LastBackup;
    QString Editor;
    QString Browser;
    QString Mail;
    QString AddrBook;
    Byte Toolbar = 0;
    Byte ShowTips = 0;
    Byte StripOnly = 0;
};

struct UserDataRecord {
    QString First;
    QString Last;
    QString MI; // exactly 1 character
    QString Degree;
    QString Major;
    float UndGPA = 0;
};

struct SchoolDataRecord {
    QString Name;
    QString Street;
    QString City;
    QString State; // exactly 2 characters
    QString Zip;   // exactly 5 characters
    Byte R_Major = 0;
    Byte R_Core = 0;
    Byte R_Free = 0;
};

struct SemesterDatesRecord {
    QString b0;           // Fall begin, "mm/dd/yy"
    QString e0;           // Fall end
    QString b2;           // Spring begin
    QString e2;           // Spring end
    QString CurSession;   // season first ("Fall 1996"); "" = no session in progress
    QString SessionEnd;   // derived from CurSession, never stored
    QString SessionBegin; // derived from CurSession, never stored
};

extern ProgramSettingsRecord ProgramSettings;
extern UserDataRecord UserData;
extern SchoolDataRecord SchoolData;
extern SemesterDatesRecord SemesterDates;

// The value under HKEY_CURRENT_USER, trimmed of blanks; "" when the value is missing or not
// a text. A key that does not exist is created (empty). Reports nothing.
QString RegReadString(const QString& keyPath, const QString& valueName);
// Writes a REG_SZ value (empty text as one blank), creating the key when needed. A failed
// write shows "Registry could not be accessed." and the caller goes on.
void RegWriteString(win::HKEY root, const QString& keyPath, const QString& valueName,
                    const QString& text);
// Values under the program key: a sub key equal to ProgramKey is the key itself, any other
// ("\Windows\Main") is appended to it. The writer turns the caller's empty text into a blank.
QString ReadProgramSetting(const QString& subKey, const QString& valueName);
void WriteProgramSetting(const QString& subKey, const QString& valueName, QString& text);

// The records that one user action saves reach the hives together. While one lives, the
// savers queue their values; when the outermost one ends, each hive is replaced once with
// all of them, failures are reported, and the records saved are reloaded. A kill then
// leaves the settings as they were before the action or as it saved them, never half.
class SettingsBatch {
public:
    SettingsBatch();
    ~SettingsBatch();
    SettingsBatch(const SettingsBatch&) = delete;
    SettingsBatch& operator=(const SettingsBatch&) = delete;
};

ProgramSettingsRecord LoadProgramSettings(); // keeps the global record's two titles
void SaveProgramSettings(); // writes every field from memory, then the log-on Run value
UserDataRecord LoadUserData();
void SaveUserData(); // writes, then reloads the global record
SchoolDataRecord LoadSchoolData();
void SaveSchoolData(); // writes, then reloads the global record
SemesterDatesRecord LoadSemesterDates();
void SaveSemesterDates(); // writes, then reloads the global record

// Left and top in twips under "\Windows\<name>", the name being "Main" for the main window
// and the caption for any other; kept on the screen, centred when nothing is stored.
void SaveFormPosition(const forms::Form& window);
void RestoreFormPosition(forms::Form& window);

bool IsRemovalDisabled();

} // namespace kv
