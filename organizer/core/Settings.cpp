#include "organizer/core/Settings.h"

#include "common/DateText.h"
#include "common/SharedHelpers.h"
#include "organizer/core/InputHelpers.h"
#include "platform/forms/Form.h"
#include "platform/forms/MsgBox.h"
#include "platform/forms/Twips.h"
#include "platform/runtime/Val.h"

#include <algorithm>
#include <cmath>
#include <QDate>
#include <QStringList>

namespace kv {

ProgramSettingsRecord ProgramSettings;
UserDataRecord UserData;
SchoolDataRecord SchoolData;
SemesterDatesRecord SemesterDates;
std::int16_t StartPage = 0;
QString CurrentSession;
Byte OpenWorkspaceCount = 0;

namespace {

const QString AppKey = QStringLiteral("\\App");
const QString UserKey = QStringLiteral("\\User Data");
const QString SchoolKey = QStringLiteral("\\School Data");
const QString WindowsKey = QStringLiteral("\\Windows\\");

QString trimBlanks(const QString& text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin) == QLatin1Char(' '))
        ++begin;
    while (end > begin && text.at(end - 1) == QLatin1Char(' '))
        --end;
    return text.mid(begin, end - begin);
}

// Stored numbers outside a byte's range are held at its nearest end.
Byte toByte(double number) {
    return Byte(std::clamp(std::round(number), 0.0, 255.0));
}
Byte toByte(const QString& text) {
    return toByte(vb::Val(text));
}

int toWhole(const QString& text) {
    const double value = std::round(vb::Val(text));
    return int(std::clamp(value, -2147483648.0, 2147483647.0));
}

QString fixedWidth(const QString& text, int width) {
    return text.left(width).leftJustified(width);
}

// The program's own version: major.minor, with .revision when it is not 0.
QString programVersion() {
    QString version =
        QString::number(KV_VERSION_MAJOR) + QLatin1Char('.') + QString::number(KV_VERSION_MINOR);
    if (KV_VERSION_PATCH != 0)
        version += QLatin1Char('.') + QString::number(KV_VERSION_PATCH);
    return version;
}

QString keyPath(const QString& subKey) {
    return subKey == ProgramKey ? subKey : ProgramKey + subKey;
}

// A REG_SZ as the organizer stores text: empty text as one blank, with its NUL.
QByteArray storedText(const QString& text) {
    QByteArray data = (text.isEmpty() ? QStringLiteral(" ") : text).toUtf8();
    data.append('\0');
    return data;
}

void reportRegistryFailure() {
    vb::MsgBox(QStringLiteral("Registry could not be accessed."), vb::vbOKOnly | vb::vbInformation,
               QStringLiteral("Unable to register"));
}

// A settings record goes to the hive in one replace; each value that does not reach it is
// reported as RegWriteString reports it, once per value.
class RecordWriter {
public:
    void write(win::HKEY root, const QString& keyPath, const QString& valueName,
               const QString& text) {
        const QByteArray data = storedText(text);
        m_batch.setValue(root, keyPath, valueName, win::REG_SZ, data, (unsigned long)data.size());
    }
    // The savers write copies, so that a field left empty stays empty in memory and still
    // means "none" to the code that reads it (the built-in address book, for one).
    void write(const QString& subKey, const QString& valueName, const QString& text) {
        write(win::HKEY_CURRENT_USER, keyPath(subKey), valueName, text);
    }
    void write(const QString& subKey, const QString& valueName, Byte value) {
        write(subKey, valueName, QString::number(value));
    }
    void finish() {
        for (const long result : m_batch.commit()) {
            if (result != win::ERROR_SUCCESS)
                reportRegistryFailure();
        }
    }

private:
    win::RegistryBatch m_batch;
};

void write(const QString& subKey, const QString& valueName, QString text) {
    WriteProgramSetting(subKey, valueName, text);
}

QString read(const QString& subKey, const QString& valueName) {
    return ReadProgramSetting(subKey, valueName);
}

// "mm/dd/yy" one year after the given "mm/dd/yy" date; "" when the text is not such a date.
QString oneYearLater(const QString& date) {
    const QDate d = common::dateFromText(date);
    if (!d.isValid())
        return QString();
    // 29 February one year on is 1 March, as a date built from its parts rolls over.
    return common::toSlashDateText(QDate(d.year() + 1, d.month(), 1).addDays(d.day() - 1));
}

