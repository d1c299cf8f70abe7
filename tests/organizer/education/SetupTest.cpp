/*
 * Drives the General Information Sheet through its own boxes, buttons and tabs and compares what
 * it shows with what the store then holds. The tests put their values into kv::UserData,
 * kv::SchoolData and kv::SemesterDates before openSheet, because the sheet is filled while it
 * opens. Personal and school boxes reach the store through Apply, while a semester date is stored
 * as soon as its button is used. Stored data is read back through the Load functions rather than
 * from the records in memory.
 */
#include "common/DateText.h"
#include "organizer/core/Messages.h"
#include "tests/organizer/education/SetupFixture.h"
#include "tests/support/HiveReplaces.h"

#include <QFontInfo>
#include <QMap>

namespace {

using kvtest::q;
using kvtest::SetupTest;

// Caption of a date button that holds no date. The same word can stand in the stored record, so a
// missing date may be stored either as empty text or as this word.
const QString Set = QStringLiteral("Set");

QStringList stored() {
    const kv::SemesterDatesRecord d = kv::LoadSemesterDates();
    return {d.b0, d.e0, d.b2, d.e2};
}

// Index 0 is the Fall and index 2 the Spring. The order is that of stored(), so the two lists can
// be compared directly.
QStringList captions(const kv::frmSetup& w) {
    return {w.btnShlSemesterBegin[0].Caption(), w.btnShlSemesterEnd[0].Caption(),
            w.btnShlSemesterBegin[2].Caption(), w.btnShlSemesterEnd[2].Caption()};
}

TEST_F(SetupTest, OpensOnTheStartPageFilledFromTheRecords) {
    kv::UserData.First = q("Ann");
    kv::UserData.MI = q("B");
    kv::UserData.UndGPA = 3.5f;
    kv::SchoolData.R_Core = 40;
    kv::SchoolData.Zip = q("123");
    kv::SemesterDates.b0 = q("09/01/26");
    // The first-year label takes its year from a finished course: the semester text 1994 Fall
    // gives 1994.
    execute(QStringLiteral("INSERT INTO [COURSE - Finished] VALUES (1, \"C1\", \"Course\", "
                           "\"Unknown\", 30, 3, 3, \"1994 Fall\", 0, \" \");"));
    kv::frmSetup& w = openSheet(0);
    EXPECT_EQ(w.Caption(), q("General Information Sheet"));
    EXPECT_EQ(w.SSTab1.Tab(), 0);
    EXPECT_EQ(w.tbxPrsFirst.Text(), q("Ann"));
    EXPECT_EQ(w.tbxPrsUndGPA.Text(), q("3.5"));
    EXPECT_EQ(w.chkPrsUndGPA.Value(), 1);
    EXPECT_TRUE(w.fraPrsUnd.isEnabled());
    EXPECT_EQ(w.lblPrsFirstYear.Caption(), q("1994"));
    EXPECT_EQ(w.tbxPrsCRCore.Text(), q("40"));
    EXPECT_EQ(w.tbxShlZIP.Text(), q("123"));
    EXPECT_EQ(captions(w), (QStringList{"09/01/26", Set, Set, Set}));
    EXPECT_FALSE(w.btnApply.isEnabled());
    EXPECT_EQ(kv::OpenWorkspaceCount, 1);

    chooseSheetTab(w, 1);
    EXPECT_FALSE(w.btnApply.isVisible());
    chooseSheetTab(w, 2);
    EXPECT_TRUE(w.btnApply.isVisible());
    EXPECT_TRUE(w.btnShlSemesterBegin[0].isEnabled());
    w.cmdClose.click();
    // Closing only schedules the deletion of the window. The deferred delete is delivered by hand
    // here, because no event loop runs; without it loaded() would still give the old sheet.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(kv::SetupForm.loaded(), nullptr);
    EXPECT_EQ(kv::OpenWorkspaceCount, 0);

    // With a session in progress the School tab opens with every date button disabled.
    kv::SemesterDates.CurSession = q("Fall 2026");
    kv::frmSetup& again = openSheet(2);
    EXPECT_EQ(again.SSTab1.Tab(), 2);
    again.btnShlSemesterBegin.forEach(
        [](int, forms::CommandButton& b) { EXPECT_FALSE(b.isEnabled()); });
    again.btnShlSemesterEnd.forEach(
        [](int, forms::CommandButton& b) { EXPECT_FALSE(b.isEnabled()); });
    EXPECT_EQ(again.lblPrsFirstYear.Caption(), q("1994"));
}

TEST_F(SetupTest, KeyFiltersBuildWhatTheBoxesShow) {
    kv::frmSetup& w = openSheet(0);
    // The text in before is set in one go, while typed is sent key by key, so the filter sees each
    // key against the text shown at that moment. For 3579 the box goes 3., 3.5, 3.57 and then
    // refuses the 9; for 45 the 4 alone gives 4.00 and the 5 is dropped.
    const struct {
        const char* rule;
        forms::TextBox* box;
        const char* before;
        const char* typed; // "\b" is Backspace
        const char* shown;
    } cases[] = {
        {"GPA from digits", &w.tbxPrsUndGPA, "", "3579", "3.57"},
        {"GPA 4 is 4.00 and no more", &w.tbxPrsUndGPA, "", "45", "4.00"},
        {"GPA 5 to 9 cannot begin", &w.tbxPrsUndGPA, "", "5", ""},
        {"GPA Backspace empties", &w.tbxPrsUndGPA, "3.57", "\b", ""},
        {"GPA letters do nothing", &w.tbxPrsUndGPA, "3.", "x", "3."},
        // The stored 0 is replaced by the first digit typed.
        {"GPA 0 shown, then 3", &w.tbxPrsUndGPA, "0", "3", "3."},
        {"GPA 0 shown, Backspace", &w.tbxPrsUndGPA, "0", "\b", ""},
        {"ZIP plus four", &w.tbxShlZIP, "", "12345-6789", "12345-6789"},
        {"ZIP dash only after five", &w.tbxShlZIP, "", "12-3", "123"},
        {"ZIP sixth digit refused", &w.tbxShlZIP, "", "123456", "12345"},
        // Backspace always corrects, also at five characters.
        {"ZIP Backspace at five", &w.tbxShlZIP, "", "12345\b", "1234"},
        {"M.I. in upper case", &w.tbxPrsMI, "", "m", "M"},
        {"M.I. refuses digits", &w.tbxPrsMI, "", "1", ""},
        {"credits digits only", &w.tbxPrsCRCore, "", "4a2", "42"},
        {"degree in upper case", &w.tbxPrsDegree, "", "b.sc", "B.SC"},
        {"major capitalised", &w.tbxPrsMajor, "", "computer science", "Computer Science"},
        {"state in upper case", &w.tbxShlState, "", "ny", "NY"},
        {"first name keeps no blank", &w.tbxPrsFirst, "", "ann marie", "Annmarie"},
    };
    // The one name typed with a blank is ann marie, so the whole table leaves a single prompt. The
    // blank in computer science goes into the major and gives none.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        c.box->setText(q(c.before));
        // A box can take the focus only on the visible tab, so the two School boxes need tab 2 and
        // the others tab 0.
        w.SSTab1.setTab(c.box == &w.tbxShlZIP || c.box == &w.tbxShlState ? 2 : 0);
        for (const char* k = c.typed; *k; ++k) {
            // The focus is set again for each key because a filter may move it on, as the M.I. box
            // does after its letter.
            c.box->editor()->setFocus();
            if (*k == '\b')
                QTest::keyClick(c.box->editor(), Qt::Key_Backspace);
            else
                QTest::keyClicks(c.box->editor(), QString(QLatin1Char(*k)));
        }
        EXPECT_EQ(c.box->Text(), q(c.shown));
    }
    // Each blank typed into a name gave message 1031; M.I. moved on to the last name.
    EXPECT_EQ(prompts().count(), 1);
    w.tbxPrsMI.setText(QString());
    type(*w.tbxPrsMI.editor(), q("q"));
    EXPECT_TRUE(w.tbxPrsLast.editor()->hasFocus());
}

