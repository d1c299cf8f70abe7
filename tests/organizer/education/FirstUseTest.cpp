// A new user on a fresh machine, from the main window through the information sheet and the
// new-session dialog into the Current Session window, with what was stored read back.
#include "organizer/core/DataFile.h"
#include "organizer/core/Settings.h"
#include "organizer/app/Startup.h"
#include "organizer/education/frmSetup.h"
#include "organizer/mainwin/frmMain.h"
#include "organizer/mainwin/WorkspaceWindows.h"
#include "organizer/session/frmCurrent.h"
#include "organizer/session/frmNewSession.h"
#include "tests/support/StoredRows.h"
#include "tests/support/OrganizerGlobals.h"
#include "tests/support/Printers.h"
#include "tests/support/TestMachine.h"
#include "tests/support/WindowDriver.h"

#include <gtest/gtest.h>
#include <QAbstractItemView>
#include <QApplication>
#include <QPointer>
#include <QTest>

namespace {

using kvtest::q;

// The organizer's globals outlive a single test, so both SetUp and TearDown reset them, and
// ChosenSession is cleared separately each time. The helpers find a window by its type, let a
// closed one be destroyed, and read back the stored courses.
class FirstUseTest : public kvtest::MachineTest {
protected:
    void SetUp() override {
        kvtest::resetOrganizerGlobals();
        kv::ChosenSession.clear();
        machine.installShippedFiles();
        // What the organizer's start hands to the main window.
        kv::ProvideCurrentSessionWindow();
        kv::ProvideSetupWindow();
        kv::ProvideNewSessionWindow();
    }
    void TearDown() override {
        kvtest::resetOrganizerGlobals();
        kv::ChosenSession.clear();
    }

    // topLevelWidgets also lists hidden windows, so the visibility check is what lets a null
    // result mean that no window of type W is on screen.
    template <class W> static W* shown() {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* w = qobject_cast<W*>(top); w && w->isVisible())
                return w;
        return nullptr;
    }
    // An object passed to deleteLater dies only when its DeferredDelete event is delivered.
    // Sending those events here fixes the step at which a closed window is gone.
    static void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    // A failed ASSERT returns from this helper only; the calling test carries on with its next
    // statement. findText gives -1 for an entry that is not listed, which stops the helper before
    // the list opens.
    static void pickFromList(forms::ComboBox& combo, const QString& entry) {
        const int target = combo.findText(entry);
        ASSERT_GE(target, 0);
        combo.showPopup();
        QAbstractItemView* view = combo.view();
        const QModelIndex item = view->model()->index(target, 0);
        view->scrollTo(item);
        const QRect rect = view->visualRect(item);
        // An entry can be wider than the visible list. One 300 wide starting at x 0 has its middle
        // at 149; in a viewport 120 wide the click goes to 60 instead.
        QTest::mouseClick(
            view->viewport(), Qt::LeftButton, {},
            QPoint(std::min(rect.center().x(), view->viewport()->width() / 2), rect.center().y()));
        ASSERT_EQ(combo.currentIndex(), target);
    }

    QStringList finishedCourses() const {
        return kvtest::storedRows(machine, "SELECT ID, Code, Description, Grade, Credits, "
                                           "Requirement, Completed FROM \"COURSE - Finished\";");
    }
};