QString windowKey(const forms::Form& window) {
    const bool isMainWindow = window.Name() == QLatin1String("frmMain");
    return WindowsKey + (isMainWindow ? QStringLiteral("Main") : window.Caption());
}

// Keeps a window's frame on the screen: flush with the right and bottom edges when it
// reaches beyond them, never left of or above the screen's corner.
void clampToScreen(const forms::Form& window, int& x, int& y) {
    const qint64 screenWidth = forms::screenWidth();
    const qint64 screenHeight = forms::screenHeight();
    if (qint64(x) + window.Width() > screenWidth)
        x = int(screenWidth - window.Width());
    if (qint64(y) + window.Height() > screenHeight)
        y = int(screenHeight - window.Height());
    x = std::max(x, 0);
    y = std::max(y, 0);
}

} // namespace

QString RegReadString(const QString& keyPath, const QString& valueName) {
    win::HKEY key = 0;
    if (win::RegOpenKeyA(win::HKEY_CURRENT_USER, keyPath, &key) != win::ERROR_SUCCESS &&
        win::RegCreateKeyA(win::HKEY_CURRENT_USER, keyPath, &key) != win::ERROR_SUCCESS)
        return QString();
    QString text;
    unsigned long type = 0;
    unsigned long size = 0;
    if (win::RegQueryValueExA(key, valueName, &type, nullptr, &size) == win::ERROR_SUCCESS &&
        type == win::REG_SZ) {
        QByteArray buffer(qsizetype(size), '\0');
        if (win::RegQueryValueExA(key, valueName, &type, &buffer, &size) == win::ERROR_SUCCESS)
            text = trimBlanks(common::CutAtNul(QString::fromUtf8(buffer)));
    }
    win::RegCloseKey(key);
    return text;
}

void RegWriteString(win::HKEY root, const QString& keyPath, const QString& valueName,
                    const QString& text) {
    const QByteArray data = storedText(text);
    win::HKEY key = 0;
    bool written = false;
    if (win::RegOpenKeyA(root, keyPath, &key) == win::ERROR_SUCCESS ||
        win::RegCreateKeyA(root, keyPath, &key) == win::ERROR_SUCCESS) {
        written = win::RegSetValueExA(key, valueName, win::REG_SZ, data,
                                      (unsigned long)data.size()) == win::ERROR_SUCCESS;
        win::RegCloseKey(key);
    }
    if (!written)
        reportRegistryFailure();
}

QString ReadProgramSetting(const QString& subKey, const QString& valueName) {
    return RegReadString(keyPath(subKey), valueName);
}

void WriteProgramSetting(const QString& subKey, const QString& valueName, QString& text) {
    if (text.isEmpty())
        text = QStringLiteral(" ");
    RegWriteString(win::HKEY_CURRENT_USER, keyPath(subKey), valueName, text);
}

ProgramSettingsRecord LoadProgramSettings() {
    const win::RegistrySnapshot snapshot; // one version of the record
    ProgramSettingsRecord s;
    s.Version = programVersion();
    s.Flags = toByte(std::fabs(vb::Val(read(ProgramKey, QStringLiteral("Flags")))));
    s.DataSource = read(ProgramKey, QStringLiteral("DataSource"));
    s.Fix = read(ProgramKey, QStringLiteral("Fix"));
    s.BackupOnExit = toByte(read(ProgramKey, QStringLiteral("BackupOnExit")));
    s.DisableDelete = toByte(read(ProgramKey, QStringLiteral("DisableDelete")));
    s.RunKVR = toByte(read(ProgramKey, QStringLiteral("RunKVR")));
    s.AutoRemind = toByte(read(ProgramKey, QStringLiteral("AutoRemind")));
    s.Bell = toByte(read(ProgramKey, QStringLiteral("Bell")));
    s.Check = toByte(read(ProgramKey, QStringLiteral("Check")));
    s.LastBackup = read(ProgramKey, QStringLiteral("LastBackup"));
    s.AddrBook = read(AppKey, QStringLiteral("Addr Book"));
    s.Browser = read(AppKey, QStringLiteral("Browser"));
    s.Editor = read(AppKey, QStringLiteral("Editor"));
    s.Mail = read(AppKey, QStringLiteral("Mail"));
    s.Toolbar = toByte(read(ProgramKey, QStringLiteral("Toolbar")));
    s.ShowTips = toByte(read(ProgramKey, QStringLiteral("ShowTips")));
    s.StripOnly = toByte(read(ProgramKey, QStringLiteral("StripOnly")));
    s.MainTitle = ProgramSettings.MainTitle;
    s.ShortTitle = ProgramSettings.ShortTitle;
    return s;
}

