// A student's education file made in the information sheet's past-course form, then looked at
// and corrected in the Summary reached from the main window, and the data file read back.
#include "organizer/app/Startup.h"
#include "organizer/core/DataFile.h"
#include "organizer/core/Settings.h"
#include "organizer/education/frmSetup.h"
#include "organizer/mainwin/frmMain.h"
#include "organizer/session/frmCurrent.h"
#include "organizer/session/frmNewSession.h"
#include "tests/support/StoredRows.h"
#include "tests/organizer/education/SummaryFixture.h"

#include <gtest/gtest.h>
#include <QAbstractItemView>

namespace {

using kvtest::q;

// Fixture for a scenario that starts the program and reaches the information sheet and the Summary
// by clicking. It works on the shipped files, and the globals are reset both before and after a
// test, so nothing carries over to the next.
class SummaryScenarioTest : public kvtest::MachineTest {
protected:
    void SetUp() override {
        kvtest::resetOrganizerGlobals();
        machine.installShippedFiles();
        kv::ProvideCurrentSessionWindow();
        kv::ProvideSetupWindow();
        kv::ProvideNewSessionWindow();
        kv::ProvideSummaryWindow();
    }
    void TearDown() override {
        // The test closes the Summary itself, but a failed ASSERT can leave it open. Deleting a
        // null pointer does nothing, so this line suits both ends; it runs before the globals are
        // reset.
        delete kv::SummaryForm.loaded();
        kvtest::resetOrganizerGlobals();
    }

    // Walks the top-level widgets and gives back the first visible one of type W, or null. A
    // window that exists but is hidden does not count, so the same call also proves that a window
    // has gone.
    template <class W> static W* shown() {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* w = qobject_cast<W*>(top); w && w->isVisible())
                return w;
        return nullptr;
    }
    // Qt holds back deleteLater() until control returns to an event loop, and none runs between
    // the steps of a test. Sending the deferred deletes by hand destroys closed windows at this
    // point.
    static void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    // One course as the user enters it: texts to type, and list entries spelled as the lists show
    // them. A null from means the course was taken here and is no transfer.
    struct PastCourse {
        const char* code;
        const char* description;
        const char* credits;
        const char* requirement;
        const char* session;
        const char* grade;
        const char* from;
    };
    static void addPastCourse(kv::frmSetup& sheet, const PastCourse& c) {
        kvtest::type(*sheet.tbxPastCode.editor(), QString::fromLatin1(c.code));
        kvtest::type(*sheet.tbxPastDescription.editor(), QString::fromLatin1(c.description));
        kvtest::type(*sheet.tbxPastCredits.editor(), QString::fromLatin1(c.credits));
        kvtest::SummaryTest::pickFromList(sheet.cbxPastRequirement, QString::fromLatin1(c.requirement));
        kvtest::SummaryTest::pickFromList(sheet.cbxPastSession, QString::fromLatin1(c.session));
        kvtest::SummaryTest::pickFromList(sheet.cbxPastGrade, QString::fromLatin1(c.grade));
        if (c.from) {
            // Without a point QTest clicks the middle of the widget. This click aims 6 pixels from
            // the left edge at half height. The school is typed after the box is ticked.
            QTest::mouseClick(&sheet.chkIsTransfer, Qt::LeftButton, {},
                              QPoint(6, sheet.chkIsTransfer.height() / 2));
            kvtest::type(sheet.cbxPastFrom, QString::fromLatin1(c.from));
        }
        kvtest::click(sheet.cmdPastAdd);
    }

    QStringList fileRows(const char* sql) const { return kvtest::storedRows(machine, sql); }
};

