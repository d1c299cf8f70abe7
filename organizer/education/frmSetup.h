#pragma once
// The General Information Sheet: the student's data and credit requirements, the school's
// data with the four semester dates from which the sessions are derived, and a form that adds
// earlier and transferred courses to the education file. Apply stores the Personal and School
// tabs; each semester-date button stores the dates at once; the course form has its own button.
#include "organizer/core/WindowRef.h"
#include "platform/forms/CheckBox.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/CommandButton.h"
#include "platform/forms/ControlArray.h"
#include "platform/forms/Form.h"
#include "platform/forms/Frame.h"
#include "platform/forms/Label.h"
#include "platform/forms/TabControl.h"
#include "platform/forms/TextBox.h"

#include <array>
#include <QString>

namespace kv {

class frmSetup : public forms::Form {
    Q_OBJECT
public:
    frmSetup();
    ~frmSetup() override;

    // Fills one tab (0 Personal, 1 Taken courses, 2 School) from the settings records and the
    // data file; an error ends the filling of that tab where it happened.
    void LoadSetupTab(int tab);
    void UpdateApplyButton();
    // Numbers and stores the entered course; false when it was not stored (the user was told).
    bool SavePastCourse();

    forms::TabControl SSTab1;

    // Personal
    forms::Frame fraPrsGeneral;
    forms::Label lblPrsFirst;
    forms::TextBox tbxPrsFirst;
    forms::Label lblPrsMI;
    forms::TextBox tbxPrsMI;
    forms::Label lblPrsLast;
    forms::TextBox tbxPrsLast;
    forms::Label lblPrsFirstYearPrompt;
    forms::Label lblPrsFirstYear;
    forms::Label lblPrsMajor;
    forms::TextBox tbxPrsMajor;
    forms::Label lblPrsDegree;
    forms::TextBox tbxPrsDegree;
    forms::Label lblPrsCRPrompt;
    forms::Label lblPrsCRCore;
    forms::TextBox tbxPrsCRCore;
    forms::Label lblPrsCRMajor;
    forms::TextBox tbxPrsCRMajor;
    forms::Label lblPrsCRElective;
    forms::TextBox tbxPrsCRElective;
    forms::CheckBox chkPrsUndGPA;
    forms::Frame fraPrsUnd;
    forms::Label lblPrsUndNote;
    forms::Label lblPrsUndGPA;
    forms::TextBox tbxPrsUndGPA;

    // Taken courses
    forms::Frame fraPastNote;
    forms::Label lblPastNote;
    forms::Frame fraPastDetail;
    forms::Label lblPastCode;
    forms::TextBox tbxPastCode;
    forms::Label lblPastDescription;
    forms::TextBox tbxPastDescription;
    forms::Label lblPastInstructor;
    forms::TextBox tbxPastInstructor;
    forms::Label lblPastSession;
    forms::ComboBox cbxPastSession;
    forms::Label lblPastWorth;
    forms::TextBox tbxPastCredits;
    forms::Label lblPastCredits;
    forms::Label lblPastRequirement;
    forms::ComboBox cbxPastRequirement;
    forms::Label lblPastGrade;
    forms::ComboBox cbxPastGrade;
    forms::CheckBox chkIsTransfer;
    forms::ComboBox cbxPastFrom;
    forms::CommandButton cmdPastAdd;

    // School
    forms::Frame fraShlGeneral;
    forms::Label lblShlName;
    forms::TextBox tbxShlName;
    forms::Label lblShlStreet;
    forms::TextBox tbxShlStreet;
    forms::Label lblShlCity;
    forms::TextBox tbxShlCity;
    forms::Label lblShlState;
    forms::TextBox tbxShlState;
    forms::Label lblShlZIP;
    forms::TextBox tbxShlZIP;
    forms::Frame fraShlDates;
    forms::Label lblShlBegins;
    forms::Label lblShlEnds;
    forms::Label lblShlFall;
    forms::Label lblShlWinter;
    forms::Label lblShlWinterNote;
    forms::Label lblShlSpring;
    forms::Label lblShlSummer;
    forms::Label lblShlSummerNote;
    forms::ControlArray<forms::CommandButton> btnShlSemesterBegin; // 0 Fall, 2 Spring
    forms::ControlArray<forms::CommandButton> btnShlSemesterEnd;   // 0 Fall, 2 Spring

    forms::CommandButton btnApply;
    forms::CommandButton cmdClose;

    // A change on the tab not yet applied (0 Personal, 2 School; 1 never sets it).
    std::array<bool, 3> SetupTabDirty{};

private:
    void Form_Load();
    void Form_Unload(int& cancel);
    void Form_MouseMove();
    void mark(int tab);

    void SSTab1_Click(int previousTab);
    void btnApply_Click();
    void cmdClose_Click();

    void tbxPrsName_KeyPress(forms::TextBox& box, int& keyAscii);
    void tbxPrsMI_KeyPress(int& keyAscii);
    void tbxPrsMajor_KeyPress(int& keyAscii);
    void tbxPrsDegree_KeyPress(int& keyAscii);
    void tbxPrsCR_KeyPress(int& keyAscii);
    void tbxPrsUndGPA_KeyPress(int& keyAscii);
    void chkPrsUndGPA_Click();
    void tbxShl_KeyPress(forms::TextBox& box, int& keyAscii);
    void tbxShlState_KeyPress(int& keyAscii);
    void tbxShlZIP_KeyPress(int& keyAscii);
    void btnShlSemesterBegin_Click(int index);
    void btnShlSemesterEnd_Click(int index);
    void storeBeginDates();
    void storeEndDates();

    void tbxPastCode_KeyPress(int& keyAscii);
    void capitalize_KeyPress(const QString& text, int& keyAscii);
    void cbxPastGrade_Click();
    void chkIsTransfer_Click();
    void cmdPastAdd_Click();
    void fillSessionList();
    void fillSchoolList();

    bool m_datesLocked = false;
};

extern WindowRef<frmSetup> SetupForm;

// Hands the sheet to the main window's navigator, shortcuts and semester-dates prompt.
void ProvideSetupWindow();

} // namespace kv
