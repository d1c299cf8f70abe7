#pragma once
// The end-of-session dialog: explains what ending the session does, offers the dump of the
// projects and exams, and ends the session in progress.
#include "organizer/core/WindowRef.h"
#include "platform/forms/CheckBox.h"
#include "platform/forms/CommandButton.h"
#include "platform/forms/ControlArray.h"
#include "platform/forms/Form.h"
#include "platform/forms/Frame.h"
#include "platform/forms/Image.h"
#include "platform/forms/Label.h"

namespace kv {

class frmEndSession : public forms::Form {
    Q_OBJECT
public:
    frmEndSession();
    ~frmEndSession() override;

    forms::Image Image1;
    forms::Label Label2;
    forms::Frame Frame1;
    forms::Frame Frame2;
    forms::ControlArray<forms::Label> Label1; // 0, 1 in Frame1; 2 in Frame2
    forms::CheckBox end_DumpCheck;
    forms::CommandButton end_YesBtn;
    forms::CommandButton end_NoBtn;

private:
    void Form_Load();
    void end_YesBtn_Click();
    void end_NoBtn_Click();
};

extern WindowRef<frmEndSession> EndSessionForm;

} // namespace kv
