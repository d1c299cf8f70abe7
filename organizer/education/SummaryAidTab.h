#pragma once
// The financial aid tab of the Summary: the aid sources of all sessions or of one, the detail
// of the chosen source and the totals per kind of aid. Each line carries the ID of its row.
#include "organizer/education/SummaryTab.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/Frame.h"
#include "platform/forms/Label.h"
#include "platform/forms/ListBox.h"
#include "platform/forms/TextBox.h"

class QWidget;

namespace kv {

class SummaryAidTab : public SummaryTab {
public:
    SummaryAidTab(frmSummary& window, QWidget* page);

    void LoadAidList(const QString& session);
    void FillAidSessionCombo(const QString& session);
    void ClearAidDetail();
    // Removes the row of the chosen line; false when nothing was removed.
    bool DeleteAidRecord();
    // The ID of the chosen line's row; -1 when no line is chosen.
    int selectedAidId() const;

    void edit() override;
    bool remove() override;

    forms::Frame fraFASource;
    forms::Label lblFASourceList;
    forms::ListBox lbxFASource;
    forms::ComboBox cbxFASession;

    forms::Frame fraFADetail;
    forms::TextBox tbxFADetailName;
    forms::Label lblFADetailStreet;
    forms::Label lblFADetailAddress;
    forms::Label lblFADetailPhone;
    forms::Label lblFADetailAmountPrompt;
    forms::Label lblFADetailAmount;
    forms::Label lblFADetailTowardsPrompt;
    forms::Label lblFADetailTowards;
    forms::Label lblFADetailTypePrompt;
    forms::Label lblFADetailType;
    forms::Label lblFADetailContactPrompt;
    forms::Label lblFADetailContact;

    forms::Frame fraFASummary;
    forms::Label lblFASummaryAidPrompt;
    forms::Label lblFASummaryAid;
    forms::Label lblFASummaryULoanPrompt;
    forms::Label lblFASummaryULoan;
    forms::Label lblFASummarySLoanPrompt;
    forms::Label lblFASummarySLoan;
    forms::Label lblFASummaryScholarshipPrompt;
    forms::Label lblFASummaryScholarship;
    forms::Label lblFASummaryRule;
    forms::Label lblFASummaryTotalPrompt;
    forms::Label lblFASummaryTotal;

private:
    void lbxFASource_Click();
};

} // namespace kv
