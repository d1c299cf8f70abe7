#pragma once
// The organizer's built-in address book: the sorted names on the left, the chosen person's
// fields on the right, buttons to write to the person or visit the person's web page, and
// Remove, Add new, Apply, Close and Help. The window keeps no data of its own: the address
// book store (AddressBook.h) fills it from the address book file and saves it there.
#include "organizer/core/WindowRef.h"
#include "platform/forms/CommandButton.h"
#include "platform/forms/Form.h"
#include "platform/forms/Frame.h"
#include "platform/forms/Label.h"
#include "platform/forms/ListBox.h"
#include "platform/forms/TabControl.h"
#include "platform/forms/TextBox.h"
#include "platform/forms/Timer.h"

namespace kv {

class frmAddressBook : public forms::Form {
    Q_OBJECT
public:
    frmAddressBook();

    forms::TabControl tabAddressList{this, 60, 60, 7410, 3270, {QStringLiteral("Address List ")}};
    forms::ListBox lstNameList{tabAddressList.page(0), 120, 420, 2295, 2730, true};
    forms::Frame fraName{tabAddressList.page(0), 2520, 360, 4770, 690, QStringLiteral("Name")};
    forms::Label lblLast{&fraName, 120, 285, 480, 225, QStringLiteral("Last:")};
    forms::TextBox tbxLast{&fraName, 600, 255, 1695, 285};
    forms::Label lblFirst{&fraName, 2400, 285, 480, 225, QStringLiteral("First:")};
    forms::TextBox tbxFirst{&fraName, 2880, 255, 1770, 285};
    forms::Label lblAddress{tabAddressList.page(0), 2520, 1110, 840, 225,
                            QStringLiteral("Address:")};
    forms::TextBox tbxAddress{tabAddressList.page(0), 3360, 1080, 3930, 555,
                              forms::TextBox::MultiLine};
    forms::Label lblPhone{tabAddressList.page(0), 2520, 1755, 840, 225, QStringLiteral("Phone:")};
    forms::TextBox tbxPhoneNumber{tabAddressList.page(0), 3360, 1725, 2055, 285};
    forms::Label lblExtension{tabAddressList.page(0), 5520, 1755, 480, 225,
                              QStringLiteral("Ext.:")};
    forms::TextBox tbxExtension{tabAddressList.page(0), 6000, 1725, 1290, 285};
    forms::Label lblEMail{tabAddressList.page(0), 2520, 2115, 840, 225, QStringLiteral("E-Mail:")};
    forms::TextBox tbxEMail{tabAddressList.page(0), 3360, 2085, 3015, 285};
    forms::CommandButton cmdGoMail{tabAddressList.page(0), 6435, 2085, 855, 285,
                                   QStringLiteral("Send..")};
    forms::Label lblWWW{tabAddressList.page(0), 2520, 2475, 840, 225, QStringLiteral("WWW:")};
    forms::TextBox tbxWWW{tabAddressList.page(0), 3360, 2445, 3015, 285};
    forms::CommandButton cmdGoWWW{tabAddressList.page(0), 6435, 2445, 855, 285,
                                  QStringLiteral("View..")};
    forms::Label lblNote{tabAddressList.page(0), 2520, 2835, 840, 225, QStringLiteral("Note:")};
    forms::TextBox tbxNote{tabAddressList.page(0), 3360, 2805, 3930, 375,
                           forms::TextBox::MultiLine | forms::TextBox::VerticalScrollBar};
    // The id of the entry shown; empty for an entry not saved yet.
    forms::TextBox itmIndexID{this, 0, 0, 495, 285};
    forms::CommandButton cmdHelp{this, 60, 3420, 1095, 330, QStringLiteral("&Help")};
    forms::CommandButton cmdRemove{this, 2940, 3420, 1095, 330, QStringLiteral("&Remove")};
    forms::CommandButton cmdAddNew{this, 4080, 3420, 1095, 330, QStringLiteral("Add &new")};
    forms::CommandButton cmdApply{this, 5220, 3420, 1095, 330, QStringLiteral("&Apply")};
    forms::CommandButton cmdClose{this, 6360, 3420, 1095, 330, QStringLiteral("&Close")};
    forms::Timer tmrRetrieve{this, 1000, false};

    void cmdApply_Click();
    void cmdRemove_Click();
    void tmrRetrieve_Timer();

private:
    void Form_Load();
    void Form_Unload();
    void restartRetrieve();
    void loadChosenEntry();
    void lstNameList_KeyDown(int keyCode);
    void lstNameList_KeyPress(int& keyAscii);
    void lstNameList_DblClick();
    void fieldChanged();
    void tbxEMail_KeyPress(int& keyAscii);
    void tbxWWW_KeyPress(int& keyAscii);
    void cmdAddNew_Click();
    void cmdClose_Click();
    void cmdHelp_Click();
};

extern WindowRef<frmAddressBook> AddressBookForm;

} // namespace kv
