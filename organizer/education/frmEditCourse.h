#pragma once
// The course record editor: corrects one finished course of the education file, the one the
// Summary's education tab shows. The code is shown but stays; the dialog is modal and loads
// the stored row afresh each time it is shown.
#include "organizer/core/WindowRef.h"
#include "platform/forms/CheckBox.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/CommandButton.h"
#include "platform/forms/Form.h"
#include "platform/forms/Frame.h"
#include "platform/forms/Label.h"
#include "platform/forms/TextBox.h"

#include <array>
#include <cstdint>

namespace kv {

class frmEditCourse : public forms::Form {
    Q_OBJECT
public:
    frmEditCourse();
    ~frmEditCourse() override;

    void LoadCourseRecord(const QString& id);
    // Writes the row; false when it was not written.
    bool UpdateCourseRecord(const QString& id);

    forms::Frame fraDetail;
    forms::Label lblCode;
    forms::TextBox tbxCode;
    forms::Label lblDescription;
    forms::TextBox tbxDescription;
    forms::Label lblInstructor;
    forms::TextBox tbxInstructor;
    forms::Label lblSession;
    forms::ComboBox cbxSession;
    forms::Label lblWorth;
    forms::TextBox tbxCredits;
    forms::Label lblCredits;
    forms::Label lblRequirement;
    forms::ComboBox cbxRequirement;
    forms::Label lblGrade;
    forms::ComboBox cbxGrade;
    forms::CheckBox chkTransfer;
    forms::ComboBox cbxFrom;
    forms::CommandButton cmdClose;
    forms::CommandButton cmdApply;

private:
    void Form_Load();
    void cmdApply_Click();
    void chkTransfer_Click();
    void cbxGrade_Click();
    void enableApply() { cmdApply.setEnabled(true); }

    std::array<QString, 4> m_requirementNames; // 1..3
};

extern WindowRef<frmEditCourse> EditCourseForm;

} // namespace kv
