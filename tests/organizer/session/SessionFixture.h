#pragma once
// A machine with a fresh data file open in MainDb and the Fall 2026 session in progress on
// Wednesday 14 October 2026, for tests of the Current Session window and its date picker.
#include "organizer/core/DataFile.h"
#include "organizer/core/DbHelpers.h"
#include "organizer/core/Settings.h"
#include "organizer/core/WindowState.h"
#include "organizer/mainwin/frmMain.h"
#include "organizer/session/Calendar.h"
#include "organizer/session/frmCurrent.h"
#include "tests/support/OrganizerGlobals.h"
#include "tests/support/Printers.h"
#include "tests/support/ProjectRows.h"
#include "tests/support/TestMachine.h"
#include "tests/support/WindowDriver.h"

#include <QApplication>
#include <QFile>
#include <QPointer>
#include <QStringList>
#include <QTest>
#include <sqlite3.h>

namespace kvtest {

inline const QDate Today(2026, 10, 14);

class SessionTest : public MachineTest {
protected:
    void SetUp() override {
        resetOrganizerGlobals();
        machine.installShippedFiles();
        const QString data = machine.programFolderLinux() + QStringLiteral("/data.qdb");
        ASSERT_TRUE(QFile::copy(machine.programFolderLinux() + QStringLiteral("/qdb.dbf"), data));
        QFile::setPermissions(data, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        kv::MainDb = jet::Database::Open(machine.programFolder() + QStringLiteral("\\data.qdb"));
        machine.setNow(QDateTime(Today, QTime(9, 30)));
        kv::AppTitle = QStringLiteral("Kestrova");
        kv::SemesterDates.b0 = QStringLiteral("09/01/26");
        kv::SemesterDates.e0 = QStringLiteral("12/18/26");
        kv::SemesterDates.b2 = QStringLiteral("01/19/27");
        kv::SemesterDates.e2 = QStringLiteral("05/14/27");
        kv::SemesterDates.CurSession = QStringLiteral("Fall 2026");
        kv::SemesterDates.SessionBegin = QStringLiteral("09/01/26");
        kv::SemesterDates.SessionEnd = QStringLiteral("12/18/26");
        kv::CurrentSession = kv::SemesterDates.CurSession;
    }

    void TearDown() override { resetOrganizerGlobals(); }

public:
    // --- the data file ---

    static void execute(const QString& sql) { kv::MainDb->Execute(sql, jet::dbFailOnError); }

    static void addCourse(const QString& description, int internal = 0) {
        static int next = 100;
        execute(QStringLiteral("INSERT INTO [COURSE - General] VALUES (%1, \"C%1\", 3, %2, -1, "
                               "\"0\", 1, \"0\");")
                    .arg(internal ? internal : ++next)
                    .arg(kv::Quote(description)));
    }

    static void addRow(const ProjectRow& row) { addProjectRow(row); }
    static std::vector<ProjectRow> rows() { return projectRows(); }

    // Makes every new [PROJECT] row fail, as a full disk would.
    static void failInserts(bool fail) {
        const char* sql = fail ? "CREATE TRIGGER full_disk BEFORE INSERT ON \"PROJECT\" "
                                 "BEGIN SELECT RAISE(ABORT, 'disk full'); END;"
                               : "DROP TRIGGER full_disk;";
        ASSERT_EQ(sqlite3_exec(kv::MainDb->handle(), sql, nullptr, nullptr, nullptr), SQLITE_OK);
    }

    // --- the window ---

    kv::frmCurrent& open(int startPage) {
        kv::StartPage = static_cast<std::int16_t>(startPage);
        kv::frmCurrent& w = kv::CurrentForm();
        w.show();
        w.activateWindow();
        QApplication::setActiveWindow(&w);
        return w;
    }

    // Opens the window as a user does, through the main window's navigator.
    static kv::frmMain& openFromTheMainWindow() {
        kv::ProvideCurrentSessionWindow();
        kv::frmMain& main = kv::MainForm();
        main.show();
        kvtest::click(main.lblNavigator[1]);
        return main;
    }

    // Closes the window by its Close button and lets it go; false when it stays.
    static bool closeWindow(kv::frmCurrent& w) {
        QPointer<kv::frmCurrent> window(&w);
        w.cmdClose.click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return window.isNull();
    }

    QStringList prompts() const { return machine.prompts(); }

    // The driver's date picker steps, as the picker's own tests call them.
    static void whenPickerShows(std::function<void(kv::Calendar&)> drive) {
        kvtest::whenPickerShows(std::move(drive));
    }
    static bool doubleClickDay(kv::Calendar& picker, const QDate& day) {
        return kvtest::doubleClickDay(picker, day);
    }
    static void click(QWidget& control) { kvtest::click(control); }
};

} // namespace kvtest
