#include "organizer/core/DataFile.h"

#include "organizer/core/InputHelpers.h"
#include "organizer/core/Messages.h"
#include "organizer/core/Settings.h"
#include "organizer/core/WindowState.h"
#include "platform/forms/MsgBox.h"
#include "platform/kernel/Kernel.h"
#include "platform/machine/Machine.h"
#include "platform/registry/Registry.h"

#include <QFileInfo>
#include <QLocale>
#include <QStringList>

namespace kv {

std::unique_ptr<jet::Database> MainDb;

namespace {

const QString CrLf = QStringLiteral("\r\n");
const QString ProductName = QStringLiteral("Kestrova\u2122");
const QString NoticeTitle = QStringLiteral("Notice");

QString defaultDataFile() {
    return ProgramFolder() + QStringLiteral("data.qdb");
}
QString templateFile() {
    return ProgramFolder() + QStringLiteral("qdb.dbf");
}

// A plain directory search for an ordinary file.
bool isFound(const QString& path) {
    if (path.trimmed().isEmpty())
        return false;
    try {
        return !vb::Dir(path).isEmpty();
    } catch (const vb::RuntimeError&) {
        return false;
    }
}

// Anything under that name, even one the directory search cannot see: a file that might be
// the user's is never copied over.
bool entryExists(const QString& path) {
    if (isFound(path))
        return true;
    try {
        vb::FileDateTime(path);
        return true;
    } catch (const vb::RuntimeError&) {
        return false;
    }
}

// The same file as the default data file, however its path is spelled.
bool isDefaultDataFile(const QString& path) {
    const QString file = QFileInfo(win::machine::toLinuxPath(path)).canonicalFilePath();
    return !file.isEmpty() &&
           file == QFileInfo(win::machine::toLinuxPath(defaultDataFile())).canonicalFilePath();
}

void closeMainDb() {
    if (!MainDb)
        return;
    try {
        MainDb->Close();
    } catch (const vb::RuntimeError&) {
    }
    MainDb.reset();
}

// Short date, a blank and the long time, as the system words a date with its time.
QString dateTimeText(const QDateTime& when) {
    const QLocale locale = QLocale::system();
    QString timeFormat = locale.timeFormat(QLocale::LongFormat);
    timeFormat.remove(QLatin1Char('t')); // the time zone was never part of it
    return locale.toString(when.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
           locale.toString(when.time(), timeFormat.trimmed());
}

// Moves the file to a name in the program folder that nothing has had yet: the time of the
// move, and a count when two moves fall in the same second.
bool moveAside(const QString& path, QString& newPath) {
    const QString base = ProgramFolder() + QStringLiteral("data-damaged-") +
                         vb::Now().toString(QStringLiteral("yyyyMMdd-hhmmss"));
    for (int n = 1; n < 1000; ++n) {
        const QString candidate = base +
                                  (n == 1 ? QString() : QLatin1Char('-') + QString::number(n)) +
                                  QStringLiteral(".qdb");
        if (entryExists(candidate))
            continue;
        try {
            vb::Name(path, candidate);
            newPath = candidate;
            return true;
        } catch (const vb::RuntimeError& e) {
            if (e.number() != vb::errFileExists) {
                vb::setPendingError(e);
                return false;
            }
        }
    }
    return false;
}

// Something of the user's that could not be used has been kept under another name.
void showKeptAsNotice(const QString& what, const QStringList& keptAs, const QString& instead) {
    vb::MsgBox(what + CrLf + keptAs.join(CrLf) + CrLf + instead, vb::vbOKOnly | vb::vbExclamation,
               NoticeTitle);
}

// The default data file is missing or cannot be opened: a fresh copy of the template takes
// its place. A file that is there is never overwritten; one that is damaged is first moved
// aside, and the user is told where it went. One that is only in use stays as it is.
void makeDefaultDataFile(int openError) {
    const QString dataFile = defaultDataFile();
    if (!isFound(templateFile()))
        return; // nothing to replace it with: opening it reports the failure
    if (entryExists(dataFile)) {
        if (openError == jet::errFileLocked || openError == jet::errCouldNotLock)
            return;
        QString keptAs;
        if (!moveAside(dataFile, keptAs))
            return;
        showKeptAsNotice(QStringLiteral("Data file could not be opened. It has been kept as:"),
                         {keptAs}, QStringLiteral("A new data file takes its place."));
    }
    if (entryExists(dataFile))
        return;
    try {
        vb::FileCopy(templateFile(), dataFile);
    } catch (const vb::RuntimeError& e) {
        vb::setPendingError(e);
    }
}

void buildTitles() {
    CurrentSession = SemesterDates.CurSession;
    if (!CurrentSession.isEmpty()) {
        ProgramSettings.MainTitle = ProductName + QStringLiteral(" - ") + CurrentSession;
        ProgramSettings.ShortTitle = CurrentSession;
    } else {
        ProgramSettings.MainTitle = ProductName;
        ProgramSettings.ShortTitle = QStringLiteral("No session");
    }
}

} // namespace

bool OpenDataFileAtStartup() {
    closeMainDb();
    const QString configured = ProgramSettings.DataSource;
    bool usable = false;
    try {
        usable = !IsDataFileOutdated(configured);
    } catch (const vb::RuntimeError&) {
        usable = false; // no such file
    }
    usable = usable && !configured.trimmed().isEmpty() && configured != QLatin1String("None");
    // The default file named by DataSource is taken the default file's way, so that one that
    // cannot be opened is set aside and replaced instead of stopping every start.
    if (usable && isDefaultDataFile(configured))
        usable = false;

    if (usable && !isFound(configured)) {
        ProgramSettings.DataSource.clear();
        SaveProgramSettings();
        return OpenDataFileAtStartup(); // now takes the default file
    }
    if (usable) {
        ProgramSettings.DataSource = configured;
    } else {
        if (OpenDefaultDataFile() == -1)
            makeDefaultDataFile(vb::Err().Number);
        ProgramSettings.DataSource = defaultDataFile();
    }
    SaveProgramSettings();
    if (!OpenDataFile())
        return false;

    buildTitles();
    SaveProgramSettings();
    return true;
}

int OpenDefaultDataFile() {
    const QString dataFile = defaultDataFile();
    try {
        if (IsDataFileOutdated(dataFile)) {
            try {
                vb::FileCopy(dataFile, ProgramFolder() + QStringLiteral("old_data.qdb"));
                ShowOutdatedDataNotice();
            } catch (const vb::RuntimeError& e) {
                // The outdated file is still the user's data: it is kept and opened.
                vb::MsgBox(QStringLiteral("Data file is too old, and it could not be copied into") +
                               CrLf + QStringLiteral("\"old_data.qdb\": ") + e.description(),
                           vb::vbOKOnly | vb::vbExclamation, NoticeTitle);
            }
        }
        jet::Database::Open(dataFile)->Close();
        return 0;
    } catch (const vb::RuntimeError& e) {
        vb::setPendingError(e);
        return -1;
    }
}

bool IsDataFileOutdated(const QString& path) {
    const QDate date = vb::FileDateTime(path).date();
    return date.year() <= 1996 && date.month() < 10 && date.day() < 5;
}

void ShowDamagedSettingsNotice() {
    const QStringList kept = win::takeDamagedHives();
    if (!kept.isEmpty())
        showKeptAsNotice(QStringLiteral("Settings could not be read. They have been kept as:"),
                         kept, QStringLiteral("The settings start afresh."));
}

void ShowOutdatedDataNotice() {
    vb::MsgBox(QStringLiteral("Data file is too old. Old file was copied into") + CrLf +
                   QStringLiteral("\"old_data.qdb\"."),
               vb::vbOKOnly | vb::vbInformation, NoticeTitle);
}

bool OpenDataFile() {
    try {
        MainDb = jet::Database::Open(ProgramSettings.DataSource);
        return true;
    } catch (const vb::RuntimeError& e) {
        vb::setPendingError(e);
        ShowMessage(1027, MessageFile::DataFile);
        vb::End();
        return false;
    }
}

void BackupDataFile() {
    const QString folder = ProgramFolder();
    try {
        vb::ChDrive(folder);
        vb::ChDir(folder);
    } catch (const vb::RuntimeError&) {
    }
    const QString backup = folder + QStringLiteral("data.kvb");
    if (!isFound(backup))
        vb::MsgBox(QStringLiteral("Backed up data file will be stored as:") + CrLf + backup,
                   vb::vbOKOnly | vb::vbInformation, NoticeTitle);
    try {
        vb::FileCopy(ProgramSettings.DataSource, backup);
        ProgramSettings.LastBackup = dateTimeText(vb::Now());
        SaveProgramSettings();
    } catch (const vb::RuntimeError& e) {
        vb::setPendingError(e);
        ShowMessage(1027, MessageFile::DataFile);
    }
}

} // namespace kv