void SaveProgramSettings() {
    const ProgramSettingsRecord& s = ProgramSettings;
    RecordWriter record;
    record.write(ProgramKey, QStringLiteral("BackupOnExit"), s.BackupOnExit);
    record.write(ProgramKey, QStringLiteral("AutoRemind"), s.AutoRemind);
    record.write(ProgramKey, QStringLiteral("DisableDelete"), s.DisableDelete);
    record.write(ProgramKey, QStringLiteral("Flags"), s.Flags);
    record.write(ProgramKey, QStringLiteral("RunKVR"), s.RunKVR);
    record.write(ProgramKey, QStringLiteral("DataSource"), s.DataSource);
    record.write(ProgramKey, QStringLiteral("Fix"), s.Fix);
    record.write(ProgramKey, QStringLiteral("Bell"), s.Bell);
    record.write(ProgramKey, QStringLiteral("Check"), s.Check);
    record.write(ProgramKey, QStringLiteral("LastBackup"), s.LastBackup);
    record.write(AppKey, QStringLiteral("Addr Book"), s.AddrBook);
    record.write(AppKey, QStringLiteral("Browser"), s.Browser);
    record.write(AppKey, QStringLiteral("Editor"), s.Editor);
    record.write(AppKey, QStringLiteral("Mail"), s.Mail);
    record.write(ProgramKey, QStringLiteral("Toolbar"), s.Toolbar);
    record.write(ProgramKey, QStringLiteral("ShowTips"), s.ShowTips);
    record.write(ProgramKey, QStringLiteral("StripOnly"), s.StripOnly);
    // The value stays in place with a blank when log-on start is off.
    record.write(win::HKEY_LOCAL_MACHINE, RunKey, QStringLiteral("KVReminder"),
                 s.RunKVR == 1 ? ProgramFolder() + QStringLiteral("KVRemind.exe") : QString());
    record.finish();
}

UserDataRecord LoadUserData() {
    const win::RegistrySnapshot snapshot; // one version of the record
    UserDataRecord u;
    u.First = read(UserKey, QStringLiteral("First"));
    u.Last = read(UserKey, QStringLiteral("Last"));
    u.MI = fixedWidth(read(UserKey, QStringLiteral("MI")), 1);
    u.Major = read(UserKey, QStringLiteral("Major"));
    u.Degree = read(UserKey, QStringLiteral("Degree"));
    u.UndGPA = float(vb::Val(read(UserKey, QStringLiteral("UndGPA"))));
    return u;
}

void SaveUserData() {
    const UserDataRecord& u = UserData;
    RecordWriter record;
    record.write(UserKey, QStringLiteral("First"), u.First);
    record.write(UserKey, QStringLiteral("Last"), u.Last);
    record.write(UserKey, QStringLiteral("MI"), fixedWidth(u.MI, 1));
    record.write(UserKey, QStringLiteral("Major"), u.Major);
    record.write(UserKey, QStringLiteral("Degree"), u.Degree);
    // A point as the decimal separator whatever the user's locale.
    record.write(UserKey, QStringLiteral("UndGPA"), QString::number(double(u.UndGPA), 'g', 7));
    record.finish();
    UserData = LoadUserData();
}