TEST_F(SetupTest, ApplyStoresPersonalAndSchoolRecords) {
    kv::SchoolData.Name = q("Old School");
    kv::SaveSchoolData();
    kv::frmSetup& w = openSheet(0);
    type(*w.tbxPrsFirst.editor(), q("ann"));
    type(*w.tbxPrsCRCore.editor(), q("0"));
    // The box is emptied first, so that the digits typed next stand alone.
    w.tbxPrsCRCore.setText(QString());
    type(*w.tbxPrsCRCore.editor(), q("40"));
    w.tbxPrsCRMajor.setText(QString());
    type(*w.tbxPrsCRMajor.editor(), q("30"));
    w.tbxPrsCRElective.setText(QString());
    type(*w.tbxPrsCRElective.editor(), q("12"));
    EXPECT_TRUE(w.btnApply.isEnabled());
    click(w.btnApply);
    EXPECT_FALSE(w.btnApply.isEnabled());
    const kv::UserDataRecord user = kv::LoadUserData();
    EXPECT_EQ(user.First, q("Ann"));
    EXPECT_EQ(user.MI, q(" ")); // an empty M.I. is one blank
    const kv::SchoolDataRecord school = kv::LoadSchoolData();
    EXPECT_EQ(school.R_Core, 40);
    EXPECT_EQ(school.R_Major, 30);
    EXPECT_EQ(school.R_Free, 12);
    EXPECT_EQ(school.Name, q("Old School")); // the school fields as last stored

    chooseSheetTab(w, 2);
    EXPECT_FALSE(w.btnApply.isEnabled());
    w.tbxShlName.setText(QString());
    type(*w.tbxShlName.editor(), q("state university"));
    type(*w.tbxShlZIP.editor(), q("12345-6789"));
    click(w.btnApply);
    // The ZIP box accepts 12345-6789, but the stored record gives back the first five digits.
    // R_Core is checked again because both tabs write to the same school record.
    const kv::SchoolDataRecord after = kv::LoadSchoolData();
    EXPECT_EQ(after.Name, q("State University"));
    EXPECT_EQ(after.Zip, q("12345"));
    EXPECT_EQ(after.R_Core, 40);
}

