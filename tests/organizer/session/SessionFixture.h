#pragma once
// A machine with a fresh data file open in MainDb and the Fall 2026 session in progress on
// Wednesday 14 October 2026, with helpers to drive the Current Session window and its date
// picker as a user would.
#include "organizer/core/DataFile.h"
#include "organizer/core/DbHelpers.h"
#include "organizer/core/Settings.h"
#include "organizer/core/WindowState.h"
#include "organizer/mainwin/frmMain.h"
#include "organizer/mainwin/WorkspaceWindows.h"
#include "organizer/session/Calendar.h"
#include "organizer/session/frmCurrent.h"
#include "platform/forms/CommonDialog.h"
#include "platform/shell/ShellOpen.h"
#include "tests/support/TestMachine.h"

#include <functional>
#include <optional>
#include <ostream>
#include <QAbstractItemView>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QStringList>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <sqlite3.h>

inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QStringList& list, std::ostream* os) {
    *os << '(' << list.join(QStringLiteral(" | ")).toStdString() << ')';
}

namespace kvtest {

inline const QDate Today(2026, 10, 14);

// One [PROJECT] row by its columns.
struct ProjectRow {
    QString Identifier, Topic, Importance, Course, DueDate, Remind, Notes, File, Grade, TurnedIn,
        Kind;
};

class SessionTest : public MachineTest {
protected:
    void SetUp() override {
        reset();
        machine.installShippedFiles();
        const QString data = machine.programFolderLinux() + QStringLiteral("/data.qdb");
        ASSERT_TRUE(QFile::copy(machine.programFolderLinux() + QStringLiteral("/qdb.dbf"), data));
        QFile::setPermissions(data, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        kv::MainDb = jet::Database::Open(machine.programFolder() + QStringLiteral("\\data.qdb"));
        vb::setClock([] { return QDateTime(Today, QTime(9, 30)); });
        kv::AppTitle = QStringLiteral("Kestrova");
        kv::SemesterDates.b0 = QStringLiteral("09/01/26");
        kv::SemesterDates.e0 = QStringLiteral("12/18/26");
        kv::SemesterDates.b2 = QStringLiteral("01/19/27");
        kv::SemesterDates.e2 = QStringLiteral("05/14/27");
        kv::SemesterDates.CurSession = QStringLiteral("Fall 2026");
        kv::SemesterDates.SessionBegin = QStringLiteral("09/01/26");
        kv::SemesterDates.SessionEnd = QStringLiteral("12/18/26");
        kv::CurrentSession = kv::SemesterDates.CurSession;
        win::setDocumentOpener([this](const QUrl& url) {
            opened.push_back(url);
            return true;
        });
        forms::setFileDialogResponder([this](const forms::FileDialogCall& call) {
            dialogs.push_back(call.dialogTitle + QLatin1Char('|') + call.filter);
            return chosenFile;
        });
    }

    void TearDown() override {
        delete kv::CurrentForm.loaded();
        reset();
    }

    static void reset() {
        delete kv::CurrentForm.loaded();
        delete kv::MainForm.loaded();
        kv::SharedRecordset.reset();
        kv::MainDb.reset();
        kv::ProgramSettings = {};
        kv::SemesterDates = {};
        kv::CurrentSession.clear();
        kv::StartPage = 0;
        kv::OpenWorkspaceCount = 0;
        kv::SkipSessionLimits = 0;
        kv::SemesterBeginCaption = {};
        kv::provideWorkspace(kv::Workspace::Current, {});
        win::setDocumentOpener({});
        forms::setFileDialogResponder({});
    }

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

    static void addRow(const ProjectRow& r) {
        execute(QStringLiteral("INSERT INTO [PROJECT] ([Identifier], [Topic], [Importance], "
                               "[Course], [DueDate], [Remind], [Notes], [File], [Grade], "
                               "[TurnedIn], [Kind]) VALUES (") +
                QStringList{kv::Quote(r.Identifier), kv::Quote(r.Topic), kv::Quote(r.Importance),
                            kv::Quote(r.Course), kv::Quote(r.DueDate), kv::Quote(r.Remind),
                            kv::Quote(r.Notes), kv::Quote(r.File), kv::Quote(r.Grade),
                            kv::Quote(r.TurnedIn), kv::Quote(r.Kind)}
                    .join(QStringLiteral(", ")) +
                QStringLiteral(");"));
    }

    // Every row, in the order they were stored.
    static std::vector<ProjectRow> rows() {
        std::vector<ProjectRow> all;
        auto rs = kv::MainDb->OpenRecordset(QStringLiteral("SELECT * FROM [PROJECT];"),
                                            jet::dbOpenSnapshot);
        auto text = [&](const char* column) {
            const jet::Value v = rs->Fields(QString::fromLatin1(column));
            return v.isNull() ? QStringLiteral("<null>") : v.toString();
        };
        while (!rs->EOF()) {
            all.push_back({text("Identifier"), text("Topic"), text("Importance"), text("Course"),
                           text("DueDate"), text("Remind"), text("Notes"), text("File"),
                           text("Grade"), text("TurnedIn"), text("Kind")});
            rs->MoveNext();
        }
        return all;
    }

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

    static void chooseTab(kv::frmCurrent& w, int tab) {
        QTabBar* bar = w.SSTab1.tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(tab).center());
    }

