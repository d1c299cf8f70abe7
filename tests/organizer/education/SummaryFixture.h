/*
 * Gives the tests of the Summary window a data file to fill and ways to work the window like a
 * user. A test adds its rows first, then opens the Summary on a page, picks lines with real mouse
 * clicks and reads the stored columns back. For a modal editor the steps are queued before the
 * click that opens it and run while it is on screen. The forms are shared single instances, so
 * they are deleted after each test.
 */
#pragma once
// The Summary on a machine with a fresh data file and the Fall 2026 session in progress: the
// education file and the aid rows are written straight into the data file.
#include "organizer/education/frmEditCourse.h"
#include "organizer/education/frmEditFinance.h"
#include "organizer/education/frmSummary.h"
#include "tests/organizer/education/SetupFixture.h"

#include <QTimer>

namespace kvtest {

struct CourseRow {
    const char* code;
    const char* description;
    // In tenths of a point, 40 for an A; 0 is used for both Passed and Failed.
    int grade;
    int credits;
    int requirement;
    const char* completed;
    const char* instructor = "Smith";
    const char* from = nullptr; // a transfer when set
};

// The three entries left out by default are stored as Null. An empty text is stored as such, and
// the aid tab shows the two differently.
struct AidRow {
    const char* institution;
    const char* kind;
    const char* applied;
    int received;
    const char* contact = nullptr;
    const char* phone = nullptr;
    const char* ext = nullptr;
};

class SummaryTest : public SetupTest {
protected:
    // The base class goes first, so the session and the requirements are set on top of what it
    // prepares.
    void SetUp() override {
        SetupTest::SetUp();
        kv::CurrentSession = QStringLiteral("Fall 2026");
        kv::SchoolData.R_Core = 30;
        kv::SchoolData.R_Major = 60;
        kv::SchoolData.R_Free = 30;
    }
    // loaded() gives the form without creating it, and deleting a null pointer does nothing, so a
    // test need not have opened each form. They go before the base class clears up.
    void TearDown() override {
        delete kv::EditCourseForm.loaded();
        delete kv::EditFinanceForm.loaded();
        delete kv::SummaryForm.loaded();
        SetupTest::TearDown();
    }

    // Adds a finished course; its ID is returned.
    static int addFinished(const CourseRow& c) {
        // Shared by all tests in one run, so a test should use the returned ID and not expect its
        // first course to be 1.
        static int next = 0;
        const int id = ++next;
        // Each arg() call fills the lowest markers left, so the calls have to keep the order of
        // the columns, and texts must not contain markers such as %5. The transfer column gets -1
        // when an origin is given and 0 otherwise.
        execute(QStringLiteral("INSERT INTO [COURSE - Finished] VALUES (%1, %2, %3, %4, %5, %6, "
                               "%7, %8, %9, %10);")
                    .arg(id)
                    .arg(kv::Quote(QString::fromUtf8(c.code)),
                         kv::Quote(QString::fromUtf8(c.description)),
                         kv::Quote(QString::fromUtf8(c.instructor)))
                    .arg(c.grade)
                    .arg(c.credits)
                    .arg(c.requirement)
                    .arg(kv::Quote(QString::fromUtf8(c.completed)))
                    .arg(c.from ? -1 : 0)
                    .arg(kv::Quote(QString::fromUtf8(c.from ? c.from : ""))));
        return id;
    }
    static void addAid(int id, const AidRow& a) {
        // A null pointer becomes the bare word Null; anything else, also an empty text, is quoted.
        const auto textOrNull = [](const char* v) {
            return v ? kv::Quote(QString::fromUtf8(v)) : QStringLiteral("Null");
        };
        execute(QStringLiteral("INSERT INTO [FINANCIAL AID] VALUES (%1, %2, \"1 Main St\", "
                               "\"Town, ST 12345\", %3, %4, %5, %6, %7, %8);")
                    .arg(id)
                    .arg(kv::Quote(QString::fromUtf8(a.institution)), textOrNull(a.phone),
                         textOrNull(a.ext), textOrNull(a.contact),
                         kv::Quote(QString::fromUtf8(a.kind)),
                         kv::Quote(QString::fromUtf8(a.applied)))
                    .arg(a.received));
    }
    // One column of the data file, row by row in ID order.
    static QStringList column(const char* table, const char* name) {
        QStringList values;
        auto rs = kv::MainDb->OpenRecordset(QStringLiteral("SELECT [%1] FROM [%2] ORDER BY [ID];")
                                                .arg(QString::fromLatin1(name),
                                                     QString::fromLatin1(table)),
                                            jet::dbOpenSnapshot);
        // Null gets a visible mark, as it would otherwise look like an empty text in the
        // comparison.
        for (; !rs->EOF(); rs->MoveNext())
            values << (rs->Fields(0).isNull() ? QStringLiteral("<Null>") : rs->Fields(0).toString());
        return values;
    }

    kv::frmSummary& openSummary(int startPage) {
        // The page is set before the form is first asked for, because that call may create it.
        kv::StartPage = static_cast<std::int16_t>(startPage);
        kv::frmSummary& w = kv::SummaryForm();
        w.show();
        w.activateWindow();
        QApplication::setActiveWindow(&w);
        return w;
    }

public:
    using SetupTest::pickFromList;
    // Lets a closed window go.
    static void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    // `drive` runs on the modal window once it is on screen; it closes the window after.
    template <class W> static void whenShown(std::function<void(W&)> drive) {
        // The timer fires as soon as an event loop runs, which is the modal window's own loop. The
        // call therefore has to come before the click that opens the window.
        QTimer::singleShot(0, [drive] {
            for (QWidget* top : QApplication::topLevelWidgets()) {
                if (auto* w = qobject_cast<W*>(top); w && w->isVisible()) {
                    drive(*w);
                    // A window left open by the steps is closed here; otherwise the click that
                    // opened it would not return and the test would hang.
                    if (w->isVisible())
                        w->cmdClose.click();
                    return;
                }
            }
            // Without this a window that failed to open would let the test pass with its checks
            // skipped.
            ADD_FAILURE() << "the editor is not on screen";
        });
    }

    // The list line of a course as the education tab shows it.
    static QString courseLine(const char* code, const char* description) {
        return QString::fromUtf8(code).leftJustified(10) + QString::fromUtf8(description);
    }
    static QStringList lines(const forms::ListBox& list) {
        QStringList all;
        for (int i = 0; i < list.ListCount(); ++i)
            all << list.List(i);
        return all;
    }
    static void pickAt(forms::ListBox& list, int index) {
        // A line outside the visible part has no place to click, so the list is scrolled to it
        // first.
        list.scrollToItem(list.item(index));
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {},
                          list.visualItemRect(list.item(index)).center());
    }
    static void doubleClickAt(forms::ListBox& list, int index) {
        pickAt(list, index);
        QTest::mouseDClick(list.viewport(), Qt::LeftButton, {},
                           list.visualItemRect(list.item(index)).center());
    }
};

} // namespace kvtest