// The Personal tab's Apply stores the student's data and the credit requirements together: one
// replace of the hive carries both records, so a kill can never leave one without the other.
TEST_F(SetupTest, PersonalApplyStoresBothRecordsInOneWrite) {
    kv::UserData.First = q("Ann");
    kv::SchoolData.Name = q("Old School");
    kv::SchoolData.R_Core = 30;
    // Both records start out stored with other values, so the checks on First and R_Core pass only
    // if this Apply writes both.
    kv::SaveUserData();
    kv::SaveSchoolData();
    kv::frmSetup& w = openSheet(0);
    w.tbxPrsFirst.setText(QString());
    type(*w.tbxPrsFirst.editor(), q("bea"));
    w.tbxPrsCRCore.setText(QString());
    type(*w.tbxPrsCRCore.editor(), q("42"));
    // Watching begins after the first saves and the typing, so the count covers the click alone.
    // Two separate saves would show as 2 for user.reg.
    kvtest::HiveReplaces replaces(machine.root());
    ASSERT_TRUE(replaces.watching());
    click(w.btnApply);
    EXPECT_EQ(replaces.take(), (QMap<QString, int>{{q("user.reg"), 1}}));
    EXPECT_EQ(kv::LoadUserData().First, q("Bea"));
    EXPECT_EQ(kv::LoadSchoolData().R_Core, 42);
    EXPECT_EQ(kv::LoadSchoolData().Name, q("Old School"));
    // The records in memory are the ones stored, as after each saver.
    EXPECT_EQ(kv::UserData.First, q("Bea"));
    EXPECT_EQ(kv::SchoolData.R_Core, 42);
    EXPECT_TRUE(machine.boxes.empty());
}

// Every box of the school's address shows its text in the fixed-pitch font, the name in bold.
TEST_F(SetupTest, EverySchoolBoxUsesTheFixedPitchFont) {
    kv::frmSetup& w = openSheet(2);
    const struct {
        const char* name;
        forms::TextBox* box;
        bool bold;
    } cases[] = {{"name", &w.tbxShlName, true},
                 {"street", &w.tbxShlStreet, false},
                 {"city", &w.tbxShlCity, false},
                 {"state", &w.tbxShlState, false},
                 {"ZIP code", &w.tbxShlZIP, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.box->FontName(), q("Courier New"));
        EXPECT_EQ(c.box->FontBold(), c.bold);
        // QFontInfo describes the font really matched, so this fails when Courier New is only the
        // requested name and a proportional font stands in for it.
        EXPECT_TRUE(QFontInfo(c.box->editor()->font()).fixedPitch());
    }
}