SchoolDataRecord LoadSchoolData() {
    const win::RegistrySnapshot snapshot; // one version of the record
    SchoolDataRecord s;
    s.Name = read(SchoolKey, QStringLiteral("Name"));
    s.Street = read(SchoolKey, QStringLiteral("Street"));
    s.City = read(SchoolKey, QStringLiteral("City"));
    s.State = fixedWidth(read(SchoolKey, QStringLiteral("State")), 2);
    s.Zip = fixedWidth(read(SchoolKey, QStringLiteral("Zip")), 5);
    s.R_Major = toByte(read(SchoolKey, QStringLiteral("R_Major")));
    s.R_Core = toByte(read(SchoolKey, QStringLiteral("R_Core")));
    s.R_Free = toByte(read(SchoolKey, QStringLiteral("R_Free")));
    return s;
}

void SaveSchoolData() {
    const SchoolDataRecord& s = SchoolData;
    RecordWriter record;
    record.write(SchoolKey, QStringLiteral("Name"), s.Name);
    record.write(SchoolKey, QStringLiteral("Street"), s.Street);
    record.write(SchoolKey, QStringLiteral("City"), s.City);
    record.write(SchoolKey, QStringLiteral("State"), fixedWidth(s.State, 2));
    record.write(SchoolKey, QStringLiteral("Zip"), fixedWidth(s.Zip, 5));
    record.write(SchoolKey, QStringLiteral("R_Major"), s.R_Major);
    record.write(SchoolKey, QStringLiteral("R_Core"), s.R_Core);
    record.write(SchoolKey, QStringLiteral("R_Free"), s.R_Free);
    record.finish();
    SchoolData = LoadSchoolData();
}

SemesterDatesRecord LoadSemesterDates() {
    const win::RegistrySnapshot snapshot; // one version of the record
    SemesterDatesRecord d;
    d.b0 = read(SchoolKey, QStringLiteral("b0"));
    d.e0 = read(SchoolKey, QStringLiteral("e0"));
    d.b2 = read(SchoolKey, QStringLiteral("b2"));
    d.e2 = read(SchoolKey, QStringLiteral("e2"));
    d.CurSession = read(SchoolKey, QStringLiteral("CurSession"));
    // Each season found replaces the one before, in this order.
    const QString session = d.CurSession.toLower();
    if (session.contains(QLatin1String("fall"))) {
        d.SessionBegin = d.b0;
        d.SessionEnd = d.e0;
    }
    if (session.contains(QLatin1String("spring"))) {
        d.SessionBegin = d.b2;
        d.SessionEnd = d.e2;
    }
    if (session.contains(QLatin1String("winter"))) {
        d.SessionBegin = d.e0;
        d.SessionEnd = d.b2;
    }
    if (session.contains(QLatin1String("summer"))) {
        d.SessionBegin = d.e2;
        d.SessionEnd = oneYearLater(d.e0);
    }
    return d;
}

void SaveSemesterDates() {
    const SemesterDatesRecord& d = SemesterDates;
    RecordWriter record;
    record.write(SchoolKey, QStringLiteral("b0"), d.b0);
    record.write(SchoolKey, QStringLiteral("e0"), d.e0);
    record.write(SchoolKey, QStringLiteral("b2"), d.b2);
    record.write(SchoolKey, QStringLiteral("e2"), d.e2);
    record.write(SchoolKey, QStringLiteral("CurSession"), d.CurSession);
    record.finish();
    SemesterDates = LoadSemesterDates();
}

void SaveFormPosition(const forms::Form& window) {
    const QString key = windowKey(window);
    int x = window.Left();
    int y = window.Top();
    clampToScreen(window, x, y);
    write(key, QStringLiteral("WinX"), QString::number(x));
    write(key, QStringLiteral("WinY"), QString::number(y));
}

void RestoreFormPosition(forms::Form& window) {
    const QString key = windowKey(window);
    const win::RegistrySnapshot snapshot; // both from one version of the record
    const QString storedX = read(key, QStringLiteral("WinX"));
    const QString storedY = read(key, QStringLiteral("WinY"));
    int x = 0;
    int y = 0;
    if (!storedX.isEmpty() && !storedY.isEmpty()) {
        x = toWhole(storedX);
        y = toWhole(storedY);
    } else {
        x = int(std::lround((forms::screenWidth() - window.Width()) / 2.0));
        y = int(std::lround((forms::screenHeight() - window.Height()) / 2.0));
    }
    clampToScreen(window, x, y);
    window.Move(x, y);
}

bool IsRemovalDisabled() {
    return ProgramSettings.DisableDelete != 0;
}

} // namespace kv
