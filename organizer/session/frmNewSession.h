#pragma once
// The new-session dialog: offers the sessions that can start today by the four semester
// dates, and starts the chosen one. After the Spring end it offers the next Fall and moves
// the semester dates one year on.
#include "organizer/core/WindowRef.h"
#include "platform/forms/CommandButton.h"
#include "platform/forms/ControlArray.h"
#include "platform/forms/Form.h"
#include "platform/forms/Frame.h"
#include "platform/forms/Label.h"
#include "platform/forms/OptionButton.h"

#include <QString>

namespace kv {

class frmNewSession : public forms::Form {
    Q_OBJECT
public:
    frmNewSession();
    ~frmNewSession() override;

    forms::Label lblTopInfo;
    forms::Frame fraSelection;
    forms::ControlArray<forms::OptionButton> optSession; // 0 Fall, 1 Winter, 2 Spring, 3 Summer
    forms::CommandButton cmdClose;
    forms::CommandButton cmdSelect;

    // True when the dialog was opened after the day of the Spring end.
    bool RollOver = false;

private:
    void Form_Load();
    void Form_Unload(int& cancel);
    void optSession_Click(int index);
    void cmdSelect_Click();
    void cmdClose_Click();
};

// The session whose option was last clicked ("Fall 1996"); it outlives the dialog and is
// kept for the rest of the run.
extern QString ChosenSession;

extern WindowRef<frmNewSession> NewSessionForm;

// Hands the dialog to the main window's navigator.
void ProvideNewSessionWindow();

// "mm/dd/yy" one year after a "mm/dd/yy" date; 29 February becomes 28 February in a year
// without it. A text that is no date raises Type mismatch.
QString NextYearDate(const QString& date);

} // namespace kv
