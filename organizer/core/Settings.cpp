#include "organizer/core/Settings.h"

#include "common/DateText.h"
#include "common/SharedHelpers.h"
#include "organizer/core/InputHelpers.h"
#include "platform/forms/Form.h"
#include "platform/forms/MsgBox.h"
#include "platform/forms/Twips.h"
#include "platform/runtime/RuntimeError.h"
#include "platform/runtime/Val.h"

#include <algorithm>
#include <cmath>
#include <QDate>
#include <QStringList>
#include <span>
#include <variant>
#include <vector>

namespace kv {

ProgramSettingsRecord ProgramSettings;
UserDataRecord UserData;
SchoolDataRecord SchoolData;
SemesterDatesRecord SemesterDates;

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

// The leading number of a stored text. One too large for any number ("1e400", written by
// hand or by another program) counts as the largest of its sign: a byte then takes its
// nearest end, as for any number beyond its range, and nothing stops the start.
double storedNumber(const QString& text) {
    try {
        return vb::Val(text);
    } catch (const vb::RuntimeError&) {
        return text.trimmed().startsWith(QLatin1Char('-')) ? -HUGE_VAL : HUGE_VAL;
    }
}

// Stored numbers outside a byte's range are held at its nearest end.
Byte toByte(double number) {
    return Byte(std::clamp(std::round(number), 0.0, 255.0));
}
Byte toByte(const QString& text) {
    return toByte(storedNumber(text));
}

int toWhole(const QString& text) {
    const double value = std::round(storedNumber(text));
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

void reportFailures(const std::vector<long>& results) {
    for (const long result : results) {
        if (result != win::ERROR_SUCCESS)
            reportRegistryFailure();
    }
}

// What the SettingsBatch in force has queued: the values of every record saved so far and
// the reloads that wait for them to reach the hive.
struct OpenBatch {
    int depth = 0;
    win::RegistryBatch values;
    std::vector<void (*)()> reloads;
};
OpenBatch openBatch;

// A settings record goes to the hive in one replace; each value that does not reach it is
// reported as RegWriteString reports it, once per value. Inside a SettingsBatch the record
// joins the batch's replace instead.
class RecordWriter {
public:
    void write(win::HKEY root, const QString& keyPath, const QString& valueName,
               const QString& text) {
        const QByteArray data = storedText(text);
        batch().setValue(root, keyPath, valueName, win::REG_SZ, data, (unsigned long)data.size());
    }
    // The savers write copies, so that a field left empty stays empty in memory and still
    // means "none" to the code that reads it (the built-in address book, for one).
    void write(const QString& subKey, const QString& valueName, const QString& text) {
        write(win::HKEY_CURRENT_USER, keyPath(subKey), valueName, text);
    }
    void write(const QString& subKey, const QString& valueName, Byte value) {
        write(subKey, valueName, QString::number(value));
    }
    // The record reaches the hive, then reload (when given) reads it back; inside a
    // SettingsBatch both wait for the batch's end.
    void finish(void (*reload)() = nullptr) {
        if (openBatch.depth > 0) {
            auto& waiting = openBatch.reloads;
            if (reload && std::find(waiting.begin(), waiting.end(), reload) == waiting.end())
                waiting.push_back(reload);
            return;
        }
        reportFailures(m_own.commit());
        if (reload)
            reload();
    }

private:
    win::RegistryBatch& batch() { return openBatch.depth > 0 ? openBatch.values : m_own; }
    win::RegistryBatch m_own;
};

QString read(const QString& subKey, const QString& valueName) {
    return ReadProgramSetting(subKey, valueName);
}

// One stored value of a settings record: where it is kept and the member it fills. A
// record's fields are listed once, in the order the saver writes them; the loader reads the
// same list.
template <class Record> struct Field {
    QString subKey;
    QString valueName;
    std::variant<QString Record::*, Byte Record::*, float Record::*> member;
    int width = 0;         // a text of exactly this many characters; 0: any length
    bool absolute = false; // a byte that takes the absolute value of the stored number
};

template <class... F> struct Overloaded : F... {
    using F::operator()...;
};

template <class Record> void loadFields(Record& record, std::span<const Field<Record>> fields) {
    for (const Field<Record>& field : fields) {
        const QString text = read(field.subKey, field.valueName);
        std::visit(Overloaded{[&](QString Record::*m) {
                                  record.*m = field.width ? fixedWidth(text, field.width) : text;
                              },
                              [&](Byte Record::*m) {
                                  record.*m = field.absolute ? toByte(std::fabs(storedNumber(text)))
                                                             : toByte(text);
                              },
                              [&](float Record::*m) { record.*m = float(storedNumber(text)); }},
                   field.member);
    }
}

template <class Record>
void saveFields(const Record& record, std::span<const Field<Record>> fields,
                RecordWriter& writer) {
    for (const Field<Record>& field : fields) {
        std::visit(Overloaded{[&](QString Record::*m) {
                                  writer.write(field.subKey, field.valueName,
                                               field.width ? fixedWidth(record.*m, field.width)
                                                           : record.*m);
                              },
                              [&](Byte Record::*m) {
                                  writer.write(field.subKey, field.valueName, record.*m);
                              },
                              // A point as the decimal separator whatever the user's locale.
                              [&](float Record::*m) {
                                  writer.write(field.subKey, field.valueName,
                                               QString::number(double(record.*m), 'g', 7));
                              }},
                   field.member);
    }
}

std::span<const Field<ProgramSettingsRecord>> programFields() {
    using R = ProgramSettingsRecord;
    static const Field<R> fields[] = {
        {ProgramKey, QStringLiteral("BackupOnExit"), &R::BackupOnExit},
        {ProgramKey, QStringLiteral("AutoRemind"), &R::AutoRemind},
        {ProgramKey, QStringLiteral("DisableDelete"), &R::DisableDelete},
        {ProgramKey, QStringLiteral("Flags"), &R::Flags, 0, true},
        {ProgramKey, QStringLiteral("RunKVR"), &R::RunKVR},
        {ProgramKey, QStringLiteral("DataSource"), &R::DataSource},
        {ProgramKey, QStringLiteral("Fix"), &R::Fix},
        {ProgramKey, QStringLiteral("Bell"), &R::Bell},
        {ProgramKey, QStringLiteral("Check"), &R::Check},
        {ProgramKey, QStringLiteral("LastBackup"), &R::LastBackup},
        {AppKey, QStringLiteral("Addr Book"), &R::AddrBook},
        {AppKey, QStringLiteral("Browser"), &R::Browser},
        {AppKey, QStringLiteral("Editor"), &R::Editor},
        {AppKey, QStringLiteral("Mail"), &R::Mail},
        {ProgramKey, QStringLiteral("Toolbar"), &R::Toolbar},
        {ProgramKey, QStringLiteral("ShowTips"), &R::ShowTips},
        {ProgramKey, QStringLiteral("StripOnly"), &R::StripOnly},
    };
    return fields;
}

std::span<const Field<UserDataRecord>> userFields() {
    using R = UserDataRecord;
    static const Field<R> fields[] = {
        {UserKey, QStringLiteral("First"), &R::First},
        {UserKey, QStringLiteral("Last"), &R::Last},
        {UserKey, QStringLiteral("MI"), &R::MI, 1},
        {UserKey, QStringLiteral("Major"), &R::Major},
        {UserKey, QStringLiteral("Degree"), &R::Degree},
        {UserKey, QStringLiteral("UndGPA"), &R::UndGPA},
    };
    return fields;
}

std::span<const Field<SchoolDataRecord>> schoolFields() {
    using R = SchoolDataRecord;
    static const Field<R> fields[] = {
        {SchoolKey, QStringLiteral("Name"), &R::Name},
        {SchoolKey, QStringLiteral("Street"), &R::Street},
        {SchoolKey, QStringLiteral("City"), &R::City},
        {SchoolKey, QStringLiteral("State"), &R::State, 2},
        {SchoolKey, QStringLiteral("Zip"), &R::Zip, 5},
        {SchoolKey, QStringLiteral("R_Major"), &R::R_Major},
        {SchoolKey, QStringLiteral("R_Core"), &R::R_Core},
        {SchoolKey, QStringLiteral("R_Free"), &R::R_Free},
    };
    return fields;
}

// SessionBegin and SessionEnd are derived from CurSession, never stored.
std::span<const Field<SemesterDatesRecord>> semesterFields() {
    using R = SemesterDatesRecord;
    static const Field<R> fields[] = {
        {SchoolKey, QStringLiteral("b0"), &R::b0},
        {SchoolKey, QStringLiteral("e0"), &R::e0},
        {SchoolKey, QStringLiteral("b2"), &R::b2},
        {SchoolKey, QStringLiteral("e2"), &R::e2},
        {SchoolKey, QStringLiteral("CurSession"), &R::CurSession},
    };
    return fields;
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

SettingsBatch::SettingsBatch() {
    ++openBatch.depth;
}

SettingsBatch::~SettingsBatch() {
    if (--openBatch.depth > 0)
        return;
    const std::vector<long> results = openBatch.values.commit();
    std::vector<void (*)()> reloads;
    reloads.swap(openBatch.reloads);
    reportFailures(results);
    for (void (*reload)() : reloads)
        reload();
}

ProgramSettingsRecord LoadProgramSettings() {
    const win::RegistrySnapshot snapshot; // one version of the record
    ProgramSettingsRecord s;
    s.Version = programVersion();
    loadFields(s, programFields());
    s.MainTitle = ProgramSettings.MainTitle;
    s.ShortTitle = ProgramSettings.ShortTitle;
    return s;
}

void SaveProgramSettings() {
    const ProgramSettingsRecord& s = ProgramSettings;
    RecordWriter record;
    saveFields(s, programFields(), record);
    // The value stays in place with a blank when log-on start is off. It lives in the other
    // hive, so a save that changes it replaces two files, user.reg and then system.reg, and a
    // kill between them leaves the old Run value beside the new RunKVR. That may stay so:
    // the next start saves these settings again, which brings the Run value back in line.
    record.write(win::HKEY_LOCAL_MACHINE, RunKey, QStringLiteral("KVReminder"),
                 s.RunKVR == 1 ? ProgramFolder() + QStringLiteral("KVRemind.exe") : QString());
    record.finish();
}

UserDataRecord LoadUserData() {
    const win::RegistrySnapshot snapshot; // one version of the record
    UserDataRecord u;
    loadFields(u, userFields());
    return u;
}

void SaveUserData() {
    RecordWriter record;
    saveFields(UserData, userFields(), record);
    record.finish([] { UserData = LoadUserData(); });
}

SchoolDataRecord LoadSchoolData() {
    const win::RegistrySnapshot snapshot; // one version of the record
    SchoolDataRecord s;
    loadFields(s, schoolFields());
    return s;
}

void SaveSchoolData() {
    RecordWriter record;
    saveFields(SchoolData, schoolFields(), record);
    record.finish([] { SchoolData = LoadSchoolData(); });
}

SemesterDatesRecord LoadSemesterDates() {
    const win::RegistrySnapshot snapshot; // one version of the record
    SemesterDatesRecord d;
    loadFields(d, semesterFields());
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
    RecordWriter record;
    saveFields(SemesterDates, semesterFields(), record);
    record.finish([] { SemesterDates = LoadSemesterDates(); });
}

void SaveFormPosition(const forms::Form& window) {
    const QString key = windowKey(window);
    int x = window.Left();
    int y = window.Top();
    clampToScreen(window, x, y);
    // Left and top are one place: one replace of the hive.
    RecordWriter position;
    position.write(key, QStringLiteral("WinX"), QString::number(x));
    position.write(key, QStringLiteral("WinY"), QString::number(y));
    position.finish();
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
