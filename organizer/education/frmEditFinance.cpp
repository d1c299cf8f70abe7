/*
 * Corrects one financial aid record in a dialog. Form_Load fills the pick lists, then
 * LoadAidRecord reads the entry selected on the Summary's financial aid tab and keeps its ID in
 * the hidden tbxSourceID, from which Apply takes it later. Picking an institution copies its
 * contact details from an earlier record. Phone and amount switch between a plain form for typing
 * and a display form as the focus comes and goes. Apply checks the entries, and UpdateAidRecord
 * replaces "current" with the session in progress before writing.
 */
#include "organizer/education/frmEditFinance.h"

#include "organizer/core/DbHelpers.h"
#include "organizer/core/InputHelpers.h"
#include "organizer/core/Messages.h"
#include "organizer/core/WindowState.h"
#include "organizer/education/EducationRecords.h"
#include "organizer/education/RequiredEntries.h"
#include "organizer/education/frmSummary.h"
#include "platform/forms/MsgBox.h"
#include "platform/runtime/RuntimeError.h"

namespace kv {

WindowRef<frmEditFinance> EditFinanceForm;

using forms::ComboBox;
using forms::TextBox;
using summary::text;

namespace {

constexpr int KeyEscape = 27;
constexpr int KeyBackspace = 8;

// The plain amount of a money box (its edit form) in whole dollars.
long plainAmount(const TextBox& box) {
    QString amount = box.Text();
    // The cast cuts off cents: 1234.75 gives 1234. Text that is no number gives 0, which
    // cmdApply_Click treats as a missing amount.
    return long(CurrencyText(-1, amount).toDouble());
}

} // namespace

frmEditFinance::frmEditFinance()
    : forms::Form(QStringLiteral("frmEditFinance"), OrganizerWindowClass),
      fraDetail(this, 120, 60, 4815, 4635, text("Detail")),
      lblType(&fraDetail, 120, 270, 4575, 225, text("Type of the source:")),
      cbxType(&fraDetail, 120, 495, 2535, 315, ComboBox::vbComboDropdownList),
      lblApplied(&fraDetail, 120, 885, 4575, 225, text("Money received applied towards:")),
      cbxApplied(&fraDetail, 120, 1110, 2535, 315, ComboBox::vbComboDropdownList, true),
      lblName(&fraDetail, 120, 1500, 4575, 225, text("Full name of financing institution")),
      cbxName(&fraDetail, 120, 1725, 4575, 315),
      lblAddress1(&fraDetail, 120, 2115, 4575, 225, text("Street address")),
      tbxAddress1(&fraDetail, 120, 2340, 4575, 315),
      lblAddress2(&fraDetail, 120, 2730, 4575, 225, text("City, State, ZIP")),
      tbxAddress2(&fraDetail, 120, 2955, 4575, 315),
      lblPhone(&fraDetail, 120, 3345, 615, 225, text("Phone")),
      tbxPhone(&fraDetail, 735, 3300, 1815, 315),
      lblExt(&fraDetail, 2670, 3345, 435, 225, text("Ext.")),
      tbxExt(&fraDetail, 3135, 3300, 855, 315),
      lblContact(&fraDetail, 120, 3735, 1215, 225, text("Contact name")),
      tbxContact(&fraDetail, 1335, 3690, 3360, 315),
      lblAmount(&fraDetail, 120, 4170, 1575, 225, text("Amount received:")),
      tbxAmount(&fraDetail, 1695, 4125, 1575, 315), tbxSourceID(&fraDetail, 4320, 4125, 375, 315),
      cmdApply(this, 2400, 4815, 1215, 375, text("&Apply")),
      cmdClose(this, 3720, 4815, 1215, 375, text("&Close")) {
    setBorderStyle(vbFixedDouble);
    setMinButton(false);
    setMaxButton(false);
    setShowInTaskbar(false);
    setAttribute(Qt::WA_DeleteOnClose);
    Move(Left(), Top(), 5160, 5700);

    // The chosen text itself is stored as the record's Kind and set again on load, so renaming an
    // entry would part it from stored rows.
    for (const char* kind :
         {"Unsubsidized Loan", "Subsidized Loan", "Federal Aid", "State Aid", "Scholarship"})
        cbxType.AddItem(text(kind));
    tbxAddress1.setMaxLength(30);
    tbxAddress2.setMaxLength(35);
    tbxExt.setMaxLength(5);
    tbxContact.setMaxLength(20);
    tbxAmount.setMaxLength(11);
    tbxAmount.setAlignment(TextBox::vbRightJustify);
    tbxAmount.setDesignedFont(QStringLiteral("MS Sans Serif"), 8.25, true);
    tbxAmount.setText(EmptyMoneyText);
    tbxSourceID.setVisible(false);
    // Stands for no record until LoadAidRecord puts the selected ID here.
    tbxSourceID.setText(text("-1"));
    cmdApply.setEnabled(false);

    for (ComboBox* pickOnly : {&cbxType, &cbxApplied}) {
        pickOnly->onKeyPress = [this](int& k) {
            // Escape must be looked at before the key is zeroed, or it could no longer close the
            // form.
            CloseOnEscape(k, *this);
            k = 0;
        };
        pickOnly->onKeyDown = [](int& keyCode, int) { keyCode = 0; };
        pickOnly->onClick = [this] { enableApply(); };
    }
    cbxName.onKeyPress = [this](int& k) {
        CloseOnEscape(k, *this);
        // The closing key goes no further: it is not capitalized and does not enable Apply.
        if (k == KeyEscape)
            return;
        k = CapitalizeKey(cbxName.Text(), k);
        enableApply();
    };
    // Picking a name from the list replaces the address, phone, extension and contact; typing one
    // leaves them alone.
    cbxName.onClick = [this] {
        FillInstitutionDetails(cbxName.Text());
        enableApply();
    };
    for (TextBox* box : {&tbxAddress1, &tbxAddress2, &tbxContact}) {
        // The pointer is captured by value, so each handler keeps its own box after the loop ends.
        box->onKeyPress = [this, box](int& k) {
            CloseOnEscape(k, *this);
            if (k == KeyEscape)
                return;
            k = CapitalizeKey(box->Text(), k);
            enableApply();
        };
    }
    for (TextBox* box : {&tbxPhone, &tbxExt}) {
        box->onKeyPress = [this](int& k) {
            CloseOnEscape(k, *this);
            if (IsDigitKey(k) || k == KeyBackspace)
                enableApply();
            else
                k = 0;
        };
    }
    // Neither a decimal point nor a sign can be typed, so new amounts are whole dollars.
    tbxAmount.onKeyPress = [this](int& k) {
        if (IsDigitKey(k) || k == KeyBackspace)
            enableApply();
        else
            k = 0;
    };
    tbxPhone.onGotFocus = [this] { tbxPhone.setText(DigitsOnly(tbxPhone.Text())); };
    tbxPhone.onLostFocus = [this] { tbxPhone.setText(PhoneText(tbxPhone.Text())); };
    // Mode -1 gives the plain amount for typing and mode 1, on leaving, the display form;
    // plainAmount uses -1 too, so it can read the box in either state.
    tbxAmount.onGotFocus = [this] {
        QString amount = tbxAmount.Text();
        tbxAmount.setText(CurrencyText(-1, amount));
    };
    tbxAmount.onLostFocus = [this] {
        QString amount = tbxAmount.Text();
        tbxAmount.setText(CurrencyText(1, amount));
    };
    cmdApply.onClick = [this] { cmdApply_Click(); };
    cmdClose.onClick = [this] { Unload(); };
    onLoad = [this] { Form_Load(); };
}

frmEditFinance::~frmEditFinance() = default;

void frmEditFinance::Form_Load() {
    setCaption(QStringLiteral("Edit financial record"));
    CenterForm(*this);
    // The lists are filled before the record is loaded, so that filling them cannot disturb the
    // texts it sets. Apply is turned off last, as the handlers may have enabled it meanwhile.
    FillList(100, &cbxName);
    FillList(101, &cbxApplied);
    frmSummary* summary = SummaryForm.loaded();
    LoadAidRecord(summary ? summary->FinancialAid.selectedAidId() : -1);
    cmdApply.setEnabled(false);
}

// A negative ID means nothing is selected and leaves the form empty. A read error ends the same
// way as a row that is not found: the fields are not filled and no message is shown.
void frmEditFinance::LoadAidRecord(int id) {
    if (id < 0)
        return;
    tbxSourceID.setText(QString::number(id));
    std::optional<AidRecord> aid;
    try {
        aid = ReadAidRecord(id);
    } catch (const vb::RuntimeError&) {
    }
    if (!aid)
        return;
    cbxName.setText(aid->Institution);
    tbxAddress1.setText(aid->Address1);
    tbxAddress2.setText(aid->Address2);
    tbxPhone.setText(aid->Phone);
    tbxExt.setText(aid->Ext);
    tbxAmount.setText(summary::money(aid->Received));
    cbxApplied.setText(aid->Applied);
    cbxType.setText(aid->Kind);
    // A contact made up of blanks is shown as an empty box.
    tbxContact.setText(aid->Contact.trimmed().isEmpty() ? QString() : aid->Contact);
}

// Copies address, phone, extension and contact from the first record of this institution. Type,
// session and amount belong to the single entry and are not touched. If there is no such record,
// or reading fails, the present entries stay.
void frmEditFinance::FillInstitutionDetails(const QString& institution) {
    std::optional<AidRecord> first;
    try {
        first = FirstAidRecordOf(institution);
    } catch (const vb::RuntimeError&) {
    }
    if (!first)
        return;
    tbxAddress1.setText(first->Address1);
    tbxAddress2.setText(first->Address2);
    tbxPhone.setText(first->Phone);
    tbxExt.setText(first->Ext);
    tbxContact.setText(first->Contact);
}

void frmEditFinance::cmdApply_Click() {
    RequiredEntries required;
    required.check(cbxType.Text().isEmpty(), "Type of source", cbxType);
    required.check(cbxApplied.Text().isEmpty(), "Session applied", cbxApplied);
    required.check(cbxName.Text().isEmpty(), "Name of financing institution", cbxName);
    // An amount of 0 counts as missing, so a record cannot be applied without money.
    required.check(plainAmount(tbxAmount) == 0, "Amount received", tbxAmount);
    if (!required.complete())
        return;
    bool isNumber = false;
    const int id = tbxSourceID.Text().toInt(&isNumber);
    // Tested here, before UpdateAidRecord, so that the user learns the reason and is taken to the
    // session list; there it would only come back as a plain false.
    if (cbxApplied.Text().trimmed().toLower() == QLatin1String("current") &&
        CurrentSession.isEmpty()) {
        // Nothing to apply the money towards yet: nothing is written.
        vb::MsgBox(QStringLiteral("No session is in progress, so the money cannot be applied "
                                  "towards the current session.\rChoose the session it was "
                                  "applied towards."),
                   vb::vbExclamation | vb::vbOKOnly, AppTitle);
        cbxApplied.setFocus();
        return;
    }
    if (!isNumber || !UpdateAidRecord(id)) {
        ShowMessage(1016);
        return;
    }
    cmdApply.setEnabled(false);
    // Moves the focus off the button that has just been disabled.
    cmdClose.setFocus();
    ShowMessage(9002);
}

// Writes the controls to row id. "current" is first replaced by CurrentSession with its two parts
// swapped: for "Fall 2023" the blank is at 4, so "2023" and "Fall" are joined as "2023 Fall". A
// session without a blank, an empty one included, returns false and nothing is written.
bool frmEditFinance::UpdateAidRecord(int id) {
    if (cbxApplied.Text().trimmed().toLower() == QLatin1String("current")) {
        const qsizetype blank = CurrentSession.indexOf(QLatin1Char(' '));
        if (blank < 0)
            return false;
        // Put into the combo and not just the record, so the form shows the session that is
        // stored.
        cbxApplied.setText(CurrentSession.mid(blank + 1) + QLatin1Char(' ') +
                           CurrentSession.left(blank));
    }
    AidRecord aid;
    aid.ID = id;
    aid.Institution = cbxName.Text();
    aid.Applied = cbxApplied.Text();
    aid.Address1 = tbxAddress1.Text();
    aid.Address2 = tbxAddress2.Text();
    aid.Phone = tbxPhone.Text();
    aid.Ext = tbxExt.Text();
    aid.Contact = tbxContact.Text();
    aid.Kind = cbxType.Text();
    aid.Received = plainAmount(tbxAmount);
    try {
        // The kv:: is needed: inside the class the plain name finds the member taking an int,
        // which hides the namespace function that writes the record.
        return kv::UpdateAidRecord(aid);
    } catch (const vb::RuntimeError& e) {
        vb::setPendingError(e);
        return false;
    }
}

} // namespace kv
