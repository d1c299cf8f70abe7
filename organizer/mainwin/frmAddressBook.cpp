/*
 * Wires the address book's controls to their handlers and leaves loading, saving and deleting to
 * the address book store. Choosing a name starts tmrRetrieve, whose tick loads the entry; a double
 * click, Enter or Space loads it at once. Edits and saves set shared flags for the buttons and
 * then call UpdateAddressButtons. Apply being enabled also serves as the mark of unsaved changes
 * when the window closes.
 */
#include "organizer/mainwin/frmAddressBook.h"

#include "organizer/core/InputHelpers.h"
#include "organizer/core/Messages.h"
#include "organizer/core/Settings.h"
#include "organizer/core/WindowState.h"
#include "organizer/mainwin/AddressBook.h"
#include "organizer/mainwin/Commands.h"
#include "organizer/mainwin/frmMain.h"
#include "platform/forms/KeyCodes.h"
#include "platform/forms/MsgBox.h"

namespace kv {

WindowRef<frmAddressBook> AddressBookForm;

namespace {

constexpr int KeyUp = 38;
constexpr int KeyDown = 40;

// Tests plain ASCII ranges, so accented letters, which QChar's own letter tests would accept, are
// refused.
bool isLowerLetterOrDigit(QChar c) {
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
           (c >= QLatin1Char('0') && c <= QLatin1Char('9'));
}

} // namespace

frmAddressBook::frmAddressBook()
    : forms::Form(QStringLiteral("frmAddressBook"), OrganizerWindowClass) {
    setBorderStyle(vbFixedSingle);
    setMaxButton(false);
    Move(Left(), Top(), 7650, 4200);
    // Hidden because it holds state, not input: cmdApply_Click reads it to tell a new entry from a
    // stored one.
    itmIndexID.setVisible(false);
    for (forms::Label* label : findChildren<forms::Label*>())
        label->setBackStyle(forms::Label::vbTransparent);
    tbxAddress.setMaxLength(111);
    tbxExtension.setMaxLength(5);
    for (forms::TextBox* box : {&tbxAddress, &tbxPhoneNumber, &tbxEMail, &tbxWWW})
        box->setDesignedFont(QStringLiteral("Courier New"), 8.25);
    cmdGoMail.setEnabled(false);
    cmdGoWWW.setEnabled(false);
    cmdRemove.setEnabled(false);
    cmdApply.setEnabled(false);
    tabAddressList.setProperty("HelpContextID", HelpTopicAddressBook);

    onLoad = [this] { Form_Load(); };
    onUnload = [this](int&) { Form_Unload(); };
    lstNameList.onClick = [this] { restartRetrieve(); };
    lstNameList.onKeyDown = [this](int& keyCode, int) { lstNameList_KeyDown(keyCode); };
    lstNameList.onKeyPress = [this](int& keyAscii) { lstNameList_KeyPress(keyAscii); };
    lstNameList.onDblClick = [this] { lstNameList_DblClick(); };
    tmrRetrieve.onTimer = [this] { tmrRetrieve_Timer(); };
    for (forms::TextBox* box : {&tbxLast, &tbxFirst, &tbxAddress, &tbxPhoneNumber, &tbxNote})
        box->onChange = [this] { fieldChanged(); };
    tbxEMail.onChange = [this] {
        cmdGoMail.setEnabled(!tbxEMail.Text().isEmpty());
        fieldChanged();
    };
    tbxWWW.onChange = [this] {
        cmdGoWWW.setEnabled(!tbxWWW.Text().isEmpty());
        fieldChanged();
    };
    tbxExtension.onChange = [this] { cmdApply.setEnabled(true); };
    for (forms::TextBox* box : {&tbxLast, &tbxFirst, &tbxAddress})
        box->onKeyPress = [box](int& keyAscii) { keyAscii = CapitalizeKey(box->Text(), keyAscii); };
    tbxPhoneNumber.onKeyPress = [](int& keyAscii) { FilterDigitKey(keyAscii); };
    tbxExtension.onKeyPress = [](int& keyAscii) { FilterDigitKey(keyAscii); };
    tbxEMail.onKeyPress = [this](int& keyAscii) { tbxEMail_KeyPress(keyAscii); };
    tbxWWW.onKeyPress = [this](int& keyAscii) { tbxWWW_KeyPress(keyAscii); };
    // The number is reduced to digits while it is edited and put through the mask again when the
    // focus leaves.
    tbxPhoneNumber.onGotFocus = [this] { tbxPhoneNumber.setText(DigitsOnly(tbxPhoneNumber.Text())); };
    tbxPhoneNumber.onLostFocus = [this] {
        tbxPhoneNumber.setText(PhoneText(tbxPhoneNumber.Text(), AddressBookPhoneMask));
    };
    tbxEMail.onLostFocus = [this] { tbxEMail.setText(StripLinkPrefix(EmailLink, tbxEMail.Text())); };
    tbxWWW.onLostFocus = [this] { tbxWWW.setText(WebAddressText(tbxWWW.Text())); };
    cmdGoMail.onClick = [this] { OpenAddressLink(EmailLink, tbxEMail.Text()); };
    cmdGoWWW.onClick = [this] { OpenAddressLink(WebLink, tbxWWW.Text()); };
    cmdAddNew.onClick = [this] { cmdAddNew_Click(); };
    cmdApply.onClick = [this] { cmdApply_Click(); };
    cmdRemove.onClick = [this] { cmdRemove_Click(); };
    cmdClose.onClick = [this] { cmdClose_Click(); };
    cmdHelp.onClick = [this] { cmdHelp_Click(); };
}

void frmAddressBook::Form_Load() {
    // Closing the main window unloads it, so changes not applied are asked about.
    registerWorkspaceWindow(this);
    setCaption(QStringLiteral("Address Book"));
    CenterForm(*this);
    ClearAddressForm();
    // A result of -1 means the file is open; any other value is the number of the message shown
    // before the window unloads.
    const std::int16_t opened = OpenAddressDatabase(AddressDb);
    if (opened == -1) {
        if (!LoadAddressList()) {
            ShowMessage(1027, MessageFile::AddressBook);
            Unload();
        }
        return;
    }
    ShowMessage(opened);
    Unload();
}

// Made anew at the next opening, with every control as designed.
void frmAddressBook::Form_Unload() {
    if (cmdApply.isEnabled()) {
        int answer = 0;
        ShowMessage(1014, &answer);
        MsgAnswer = std::int16_t(answer);
        if (MsgAnswer == vb::vbYes)
            cmdApply_Click();
    }
    // A tick still pending would load an entry into a window that is going away.
    tmrRetrieve.setEnabled(false);
    unregisterWorkspaceWindow(this);
    // Deferred, because this runs inside the window's own unload handler, which must return before
    // the object goes.
    deleteLater();
}

// Turning the timer off and on starts its wait again, so running through the list with the arrow
// keys loads only the name it comes to rest on.
void frmAddressBook::restartRetrieve() {
    if (lstNameList.Text().isEmpty())
        return;
    tmrRetrieve.setEnabled(false);
    tmrRetrieve.setEnabled(true);
}

// Needs a chosen row, which both callers check first: the row's ItemData is the key passed to
// LoadAddress. The fields are cleared beforehand so that nothing of the previous person stays.
void frmAddressBook::loadChosenEntry() {
    ClearAddressForm();
    LoadAddress(lstNameList.ItemData(lstNameList.ListIndex()));
}

void frmAddressBook::tmrRetrieve_Timer() {
    if (!lstNameList.Text().isEmpty()) {
        loadChosenEntry();
        UpdateAddressButtons();
    }
    // Makes the timer fire once per choice; otherwise it would load the entry again at each
    // interval, over whatever is being typed.
    tmrRetrieve.setEnabled(false);
}

void frmAddressBook::lstNameList_KeyDown(int keyCode) {
    if (keyCode == KeyUp || keyCode == KeyDown)
        restartRetrieve();
}

void frmAddressBook::lstNameList_KeyPress(int& keyAscii) {
    if (keyAscii == forms::vbKeyReturn || keyAscii == forms::vbKeySpace)
        lstNameList_DblClick();
}

void frmAddressBook::lstNameList_DblClick() {
    if (!lstNameList.Text().isEmpty()) {
        // The click that began the double click may have started the timer; its tick would load
        // the entry a second time.
        tmrRetrieve.setEnabled(false);
        loadChosenEntry();
    }
    UpdateAddressButtons();
}

void frmAddressBook::fieldChanged() {
    AddressApplyEnabled = true;
    AddressRemoveEnabled = false;
    UpdateAddressButtons();
}

// keyAscii is both input and result, and 0 drops the key. Letters are lowered first, so "A" is
// entered as "a". One "@" is let through; a second is dropped because the text already contains
// one.
void frmAddressBook::tbxEMail_KeyPress(int& keyAscii) {
    const QChar key = QChar(keyAscii).toLower();
    keyAscii = key.unicode();
    if (isLowerLetterOrDigit(key) || key == QLatin1Char('.') || key == QLatin1Char('-') ||
        keyAscii == forms::vbKeyBack)
        return;
    if (key == QLatin1Char('@') && !tbxEMail.Text().contains(QLatin1Char('@')))
        return;
    keyAscii = 0;
}

void frmAddressBook::tbxWWW_KeyPress(int& keyAscii) {
    // Lower case is used for the test only: "A" passes and stays "A", unlike in the e-mail box.
    const QChar key = QChar(keyAscii).toLower();
    if (isLowerLetterOrDigit(key) || QStringLiteral("-./_:").contains(key) ||
        keyAscii == forms::vbKeyBack)
        return;
    keyAscii = 0;
}

void frmAddressBook::cmdAddNew_Click() {
    if (ClearAddressForm())
        AddressRemoveEnabled = AddressApplyEnabled = AddressAddNewEnabled = false;
}

void frmAddressBook::cmdApply_Click() {
    if (tbxLast.Text().isEmpty()) {
        ShowMessage(1028);
        return;
    }
    // An empty id box means that the entry has never been saved.
    const std::int16_t mode = itmIndexID.Text().isEmpty() ? EntryNew : EntryChanged;
    if (SaveAddress(mode) != -1) {
        ShowMessage(1016);
        return;
    }
    // The list is read again so that a new or renamed person appears in it.
    if (!LoadAddressList()) {
        ShowMessage(1027, MessageFile::AddressBook);
        return;
    }
    AddressApplyEnabled = false;
    AddressAddNewEnabled = true;
    AddressRemoveEnabled = true;
    UpdateAddressButtons();
}

void frmAddressBook::cmdRemove_Click() {
    // Nothing chosen, or nothing loaded yet: there is nothing to remove.
    if (lstNameList.Text().isEmpty() || itmIndexID.Text().isEmpty()) {
        cmdRemove.setEnabled(false);
        return;
    }
    if (IsRemovalDisabled()) {
        ShowMessage(1012);
        return;
    }
    int answer = 0;
    ShowMessage(9001, &answer);
    MsgAnswer = std::int16_t(answer);
    if (MsgAnswer == vb::vbCancel)
        return;
    // The list is reloaded only after a successful deletion; the message below covers a failure of
    // either step.
    if (DeleteAddress() && LoadAddressList())
        return;
    ShowMessage(1011);
}

void frmAddressBook::cmdClose_Click() {
    Unload();
}

void frmAddressBook::cmdHelp_Click() {
    ShowHelpTopic(tabAddressList.property("HelpContextID").toInt());
}

} // namespace kv
