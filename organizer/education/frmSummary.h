#pragma once
// The Summary: what the stored data says about the student's education and finances, over
// one class per tab (general, education, financial aid; the statistics tab's reports come
// with their own class). The four buttons below the tabs follow the tab in front.
#include "organizer/core/WindowRef.h"
#include "organizer/education/SummaryAidTab.h"
#include "organizer/education/SummaryEducationTab.h"
#include "organizer/education/SummaryGeneralTab.h"
#include "organizer/education/SummaryStatsTab.h"
#include "platform/forms/CommandButton.h"
#include "platform/forms/Form.h"
#include "platform/forms/TabControl.h"

namespace kv {

class frmSummary : public forms::Form {
    Q_OBJECT
public:
    frmSummary();
    ~frmSummary() override;

    forms::TabControl tabSummaryMain;
    SummaryGeneralTab General;
    SummaryEducationTab Education;
    SummaryAidTab FinancialAid;
    SummaryStatsTab Statistics;

    forms::CommandButton btnEdit;
    forms::CommandButton btnRemove;
    forms::CommandButton btnGraph;
    forms::CommandButton btnClose;

private:
    void Form_Load();
    void Form_Unload(int& cancel);
    void Form_MouseMove();
    void tabSummaryMain_Click(int previousTab);
    void btnEdit_Click();
    void btnRemove_Click();
    SummaryTab* tabAt(int index);
};

// The one Summary; it loads when first used and again after it was closed.
extern WindowRef<frmSummary> SummaryForm;

// Hands the Summary to the main window's navigator, menus and toolbar; once at start-up.
void ProvideSummaryWindow();

} // namespace kv
