#include "tests/organizer/session/CourseRows.h"
#include "tests/organizer/session/SessionFixture.h"

namespace {

using namespace kvtest;

const QString Updated = QStringLiteral("Record updated successfully.");
const QString FailedSave = QStringLiteral("Error: 1016\r\nCannot save due to an error.");
const QString Empty = QStringLiteral("      $0.00");

QString missing(const char* name) {
    return QStringLiteral("Following required antry has been left empty:\r[") +
           QString::fromLatin1(name) + QStringLiteral("]\r\rEntry could not be saved.");
}

class FinancialAid : public SessionTest {
protected:
    QStringList aidRows() const {
        return storedRows(machine, "SELECT ID, Institution, Address1, Address2, Phone, Ext, "
                                   "Contact, Kind, Applied, Received FROM \"FINANCIAL AID\" "
                                   "ORDER BY ID;");
    }
    static void addAid(int id, const char* institution, const char* kind, const char* applied,
                       long long received, const char* address = "1 Main St") {
        execute(QStringLiteral("INSERT INTO [FINANCIAL AID] VALUES (%1, %2, %3, \"Town\", "
                               "\"(555) 000-1111\", \"12\", \"Ann\", %4, %5, %6);")
                    .arg(id)
                    .arg(kv::Quote(QString::fromUtf8(institution)), kv::Quote(QString::fromLatin1(address)),
                         kv::Quote(QString::fromLatin1(kind)), kv::Quote(QString::fromLatin1(applied)))
                    .arg(received));
    }
    kv::frmCurrent& openAid() {
        kv::frmCurrent& w = open(4);
        return w;
    }
    // A new item typed into the detail, not yet added.
    static void typeItem(kv::frmCurrent& w, const char* institution, const char* kind,
                         const char* session, const char* amount) {
        kv::FinancialAidTab& t = w.FinancialAid;
        click(t.cmdFANew);
        type(t.cbxFASource, QString::fromLatin1(institution));
        type(t.tbxFAAddress1, QStringLiteral("12 elm st"));
        type(t.tbxFAPhone, QStringLiteral("5551234567"));
        if (*kind)
            choose(t.cbxFAType, QString::fromLatin1(kind));
        if (*session)
            choose(t.cbxFASession, QString::fromLatin1(session));
        t.tbxFAAmount.setText(QString()); // emptied, as New does not clear after a refusal
        type(t.tbxFAAmount, QString::fromLatin1(amount));
        type(t.tbxFAContact, QStringLiteral("ann")); // the amount takes its display form
    }
    static QStringList summary(kv::frmCurrent& w) {
        kv::FinancialAidTab& t = w.FinancialAid;
        return {t.lblFASummaryGrants.Caption(), t.lblFASummaryULoans.Caption(),
                t.lblFASummarySLoans.Caption(), t.lblFASummaryScholarships.Caption(),
                t.lblFASummaryTotal.Caption()};
    }
    static QStringList lines(kv::frmCurrent& w) {
        QStringList l;
        for (int i = 0; i < w.FinancialAid.lbxFAItems.ListCount(); ++i)
            l << w.FinancialAid.lbxFAItems.List(i);
        return l;
    }
};

TEST_F(FinancialAid, ANewDataFileShowsNoAid) {
    kv::frmCurrent& w = openAid();
    EXPECT_EQ(w.FinancialAid.lbxFAItems.ListCount(), 0);
    EXPECT_EQ(summary(w), (QStringList{Empty, "0", "0", "0", Empty}));
    EXPECT_FALSE(w.cmdNew.isEnabled());
    EXPECT_FALSE(w.cmdApply.isEnabled());
    EXPECT_FALSE(w.cmdRemove.isEnabled());
}

// The first item gets ID 1, "Current" becomes the session year first, the line carries the
// institution in 40 characters and the ID, and the summary adds it up.
TEST_F(FinancialAid, AddStoresTheFirstItem) {
    kv::frmCurrent& w = openAid();
    kv::FinancialAidTab& t = w.FinancialAid;
    typeItem(w, "state bank", "State Aid", "Current", "1500");
    EXPECT_EQ(t.tbxFAAmount.Text(), QStringLiteral("  $1,500.00"));
    EXPECT_FALSE(w.cmdApply.isEnabled()); // a new item is stored with Add
    t.cbxFASession.setText(QStringLiteral("  CURRENT "));
    click(t.cmdFAAdd);
    EXPECT_EQ(prompts(), QStringList{Updated});
    EXPECT_EQ(aidRows(), QStringList{QStringLiteral(
                             "1|State Bank|12 Elm St||(555) 123-4567||Ann|State Aid|2026 Fall|1500")});
    EXPECT_EQ(lines(w), QStringList{QStringLiteral("State Bank").leftJustified(40) + "1"});
    EXPECT_EQ(t.lbxFAItems.ItemData(0), 1);
    EXPECT_EQ(summary(w),
              (QStringList{"  $1,500.00", "0", "0", "0", "  $1,500.00"}));
    EXPECT_EQ(t.tbxFAItemID.Text(), QStringLiteral("-1"));
    EXPECT_TRUE(t.cbxFASource.Text().isEmpty());
    EXPECT_FALSE(t.cmdFAAdd.isEnabled());
    EXPECT_TRUE(t.cmdFANew.isEnabled());
}

// The last failing check names the entry; nothing is written, and Add says it did not save.
TEST_F(FinancialAid, MissingEntriesAreNamed) {
    const struct {
        const char *kind, *amount, *name;
    } cases[] = {
        {"", "", "Amount received"},
        {"", "100", "Type of Financial Aid source"},
        {"Scholarship", "0", "Amount received"},
    };
    kv::frmCurrent& w = openAid();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        machine.boxes.clear();
        typeItem(w, "Fund", c.kind, "Current", c.amount);
        click(w.FinancialAid.cmdFAAdd);
        ASSERT_EQ(machine.boxes.size(), 2u) << prompts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(machine.boxes[0].prompt, missing(c.name));
        EXPECT_EQ(machine.boxes[0].title, QStringLiteral("Error while save"));
        EXPECT_EQ(machine.boxes[0].buttons, vb::vbCritical);
        EXPECT_EQ(machine.boxes[1].prompt, FailedSave);
    }
    EXPECT_TRUE(aidRows().empty());
}