TEST_F(SetupTest, SemesterDatesFollowTheDayRulesAndAreStoredAtOnce) {
    kv::frmSetup& w = openSheet(2);
    auto& fallBegin = w.btnShlSemesterBegin[0];
    auto& fallEnd = w.btnShlSemesterEnd[0];
    auto& springBegin = w.btnShlSemesterBegin[2];
    auto& springEnd = w.btnShlSemesterEnd[2];

    // An end or a Spring begin needs what comes before it.
    click(fallEnd);
    click(springBegin);
    EXPECT_EQ(prompts(),
              (QStringList{"Cannot set End without the beginning", "Date coulod not be set"}));
    machine.boxes.clear();

    pickWith(fallBegin, {2026, 9, 2});
    EXPECT_EQ(kv::SkipSessionLimits, -1);
    EXPECT_EQ(stored(), (QStringList{"09/02/26", "", Set, ""}));
    const struct {
        QDate end;
        bool accepted;
    } ends[] = {{{2026, 10, 1}, false},
                {{2026, 10, 2}, true}, // 29 and 30 days
                {{2027, 3, 3}, false},
                {{2027, 3, 1}, true}}; // 182 and 180 days
    // A refused end leaves the button at Set, so the next round can pick at once; after an
    // accepted one the date has to be cleared. The order of the cases matters: the last one leaves
    // 03/01/27 as the Fall end, and the Spring steps below are measured against it.
    for (const auto& c : ends) {
        SCOPED_TRACE(c.end.toString().toStdString());
        if (fallEnd.Caption() != Set)
            click(fallEnd); // a date shown is cleared first
        EXPECT_EQ(fallEnd.Caption(), Set);
        machine.boxes.clear();
        pickWith(fallEnd, c.end);
        EXPECT_EQ(fallEnd.Caption(), c.accepted ? common::toSlashDateText(c.end) : Set);
        EXPECT_EQ(prompts(), c.accepted ? QStringList() : QStringList{"This date cannot be set"});
        EXPECT_EQ(kv::LoadSemesterDates().e0, fallEnd.Caption());
    }

    // The Spring begins on the day of the Fall end at the earliest.
    machine.boxes.clear();
    // 27 February lies before the Fall end of 1 March and is refused; 1 March itself is accepted.
    pickWith(springBegin, {2027, 2, 27});
    EXPECT_EQ(springBegin.Caption(), Set);
    EXPECT_EQ(prompts(), QStringList{"Date coulod not be set"});
    pickWith(springBegin, {2027, 3, 1});
    EXPECT_EQ(springBegin.Caption(), q("03/01/27"));
    // The Spring end picker starts two months after the Spring begin's month.
    pickWith(springEnd, {2027, 5, 14});
    EXPECT_EQ(stored(), (QStringList{"09/02/26", "03/01/27", "03/01/27", "05/14/27"}));

    // A new Fall begin after the stored Fall end clears the Fall end, stored at once.
    click(fallBegin);
    // A click on a button that shows a date clears it and stores that at once, without touching
    // the other three.
    EXPECT_EQ(stored(), (QStringList{Set, "03/01/27", "03/01/27", "05/14/27"}));
    pickWith(fallBegin, {2027, 3, 5});
    EXPECT_EQ(captions(w), (QStringList{"03/05/27", Set, "03/01/27", "05/14/27"}));
    EXPECT_EQ(stored(), captions(w));

    // A cancelled pick leaves the button not set.
    click(springBegin);
    cancelWith(springBegin);
    EXPECT_EQ(springBegin.Caption(), Set);
    // The click had already cleared the date, so cancelling the picker does not bring 03/01/27
    // back.
    EXPECT_EQ(kv::LoadSemesterDates().b2, Set);
}

} // namespace