// Each stage builds on the records the one before it left. The six courses get IDs 1 to 6 in the
// order they are entered, and later steps rely on those numbers.
TEST_F(SummaryScenarioTest, ThreeSessionsLookedAtAndCorrected) {
    // The clock is set before kv::Main starts, to a day after the latest session entered below.
    machine.setNow(QDateTime(QDate(2026, 8, 20), QTime(9, 0)));
    kv::Main(QString());
    kv::frmMain& main = kv::MainForm();
    ASSERT_TRUE(main.isVisible());
    // Boxes shown during the start are dropped, so the later checks for an empty list cover just
    // the steps of this test.
    machine.boxes.clear();

    // The information sheet: the requirements, then the past courses of three sessions.
    kvtest::click(main.lblNavigator[0]);
    kv::frmSetup* sheet = shown<kv::frmSetup>();
    ASSERT_NE(sheet, nullptr);
    kvtest::chooseTab(sheet->SSTab1, 0);
    kvtest::type(*sheet->tbxPrsFirst.editor(), q("ann"));
    // The boxes are emptied first so that the typed 30 is their whole content. Three times 30
    // gives the 90 needed credits the Summary shows.
    for (forms::TextBox* box :
         {&sheet->tbxPrsCRCore, &sheet->tbxPrsCRMajor, &sheet->tbxPrsCRElective}) {
        box->setText(QString());
        kvtest::type(*box->editor(), q("30"));
    }
    kvtest::click(sheet->btnApply);
    kvtest::chooseTab(sheet->SSTab1, 1);
    const PastCourse courses[] = {
        {"mat101", "algebra", "3", "Major requirement", "2024 Fall", "D", nullptr},
        {"eng101", "english", "3", "Core requirement", "2024 Fall", "B", nullptr},
        {"mat101", "algebra", "3", "Major requirement", "2025 Spring", "A", nullptr},
        {"his101", "history", "4", "Core requirement", "2025 Spring", "B+", "city college"},
        {"art101", "drawing", "2", "Free elective", "2025 Fall", "Pass", nullptr},
        {"phy101", "physics", "4", "Free elective", "2025 Fall", "Failed", nullptr},
    };
    for (const PastCourse& c : courses)
        addPastCourse(*sheet, c);
    kvtest::click(sheet->cmdClose);
    settle();
    ASSERT_TRUE(machine.boxes.empty()) << machine.prompts().join(q(" | ")).toStdString();

    // The navigator's third item: the Summary on its general tab.
    kvtest::click(main.lblNavigator[2]);
    kv::frmSummary* w = shown<kv::frmSummary>();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->tabSummaryMain.Tab(), 0);
    EXPECT_TRUE(machine.boxes.empty()) << machine.prompts().join(q(" | ")).toStdString();
    // 3 + 3 + 3 + 4 + 0 + 2 credits; the grades weigh (10*3 + 30*3 + 40*3 + 35*4) / 13 points.
    const QStringList general = {q("90"),          q("15"),          q("2024 Fall"),
                                 q("3 completed"), q("      $0.00"), q("2.92")};
    // The two algebra courses both count. The points add up to 380, and 380 / 13 = 29.23 is shown
    // as 2.92; the passed and the failed course stay out of the average. Six courses in three
    // sessions read as 3 completed.
    for (int i = 0; i <= 5; ++i)
        EXPECT_EQ(w->General.lblShoSumRes[i].Caption(), general[i]) << i;

    // The credits still needed by requirement.
    kvtest::chooseTab(w->tabSummaryMain, 1);
    kv::SummaryEducationTab& edu = w->Education;
    EXPECT_EQ(edu.lbxEduCourse.ListCount(), 6);
    // Core has 3 + 4 credits, so 30 - 7 = 23 are left. Major has 3 + 3, leaving 24, and the
    // electives have 2 + 0, leaving 28.
    EXPECT_EQ(edu.lblEduSummaryLeftCore.Caption(), q("23"));
    EXPECT_EQ(edu.lblEduSummaryLeftMajor.Caption(), q("24"));
    EXPECT_EQ(edu.lblEduSummaryLeftElective.Caption(), q("28"));
    EXPECT_EQ(edu.lblEduSummaryLeftTotal.Caption(), q("75"));
    // The code typed in small letters is listed in capitals, and the names come back capitalised.
    kvtest::pick(edu.lbxEduCourse, q("HIS101    History"));
    EXPECT_EQ(edu.lblEduDetailTransferFrom.Caption(), q("Trsf. from City College"));

    // The first algebra (the D) corrected to a C; the failed physics removed.
    const QString algebra = q("MAT101    Algebra");
    // Both algebra lines read the same, so the text cannot tell them apart. The item data holds
    // the record's ID, and 1 is the course entered first.
    for (int i = 0; i < edu.lbxEduCourse.ListCount(); ++i)
        if (edu.lbxEduCourse.List(i) == algebra && edu.lbxEduCourse.ItemData(i) == 1)
            kvtest::SummaryTest::pickAt(edu.lbxEduCourse, i);
    EXPECT_EQ(edu.lblEduDetailSession.Caption(), q("2024 Fall"));
    // The handler is set up before the click on Edit because the editor is opened, used and closed
    // within that click; the new grade is expected right after it.
    kvtest::SummaryTest::whenShown<kv::frmEditCourse>([](kv::frmEditCourse& e) {
        EXPECT_EQ(e.cbxGrade.Text(), q("D"));
        kvtest::SummaryTest::pickFromList(e.cbxGrade, q("C"));
        kvtest::click(e.cmdApply);
    });
    kvtest::click(w->btnEdit);
    EXPECT_EQ(edu.lblEduDetailGrade.Caption(), q("C"));
    kvtest::pick(edu.lbxEduCourse, q("PHY101    Physics"));
    kvtest::click(w->btnRemove);
    EXPECT_EQ(edu.lbxEduCourse.ListCount(), 5);
    // The failed course had earned no credits, so taking it away leaves the 28 as it was.
    EXPECT_EQ(edu.lblEduSummaryLeftElective.Caption(), q("28"));

    // An aid record, made by the session's own statement, corrected in its editor.
    kv::MainDb->Execute(q("INSERT INTO [FINANCIAL AID] VALUES (1, \"State Fund\", \"\", \"\", "
                          "\"\", \"\", \"\", \"State Aid\", \"2025 Fall\", 900);"),
                        jet::dbFailOnError);
    // The statement above wrote straight to the table, so the list has to be loaded again before
    // the new record can be picked.
    w->FinancialAid.LoadAidList(q("All Semesters"));
    kvtest::chooseTab(w->tabSummaryMain, 2);
    // A line of the aid list is the source padded to 40 characters, followed by the record's ID.
    kvtest::pick(w->FinancialAid.lbxFASource, q("State Fund").leftJustified(40) + q("1"));
    kvtest::SummaryTest::whenShown<kv::frmEditFinance>([](kv::frmEditFinance& e) {
        kvtest::choose(e.cbxType, q("Federal Aid"));
        kvtest::type(e.tbxContact, q("mr. lee"));
        kvtest::click(e.cmdApply);
    });
    // The same Edit button opens the aid editor now, because the financial aid tab is in front.
    kvtest::click(w->btnEdit);
    EXPECT_EQ(w->FinancialAid.lblFADetailType.Caption(), q("Federal Aid"));
    EXPECT_EQ(w->FinancialAid.lblFADetailContact.Caption(), q("Mr. Lee"));
    // Nothing had been shown when the Summary opened, so these are the boxes of the three changes
    // in order: course edited, course removed, aid edited.
    EXPECT_EQ(machine.prompts(), (QStringList{q("Record updated successfully."),
                                              q("Confirm permanent record removal."),
                                              q("Record updated successfully.")}));

    kvtest::click(w->btnClose);
    settle();
    EXPECT_EQ(shown<kv::frmSummary>(), nullptr);
    EXPECT_EQ(kv::OpenWorkspaceCount, 0);
    // Grades are stored as points times ten, so the corrected C is 20. Requirements are 1 for
    // major, 2 for elective and 3 for core, and a transfer is stored as -1. ID 6, the removed
    // physics, is missing and the other IDs are unchanged.
    EXPECT_EQ(fileRows("SELECT ID, Code, Grade, Credits, Requirement, Completed, Transfer "
                       "FROM \"COURSE - Finished\" ORDER BY ID;"),
              (QStringList{q("1|MAT101|20|3|1|2024 Fall|0"), q("2|ENG101|30|3|3|2024 Fall|0"),
                           q("3|MAT101|40|3|1|2025 Spring|0"),
                           q("4|HIS101|35|4|3|2025 Spring|-1"),
                           q("5|ART101|0|2|2|2025 Fall|0")}));
    EXPECT_EQ(fileRows("SELECT ID, Institution, Kind, Applied, Received, Contact "
                       "FROM \"FINANCIAL AID\";"),
              QStringList{q("1|State Fund|Federal Aid|2025 Fall|900|Mr. Lee")});
}

} // namespace