// The summary covers the current session by kind whatever the list shows; Federal and State
// aid share a line.
TEST_F(FinancialAid, TheSummaryAddsTheSessionsAidByKind) {
    addAid(1, "Fed", "Federal Aid", "2026 Fall", 2000);
    addAid(2, "State", "State Aid", "2026 Fall", 500);
    addAid(3, "Bank", "Unsubsidized Loan", "2026 Fall", 1200);
    addAid(4, "Bank", "Subsidized Loan", "2026 Fall", 300);
    addAid(5, "Club", "Scholarship", "2026 Fall", 250);
    addAid(6, "Old", "Scholarship", "2026 Spring", 9000);
    addAid(7, "Big", "Unsubsidized Loan", "2026 Fall", 5000000000LL);
    kv::frmCurrent& w = openAid();
    EXPECT_EQ(summary(w), (QStringList{"  $2,500.00", "$5000001,200.00", "    $300.00",
                                       "    $250.00", "$5000004,250.00"}));
    EXPECT_EQ(lines(w).size(), 6);
    // On its caption, as a user clicks it.
    forms::CheckBox& all = w.FinancialAid.chkFAAllAid;
    QTest::mouseClick(&all, Qt::LeftButton, {}, QPoint(8, all.height() / 2));
    EXPECT_EQ(w.FinancialAid.chkFAAllAid.Value(), 1);
    EXPECT_EQ(lines(w).size(), 7);
    EXPECT_EQ(summary(w)[4], QStringLiteral("$5000004,250.00"));
}

