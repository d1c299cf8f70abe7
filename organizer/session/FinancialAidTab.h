#pragma once
// The Financial Aid tab: the aid of the session. Its aid routines are still to come; the page
// holds its controls. The tab has its own New button, so the window's New does not serve it.
#include "organizer/session/SessionTab.h"
#include "platform/forms/CheckBox.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/CommandButton.h"
#include "platform/forms/Frame.h"
#include "platform/forms/Label.h"
#include "platform/forms/ListBox.h"
#include "platform/forms/TextBox.h"

namespace kv {

class FinancialAidTab : public SessionTab {
public:
    FinancialAidTab(frmCurrent& window, QWidget* page);

    bool offersNew() const override { return false; }

    forms::Frame fraFASource;
    forms::Label lblFASourceList;
    forms::ListBox lbxFAItems;
    forms::Frame fraFADetail;
    forms::TextBox tbxFAItemID;
    forms::ComboBox cbxFASource;
    forms::Label lblFAAddress1;
    forms::TextBox tbxFAAddress1;
    forms::Label lblFAAddress2;
    forms::TextBox tbxFAAddress2;
    forms::TextBox tbxFAPhone;
    forms::Label lblFAExtension;
    forms::TextBox tbxFAExtension;
    forms::Label lblFAContact;
    forms::TextBox tbxFAContact;
    forms::Label lblFAType;
    forms::ComboBox cbxFAType;
    forms::Label lblFASession;
    forms::ComboBox cbxFASession;
    forms::Label lblFAAmount;
    forms::TextBox tbxFAAmount;
    forms::CommandButton cmdFANew;
    forms::CommandButton cmdFAAdd;
    forms::CheckBox chkFAAllAid;
    forms::Frame fraFASummary;
    forms::Label lblFAGrants;
    forms::Label lblFASummaryGrants;
    forms::Label lblFAULoans;
    forms::Label lblFASummaryULoans;
    forms::Label lblFASLoans;
    forms::Label lblFASummarySLoans;
    forms::Label lblFAScholarships;
    forms::Label lblFASummaryScholarships;
    forms::Label lblFATotal;
    forms::Label lblFASummaryTotal;
};

} // namespace kv
