#pragma once
// The financial aid record editor: corrects one aid item chosen in the Summary's financial
// aid tab. It updates that row only; modal, loaded afresh each time it is shown.
#include "organizer/core/WindowRef.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/CommandButton.h"
#include "platform/forms/Form.h"
#include "platform/forms/Frame.h"
#include "platform/forms/Label.h"
#include "platform/forms/TextBox.h"

namespace kv {

class frmEditFinance : public forms::Form {
    Q_OBJECT
public:
    frmEditFinance();
    ~frmEditFinance() override;

    void LoadAidRecord(int id);
    void FillInstitutionDetails(const QString& institution);
    // Writes the row; false when it was not written (a box may have said why).
    bool UpdateAidRecord(int id);

    forms::Frame fraDetail;
    forms::Label lblType;
    forms::ComboBox cbxType;
    forms::Label lblApplied;
    forms::ComboBox cbxApplied;
    forms::Label lblName;
    forms::ComboBox cbxName;
    forms::Label lblAddress1;
    forms::TextBox tbxAddress1;
    forms::Label lblAddress2;
    forms::TextBox tbxAddress2;
    forms::Label lblPhone;
    forms::TextBox tbxPhone;
    forms::Label lblExt;
    forms::TextBox tbxExt;
    forms::Label lblContact;
    forms::TextBox tbxContact;
    forms::Label lblAmount;
    forms::TextBox tbxAmount;
    forms::TextBox tbxSourceID;
    forms::CommandButton cmdApply;
    forms::CommandButton cmdClose;

private:
    void Form_Load();
    void cmdApply_Click();
    void enableApply() { cmdApply.setEnabled(true); }
};

extern WindowRef<frmEditFinance> EditFinanceForm;

} // namespace kv
