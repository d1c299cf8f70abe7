/*
 * Builds the financial aid page of the Summary window and keeps its parts in step: the source
 * list, the detail of the chosen line and the sums per kind. LoadAidList is the main path: it
 * fills the list for one session or for all, sums each kind over the same period and then refills
 * the session combo. A click on a line reads its row by the ID kept in the item data; a double
 * click, Enter or Space opens the modal editor. The list and the sums use the one SharedRecordset
 * in turn, so each result is read and released before the next query opens.
 */
#include "organizer/education/SummaryAidTab.h"

#include "organizer/core/DataFile.h"
#include "organizer/core/DbHelpers.h"
#include "organizer/core/InputHelpers.h"
#include "organizer/core/Messages.h"
#include "organizer/core/Settings.h"
#include "organizer/education/EducationRecords.h"
#include "organizer/education/frmEditFinance.h"
#include "organizer/education/frmSummary.h"
#include "platform/forms/Form.h"
#include "platform/runtime/RuntimeError.h"

namespace kv {

using forms::Label;
using summary::text;

namespace {

// The one combo text that means no restriction; LoadAidList compares against it exactly.
const QString AllSemesters = QStringLiteral("All Semesters");

// Row 3 starts at 660 + 3 * 255 = 1425; the constructor adds 120 or 240 to lower rows to set the
// groups apart.
int detailTop(int row) {
    return 660 + row * 255;
}
// Row 4 is the total. Its extra 90 puts it at 1230 while row 3 ends at 1140, which leaves room for
// the rule drawn at 1170.
int summaryTop(int row) {
    return 240 + row * 225 + (row == 4 ? 90 : 0);
}

// The Received sum of the listed items of one kind; Null when there are none.
jet::Value kindSum(const QString& pattern, const QString& period) {
    // Both arguments are LIKE operands: a kind ending in an asterisk takes in every kind that
    // begins so, and a period of * does not narrow the sessions.
    SharedRecordset = OpenRecords(QStringLiteral("SELECT DISTINCTROW Sum(Received) AS [Has Received] "
                                                 "FROM [FINANCIAL AID] WHERE [Kind] LIKE ") +
                                  Quote(pattern) + QStringLiteral(" AND [Applied] LIKE ") +
                                  Quote(period) + QLatin1Char(';'));
    // A Sum without GROUP BY gives one row even when nothing matches, and its value is then Null.
    // The value is taken before the recordset is released.
    const jet::Value sum = SharedRecordset->EOF()
                               ? jet::Value()
                               : SharedRecordset->Fields(QStringLiteral("Has Received"));
    SharedRecordset.reset();
    return sum;
}

} // namespace

// Takes whole dollars; the number becomes plain digits first and CurrencyText gives it the
// currency form.
QString summary::money(long dollars) {
    QString amount = QString::number(dollars);
    return CurrencyText(1, amount);
}

// Members are constructed in the order the header declares them, not in the order of this list.
// Each frame must therefore stay declared ahead of the controls that take its address as their
// parent.
SummaryAidTab::SummaryAidTab(frmSummary& window, QWidget* page)
    : SummaryTab(window), fraFASource(page, 120, 420, 3495, 3135, text("Source")),
      lblFASourceList(&fraFASource, 120, 270, 3255, 225, text("Itemized Financial Aid sources:")),
      lbxFASource(&fraFASource, 120, 510, 3255, 2010, true),
      cbxFASession(&fraFASource, 120, 2655, 3255, 315, forms::ComboBox::vbComboDropdownList),
      fraFADetail(page, 3735, 420, 2550, 3135, text("Details")),
      tbxFADetailName(&fraFADetail, 120, 270, 2310, 315),
      lblFADetailStreet(&fraFADetail, 120, detailTop(0), 2310, 225),
      lblFADetailAddress(&fraFADetail, 120, detailTop(1), 2310, 225),
      lblFADetailPhone(&fraFADetail, 120, detailTop(2), 2310, 225),
      lblFADetailAmountPrompt(&fraFADetail, 120, detailTop(3) + 120, 1335, 225,
                              text("Amount received:  ")),
      lblFADetailAmount(&fraFADetail, 1455, detailTop(3) + 120, 975, 225, text("$0.00")),
      lblFADetailTowardsPrompt(&fraFADetail, 120, detailTop(4) + 120, 735, 225, text("Towards  ")),
      lblFADetailTowards(&fraFADetail, 855, detailTop(4) + 120, 1575, 225),
      lblFADetailTypePrompt(&fraFADetail, 120, detailTop(5) + 120, 855, 225, text("Type of FA:")),
      lblFADetailType(&fraFADetail, 975, detailTop(5) + 120, 1455, 225),
      lblFADetailContactPrompt(&fraFADetail, 120, detailTop(6) + 240, 2310, 225,
                               text("Contact for questions:")),
      lblFADetailContact(&fraFADetail, 120, detailTop(7) + 240, 2310, 225),
      fraFASummary(page, 120, 3615, 6165, 1500, text("Summary")),
      lblFASummaryAidPrompt(&fraFASummary, 120, summaryTop(0), 3135, 225,
                            text("State and Federal aid:")),
      lblFASummaryAid(&fraFASummary, 3375, summaryTop(0), 1695, 225, text("$0.00")),
      lblFASummaryULoanPrompt(&fraFASummary, 120, summaryTop(1), 3135, 225,
                              text("Unsubsidized loans:")),
      lblFASummaryULoan(&fraFASummary, 3375, summaryTop(1), 1695, 225, text("$0.00")),
      lblFASummarySLoanPrompt(&fraFASummary, 120, summaryTop(2), 3135, 225,
                              text("Subsidized loans")),
      lblFASummarySLoan(&fraFASummary, 3375, summaryTop(2), 1695, 225, text("$0.00")),
      lblFASummaryScholarshipPrompt(&fraFASummary, 120, summaryTop(3), 3135, 225,
                                    text("Scholarships")),
      lblFASummaryScholarship(&fraFASummary, 3375, summaryTop(3), 1695, 225, text("$0.00")),
      lblFASummaryRule(&fraFASummary, 120, summaryTop(4) - 60, 4950, 15),
      lblFASummaryTotalPrompt(&fraFASummary, 120, summaryTop(4), 3135, 225,
                              text("Total for listed period(s):")),
      lblFASummaryTotal(&fraFASummary, 3375, summaryTop(4), 1695, 225, text("$0.00")) {
    lbxFASource.setDesignedFont(QStringLiteral("Courier New"), 8.25);
    tbxFADetailName.setLocked(true);
    tbxFADetailName.setAlignment(forms::TextBox::vbCenter);
    tbxFADetailName.setDesignedFont(QStringLiteral("MS Sans Serif"), 8.25, true);
    // A bordered label only 15 high serves as the line above the total.
    lblFASummaryRule.setBorderStyle(Label::vbFixedSingle);
    for (Label* value : {&lblFASummaryAid, &lblFASummaryULoan, &lblFASummarySLoan,
                         &lblFASummaryScholarship, &lblFASummaryTotal}) {
        value->setAlignment(Label::vbRightJustify);
        value->setDesignedFont(QStringLiteral("MS Sans Serif"), 8.25, true);
    }

    lbxFASource.onClick = [this] { lbxFASource_Click(); };
    lbxFASource.onDblClick = [this] { edit(); };
    // Enter (13) and Space (32) open the editor. The key is tested before it is zeroed, and
    // zeroing it keeps the character from the list box.
    lbxFASource.onKeyPress = [this](int& k) {
        const bool opens = k == 13 || k == 32;
        k = 0;
        if (opens)
            edit();
    };
    cbxFASession.onClick = [this] { LoadAidList(cbxFASession.Text()); };
    cbxFASession.onKeyPress = [](int& k) { k = 0; };
}

int SummaryAidTab::selectedAidId() const {
    const int index = lbxFASource.ListIndex();
    return index < 0 ? -1 : lbxFASource.ItemData(index);
}

// Puts the detail back to its empty form. It runs before a row is read, so a row that cannot be
// read leaves blanks and not the previous source.
void SummaryAidTab::ClearAidDetail() {
    tbxFADetailName.setText(QString());
    for (Label* l : {&lblFADetailStreet, &lblFADetailAddress, &lblFADetailPhone,
                     &lblFADetailTowards, &lblFADetailType, &lblFADetailContact})
        l->setCaption(QString());
    lblFADetailAmount.setCaption(text("$0.00"));
}

// The labels go back to $0.00 first because a kind without rows is skipped further down and would
// otherwise keep the sum of the last period.
void SummaryAidTab::LoadAidList(const QString& session) {
    for (Label* l : {&lblFASummaryAid, &lblFASummaryULoan, &lblFASummarySLoan,
                     &lblFASummaryScholarship})
        l->setCaption(text("$0.00"));
    lbxFASource.Clear();
    ClearAidDetail();
    // All Semesters becomes the wildcard; any other text is passed on unchanged, to the list query
    // and to the sums alike.
    const QString period = session == AllSemesters ? QStringLiteral("*") : session;
    try {
        auto query = MainDatabase().QueryDefs(QStringLiteral("FAID - List Items"));
        query->setParameter(QStringLiteral("SelectedPeriod"), period);
        SharedRecordset = query->OpenRecordset(jet::dbOpenSnapshot);
        query->Close();
        while (!SharedRecordset->EOF()) {
            const jet::Value institution = SharedRecordset->Fields(QStringLiteral("Institution"));
            const int id = SharedRecordset->Fields(QStringLiteral("ID")).toInt();
            // The name is padded or cut to exactly 40 characters, so the IDs line up in the
            // fixed-pitch font: a name of 12 letters gets 28 blanks.
            lbxFASource.AddItem(
                institution.textOrEmpty().leftJustified(40, QLatin1Char(' '), true) +
                QString::number(id));
            // NewIndex is the line just added, so the ID is tied to its own line.
            lbxFASource.setItemData(lbxFASource.NewIndex(), id);
            SharedRecordset->MoveNext();
        }
        SharedRecordset.reset();

        long total = 0;
        long grants = 0;
        bool anyGrant = false;
        // A null label marks a kind that has no line of its own: State Aid and Federal Aid are
        // added up for one shared line.
        const std::pair<const char*, Label*> kinds[] = {
            {"Unsubsidized*", &lblFASummaryULoan}, {"Subsidized*", &lblFASummarySLoan},
            {"State Aid", nullptr},                {"Federal Aid", nullptr},
            {"Scholarship", &lblFASummaryScholarship}};
        for (const auto& [pattern, label] : kinds) {
            const jet::Value sum = kindSum(QString::fromLatin1(pattern), period);
            if (sum.isNull())
                continue;
            // With 1000 unsubsidized, 500 State and 700 Federal, the total is 2200 and the shared
            // line shows 1200.
            total += long(sum.toLong());
            if (label) {
                label->setCaption(summary::money(long(sum.toLong())));
            } else {
                grants += long(sum.toLong());
                anyGrant = true;
            }
        }
        // The State and Federal line shows the money form even when neither was received.
        lblFASummaryAid.setCaption(summary::money(anyGrant ? grants : 0));
        lblFASummaryTotal.setCaption(summary::money(total));
    } catch (const vb::RuntimeError& e) {
        // The recordset is released and the error made pending before the message is shown; the
        // return leaves the session combo as it was.
        SharedRecordset.reset();
        vb::setPendingError(e);
        ShowMessage(e.number());
        return;
    }
    FillAidSessionCombo(session);
    ClearAidDetail();
}

// The text is set after the fill, so the combo names the session the list was loaded for.
void SummaryAidTab::FillAidSessionCombo(const QString& session) {
    FillList(103, &cbxFASession);
    cbxFASession.setText(session);
}

void SummaryAidTab::lbxFASource_Click() {
    const int id = selectedAidId();
    // A negative ID alone does not end the call, since a row might carry one; the missing index is
    // what shows that no line is chosen.
    if (id < 0 && lbxFASource.ListIndex() < 0) {
        enableEntryButtons(false);
        return;
    }
    ClearAidDetail();
    // An error while reading leaves this empty, and the detail then stays cleared.
    std::optional<AidRecord> aid;
    try {
        aid = ReadAidRecord(id);
    } catch (const vb::RuntimeError&) {
    }
    if (aid) {
        tbxFADetailName.setText(aid->Institution);
        lblFADetailStreet.setCaption(aid->Address1);
        lblFADetailAddress.setCaption(aid->Address2);
        lblFADetailPhone.setCaption(aid->hasPhone && aid->hasExt
                                        ? aid->Phone + QStringLiteral("  Ext. ") + aid->Ext
                                        : QString());
        lblFADetailAmount.setCaption(summary::money(aid->Received));
        lblFADetailTowards.setCaption(aid->Applied);
        lblFADetailType.setCaption(aid->Kind);
        // A contact of blanks only counts as none.
        lblFADetailContact.setCaption(aid->Contact.trimmed().isEmpty() ? text("None specified")
                                                                       : aid->Contact);
    }
    enableEntryButtons(true);
}

// ID and index are noted before the modal editor opens. Afterwards the line is chosen again only
// if it still carries the same ID; going through -1 makes that a real change of selection, so the
// detail is read afresh.
void SummaryAidTab::edit() {
    const int id = selectedAidId();
    if (id < 0 && lbxFASource.ListIndex() < 0)
        return;
    const int index = lbxFASource.ListIndex();
    EditFinanceForm().Show(forms::Form::vbModal);
    if (index < lbxFASource.ListCount() && lbxFASource.ItemData(index) == id) {
        lbxFASource.setListIndex(-1);
        lbxFASource.setListIndex(index);
    }
}

// The order matters: no question is asked without a chosen line or while removal is disabled.
// Answer 2 gives up, and an error in the deletion counts as nothing removed.
bool SummaryAidTab::DeleteAidRecord() {
    if (lbxFASource.ListIndex() < 0)
        return false;
    if (IsRemovalDisabled()) {
        ShowMessage(1012);
        return false;
    }
    int answer = 0;
    ShowMessage(9001, &answer);
    if (answer == 2)
        return false;
    try {
        // The kv:: prefix is needed because this member has the same name and hides the free
        // function that deletes by ID.
        return kv::DeleteAidRecord(selectedAidId());
    } catch (const vb::RuntimeError&) {
        return false;
    }
}

// The list is reloaded only after a real deletion, and then for all sessions, whichever one was
// chosen before.
bool SummaryAidTab::remove() {
    if (!DeleteAidRecord())
        return false;
    LoadAidList(AllSemesters);
    return true;
}

} // namespace kv