// A selected line loads its own item by the ID it carries, even where its text cannot give
// the ID back; Apply updates it and stays enabled; Remove deletes it.
TEST_F(FinancialAid, SelectedItemsApplyAndRemove) {
    const QByteArray longName(45, 'L');
    addAid(12345, longName.constData(), "Scholarship", "2026 Fall", 100);
    addAid(2, "Short", "Scholarship", "2026 Fall", 200);
    kv::frmCurrent& w = openAid();
    kv::FinancialAidTab& t = w.FinancialAid;
    ASSERT_EQ(lines(w).size(), 2);
    EXPECT_EQ(lines(w)[0], QString::fromLatin1(longName.left(40)) + "12345");
    pick(t.lbxFAItems, lines(w)[0]);
    EXPECT_EQ(t.tbxFAItemID.Text(), QStringLiteral("12345"));
    EXPECT_EQ(t.tbxFAAmount.Text(), QStringLiteral("    $100.00"));
    EXPECT_TRUE(w.cmdRemove.isEnabled());
    EXPECT_FALSE(w.cmdApply.isEnabled());
    type(t.tbxFAAmount, QStringLiteral("7"));
    EXPECT_TRUE(w.cmdApply.isEnabled());
    EXPECT_TRUE(w.cmdRemove.isEnabled()); // the amount keeps Remove
    click(w.cmdApply);
    EXPECT_EQ(prompts(), QStringList{Updated});
    EXPECT_TRUE(w.cmdApply.isEnabled());
    EXPECT_EQ(aidRows()[1], QStringLiteral("12345|") + QString::fromLatin1(longName) +
                                "|1 Main St|Town|(555) 000-1111|12|Ann|Scholarship|2026 Fall|1007");

    pick(t.lbxFAItems, lines(w)[1]);
    machine.answers.push_back(vb::vbOK);
    click(w.cmdRemove);
    EXPECT_EQ(aidRows().size(), 1u);
    EXPECT_EQ(lines(w).size(), 1);
    EXPECT_EQ(t.tbxFAItemID.Text(), QStringLiteral("-1"));
    EXPECT_FALSE(w.cmdRemove.isEnabled());
    // After Apply the tab stays changed; the window still closes.
    machine.answers.push_back(vb::vbNo);
    EXPECT_TRUE(closeWindow(w));
}

// Choosing a known institution fills its address data and leaves type, session and amount.
TEST_F(FinancialAid, AKnownInstitutionFillsItsAddress) {
    addAid(1, "Credit Union", "Subsidized Loan", "2025 Fall", 100, "9 Oak Rd");
    kv::frmCurrent& w = openAid();
    kv::FinancialAidTab& t = w.FinancialAid;
    click(t.cmdFANew);
    choose(t.cbxFAType, QStringLiteral("Scholarship"));
    choose(t.cbxFASource, QStringLiteral("Credit Union"));
    EXPECT_EQ(t.tbxFAAddress1.Text(), QStringLiteral("9 Oak Rd"));
    EXPECT_EQ(t.tbxFAPhone.Text(), QStringLiteral("(555) 000-1111"));
    EXPECT_EQ(t.tbxFAExtension.Text(), QStringLiteral("12"));
    EXPECT_EQ(t.tbxFAContact.Text(), QStringLiteral("Ann"));
    EXPECT_EQ(t.cbxFAType.Text(), QStringLiteral("Scholarship"));
    EXPECT_EQ(t.tbxFAAmount.Text(), QStringLiteral("$0.00"));
    // The institution box takes 30 characters and no key after them, Backspace included.
    t.cbxFASource.setText(QString(30, QLatin1Char('A')));
    press(t.cbxFASource, Qt::Key_B);
    press(t.cbxFASource, Qt::Key_Backspace);
    EXPECT_EQ(t.cbxFASource.Text(), QString(30, QLatin1Char('A')));
}

// A lost count of the last ID cannot give two items one ID, and an amount beyond what an
// amount holds is refused: both write nothing.
TEST_F(FinancialAid, WritesThatCannotBeKeptAreRefused) {
    addAid(1, "First", "Scholarship", "2026 Fall", 100);
    execute(QStringLiteral("UPDATE MSysKVQueries SET SQL = \"SELECT Max([Nothing]) AS MaxID FROM "
                           "[FINANCIAL AID];\" WHERE Name = \"FAID - Get Last ID\";"));
    kv::frmCurrent& w = openAid();
    typeItem(w, "Second", "Scholarship", "Current", "50");
    click(w.FinancialAid.cmdFAAdd);
    ASSERT_EQ(prompts().size(), 2);
    EXPECT_EQ(prompts()[1], FailedSave);
    EXPECT_EQ(aidRows().size(), 1u);

    machine.boxes.clear();
    w.FinancialAid.tbxFAAmount.setMaxLength(0);
    w.FinancialAid.tbxFAAmount.setText(QStringLiteral("99999999999999999999"));
    click(w.FinancialAid.cmdFAAdd);
    ASSERT_EQ(prompts().size(), 2);
    EXPECT_EQ(prompts()[1], FailedSave);
    EXPECT_EQ(aidRows().size(), 1u);
}

} // namespace
