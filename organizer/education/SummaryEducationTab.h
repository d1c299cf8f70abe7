#pragma once
// The education tab of the Summary: the finished courses with a filter, the detail of the
// chosen one and the credits completed against those the program needs. Each list line
// carries the ID of its row: the detail, the editor and Remove follow that row only.
#include "organizer/education/SummaryTab.h"
#include "platform/forms/CheckBox.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/CommandButton.h"
#include "platform/forms/ControlArray.h"
#include "platform/forms/Frame.h"
#include "platform/forms/Label.h"
#include "platform/forms/ListBox.h"
#include "platform/forms/TextBox.h"

class QWidget;

namespace kv {

class SummaryEducationTab : public SummaryTab {
public:
    SummaryEducationTab(frmSummary& window, QWidget* page);

    void LoadCompletedCourses();
    void ResetCourseFilter();
    void ClearCourseDetail();
    // Removes the row of the chosen line; false when nothing was removed.
    bool DeleteCompletedCourse();

    void edit() override;
    bool remove() override;

    forms::Frame fraEduCourse;
    forms::ListBox lbxEduCourse;

    forms::Frame fraEduFilter;
    forms::Label lblEduFltSession;
    forms::ComboBox cbxEduFltSession;
    forms::Label lblEduFltCode;
    forms::TextBox tbxEduFltCode;
    forms::ControlArray<forms::CheckBox> chkEduFltRequirement; // 0 transfers, 1..3 requirements
    forms::CommandButton btnEduFltSet;

    forms::Frame fraEduDetail;
    forms::ControlArray<forms::Label> lblEduDetailPrompt;
    forms::Label lblEduDetailGrade;
    forms::Label lblEduDetailCredit;
    forms::Label lblEduDetailSession;
    forms::Label lblEduDetailRequirement;
    forms::Label lblEduDetailInstructor;
    forms::Label lblEduDetailTransferFrom;
    forms::TextBox tbxEduDetailID;

    forms::Frame fraEduSummary;
    forms::ControlArray<forms::Label> lblEduSummaryHead;
    forms::ControlArray<forms::Label> lblEduSummaryArea;
    forms::Label lblEduSummaryNeededCore;
    forms::Label lblEduSummaryCompletedCore;
    forms::Label lblEduSummaryLeftCore;
    forms::Label lblEduSummaryNeededMajor;
    forms::Label lblEduSummaryCompletedMajor;
    forms::Label lblEduSummaryLeftMajor;
    forms::Label lblEduSummaryNeededElective;
    forms::Label lblEduSummaryCompletedElective;
    forms::Label lblEduSummaryLeftElective;
    forms::Label lblEduSummaryNeededTotal;
    forms::Label lblEduSummaryCompletedTotal;
    forms::Label lblEduSummaryLeftTotal;

private:
    // Lists the rows of a recordset of Code, Description and ID.
    void fillCourseList(const QString& source);
    void btnEduFltSet_Click();
    void lbxEduCourse_Click();
};

} // namespace kv