    // Picks the entry from the open drop-down list with the mouse: a pick also when it is the
    // entry already shown.
    static void choose(forms::ComboBox& combo, const QString& entry) {
        const int target = combo.findText(entry);
        ASSERT_GE(target, 0) << entry.toStdString();
        combo.showPopup();
        QAbstractItemView* view = combo.view();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                          view->visualRect(view->model()->index(target, 0)).center());
        ASSERT_EQ(combo.currentIndex(), target);
    }
    // Moves to the entry with the arrow keys, as a user of the keyboard picks.
    static void pick(forms::ComboBox& combo, const QString& entry) {
        const int target = combo.findText(entry);
        ASSERT_GE(target, 0) << entry.toStdString();
        combo.setFocus();
        while (combo.currentIndex() > target)
            QTest::keyClick(&combo, Qt::Key_Up);
        while (combo.currentIndex() < target)
            QTest::keyClick(&combo, Qt::Key_Down);
    }

    static void type(QWidget& box, const QString& text) {
        box.setFocus();
        QTest::keyClicks(&box, text);
    }

    static void click(QWidget& control) { QTest::mouseClick(&control, Qt::LeftButton); }

    // Closes the window by its Close button and lets it go.
    static bool closeWindow(kv::frmCurrent& w) {
        QPointer<kv::frmCurrent> window(&w);
        w.cmdClose.click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return window.isNull();
    }

    // --- the date picker ---

    // Runs `drive` on the date picker once it is on screen.
    static void whenPickerShows(std::function<void(kv::Calendar&)> drive) {
        QTimer::singleShot(0, [drive] {
            for (QWidget* top : QApplication::topLevelWidgets()) {
                if (auto* picker = qobject_cast<kv::Calendar*>(top);
                    picker && picker->isVisible()) {
                    drive(*picker);
                    return;
                }
            }
            ADD_FAILURE() << "no date picker on screen";
        });
    }

    // Double-clicks the day's cell; false when the month shows no such cell.
    static bool doubleClickDay(kv::Calendar& picker, const QDate& day) {
        picker.cld_YearScroll.setValue(day.year());
        picker.cld_Scroll.setValue(day.month());
        for (int i = 0; i <= 37; ++i) {
            forms::Label& cell = picker.cld_Day[i];
            if (cell.Visible() && cell.Caption() == QLatin1Char(' ') + QString::number(day.day())) {
                QTest::mouseDClick(&cell, Qt::LeftButton);
                return true;
            }
        }
        return false;
    }

    // Picks the day in the picker that the click opens; a refused day cancels the picker.
    static void pickWith(QWidget& control, const QDate& day) {
        whenPickerShows([day](kv::Calendar& picker) {
            if (!doubleClickDay(picker, day))
                ADD_FAILURE() << "no cell for " << day.toString().toStdString();
            if (picker.isVisible())
                picker.cld_Cancel.click();
        });
        click(control);
    }
    static void cancelWith(QWidget& control) {
        whenPickerShows([](kv::Calendar& picker) { picker.cld_Cancel.click(); });
        click(control);
    }

    QStringList prompts() const {
        QStringList list;
        for (const vb::MsgBoxCall& box : machine.boxes)
            list << box.prompt;
        return list;
    }

    std::vector<QUrl> opened;
    QStringList dialogs; // title and filter of each open-file dialog shown
    QString chosenFile;  // Linux path of what the user chooses in it; "" cancels
};

} // namespace kvtest
