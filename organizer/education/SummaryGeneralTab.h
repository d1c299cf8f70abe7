#pragma once
// The general tab of the Summary: the student, the school and six figures of the short
// summary, computed when the window loads.
#include "organizer/education/SummaryTab.h"
#include "platform/forms/ControlArray.h"
#include "platform/forms/Frame.h"
#include "platform/forms/Image.h"
#include "platform/forms/Label.h"

class QWidget;

namespace kv {

class SummaryGeneralTab : public SummaryTab {
public:
    SummaryGeneralTab(frmSummary& window, QWidget* page);

    // Fills the tab; the two totals come from the other tabs, loaded before it.
    void LoadGeneralSummary(const QString& creditsCompleted, const QString& aidTotal);
    // The credits the program needs, on its own.
    void ShowCreditsNeeded();

    forms::Label lblGenInfo;
    forms::Frame fraGenDetail;
    forms::Label lblGenDetailName;
    forms::Label lblGenDetailInstitution;
    forms::Label lblGenDetailMajor;
    forms::Label lblGenDetailDegree;
    forms::Image imgGenIcon;
    forms::Frame fraGenSummary;
    forms::ControlArray<forms::Label> lblShoSum;
    forms::ControlArray<forms::Label> lblShoSumRes;
};

// The credits the program needs: the three requirements together, a plain sum.
int CreditsNeeded();

} // namespace kv