// The same navigator label is clicked three times, and what it opens depends on what is stored by
// then: the sheet without dates, the new-session dialog with dates but no session, the Current
// Session window after that. The steps therefore build on each other and cannot be reordered.
TEST_F(FirstUseTest, FromTheMainWindowToTheFirstSession) {
    machine.setNow(QDateTime(QDate(2026, 8, 20), QTime(9, 0)));
    kv::Main(QString());
    kv::frmMain& main = kv::MainForm();
    ASSERT_TRUE(main.isVisible());
    machine.boxes.clear();

    // "Current Session" without semester dates asks to set them; Yes opens the sheet on them.
    machine.answers = {vb::vbYes};
    // The answer has to be queued before this click, because the question is asked while the click
    // is being handled.
    kvtest::click(main.lblNavigator[1]);
    ASSERT_EQ(machine.prompts().size(), 1);
    EXPECT_TRUE(machine.prompts()[0].startsWith(q("Semester dates are not set")));
    kv::frmSetup* sheet = shown<kv::frmSetup>();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->Caption(), q("General Information Sheet"));
    EXPECT_EQ(sheet->SSTab1.Tab(), 2);

    kvtest::pickDateWith(sheet->btnShlSemesterBegin[0], QDate(2026, 9, 1));
    kvtest::pickDateWith(sheet->btnShlSemesterEnd[0], QDate(2026, 12, 18));
    kvtest::pickDateWith(sheet->btnShlSemesterBegin[2], QDate(2027, 1, 19));
    kvtest::pickDateWith(sheet->btnShlSemesterEnd[2], QDate(2027, 5, 14));
    kvtest::type(*sheet->tbxShlName.editor(), q("state university"));
    kvtest::click(sheet->btnApply);

    kvtest::chooseTab(sheet->SSTab1, 0);
    kvtest::type(*sheet->tbxPrsFirst.editor(), q("ann"));
    for (forms::TextBox* box :
         {&sheet->tbxPrsCRCore, &sheet->tbxPrsCRMajor, &sheet->tbxPrsCRElective}) {
        // Emptied first so that the typed 40 is the whole content, whatever the box held before.
        box->setText(QString());
        kvtest::type(*box->editor(), q("40"));
    }
    kvtest::click(sheet->btnApply);

    kvtest::chooseTab(sheet->SSTab1, 1);
    kvtest::type(*sheet->tbxPastCode.editor(), q("bio101"));
    kvtest::type(*sheet->tbxPastDescription.editor(), q("biology"));
    kvtest::type(*sheet->tbxPastCredits.editor(), q("3"));
    pickFromList(sheet->cbxPastRequirement, q("Core requirement"));
    pickFromList(sheet->cbxPastSession, q("2026 Spring"));
    pickFromList(sheet->cbxPastGrade, q("A"));
    kvtest::click(sheet->cmdPastAdd);
    // An emptied description shows that the course was accepted; an entry that cannot be saved
    // stays in the form.
    EXPECT_EQ(sheet->tbxPastDescription.Text(), QString());
    // The QPointer turns null when the sheet is destroyed, which the plain pointer cannot show.
    // After settle, sheet must not be used again.
    QPointer<kv::frmSetup> closing(sheet);
    kvtest::click(sheet->cmdClose);
    settle();
    EXPECT_TRUE(closing.isNull());
    // Still only the question about the dates: applying twice, adding the course and closing
    // raised no further message.
    EXPECT_TRUE(machine.prompts().size() == 1) << machine.prompts().join(q(" | ")).toStdString();

    // With the dates set and no session, "Current Session" offers the sessions of today.
    kvtest::click(main.lblNavigator[1]);
    kv::frmNewSession* dialog = shown<kv::frmNewSession>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->optSession[0].isEnabled());
    EXPECT_FALSE(dialog->optSession[1].isEnabled());
    QTest::mouseClick(&dialog->optSession[0], Qt::LeftButton, {},
                      QPoint(6, dialog->optSession[0].height() / 2));
    kvtest::click(dialog->cmdSelect);
    settle();
    EXPECT_EQ(shown<kv::frmNewSession>(), nullptr);
    EXPECT_EQ(main.Caption(), q("Kestrova\u2122-Fall 2026"));
    EXPECT_FALSE(main.SHDates.Enabled());

    // Now the navigator opens the Current Session window on its first tab.
    kvtest::click(main.lblNavigator[1]);
    kv::frmCurrent* current = shown<kv::frmCurrent>();
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->Caption(), q("Current Session"));
    EXPECT_EQ(current->SSTab1.Tab(), 0);

    // The hive and the data file hold what the user entered.
    const QString hive = QString::fromUtf8(kvtest::readAll(machine.root() + q("/user.reg")));
    for (const char* value : {"\"b0\"=\"09/01/26\"", "\"e0\"=\"12/18/26\"", "\"b2\"=\"01/19/27\"",
                              "\"e2\"=\"05/14/27\"", "\"CurSession\"=\"Fall 2026\"",
                              "\"First\"=\"Ann\"", "\"Name\"=\"State University\""})
        EXPECT_TRUE(hive.contains(q(value))) << value;
    // The code is stored in capitals and the description with a capital first letter. Grade A is
    // stored as 40, followed by 3 credits and 3 for the core requirement.
    EXPECT_EQ(finishedCourses(), QStringList{q("1|BIO101|Biology|40|3|3|2026 Spring")});
}

} // namespace
