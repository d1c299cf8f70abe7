#pragma once
// The Financial Aid tab: the aid of the session, listed, stored one item at a time and summed
// by kind. The tab has its own New and Add buttons, so the window's New does not serve it;
// Apply updates the selected item and Remove deletes it.
#include "organizer/session/SessionTab.h"
#include "platform/forms/CheckBox.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/CommandButton.h"
#include "platform/forms/Frame.h"
#include "platform/forms/Label.h"
#include "platform/forms/ListBox.h"
#include "platform/forms/TextBox.h"

#include <cstdint>
#include <QString>

namespace kv {

class FinancialAidTab : public SessionTab {
public:
    FinancialAidTab(frmCurrent& window, QWidget* page);

    bool offersNew() const override { return false; }
    bool save() override;
    bool remove() override;
    void clearFields() override { ClearAidFields(); }

    void ClearAidFields();
    void LoadInstitutionDetails(const QString& institution);
    bool ValidateAndSaveAid();
    bool WriteAidItem(const QString& id);
    QString NextAidID();
    void LoadAidItem();
    bool DeleteAidItem(std::int64_t id);
    // 1: every item; 0: the current session's. The summary is the current session's always.
    void RefreshAidList(int allSessions);

    bool AidItemSelected = false;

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

private:
    // An edit by the user: Remove off unless kept, Apply on while an item is selected.
    void aidEdited(bool removeOff);
    void sourceKeyPress(int& keyAscii);
    void capitalizedKeyPress(forms::TextBox& box, int& keyAscii);
    void digitKeyPress(int& keyAscii, bool removeOff);
    void lbxFAItems_Click();
    void cmdFANew_Click();
    void cmdFAAdd_Click();
    void chkFAAllAid_Click();
};

} // namespace kv
