#include "organizer/session/FinancialAidTab.h"

namespace kv {

namespace {

using forms::ComboBox;
using forms::Label;
using tabs::text;

// The financial aid summary, one line per kind.
int aidSummaryTop(int line) {
    return 300 + line * 285;
}

} // namespace

FinancialAidTab::FinancialAidTab(frmCurrent& window, QWidget* page)
    : SessionTab(window, 4), fraFASource(page, 120, 480, 4335, 3135, text("Source")),
      lblFASourceList(&fraFASource, 120, 270, 4095, 435,
                      text("Financial aid has been received from the sources listed:")),
      lbxFAItems(&fraFASource, 120, 735, 4095, 2265),
      fraFADetail(page, 4575, 480, 4635, 5430, text("Detail information")),
      tbxFAItemID(&fraFADetail, 3870, 4995, 375, 315),
      cbxFASource(&fraFADetail, 120, 300, 4395, 315),
      lblFAAddress1(&fraFADetail, 120, 705, 4395, 225, text("Street address")),
      tbxFAAddress1(&fraFADetail, 120, 930, 4395, 315),
      lblFAAddress2(&fraFADetail, 120, 1335, 4395, 225, text("City, State, ZIP")),
      tbxFAAddress2(&fraFADetail, 120, 1560, 4395, 315),
      tbxFAPhone(&fraFADetail, 120, 2040, 2175, 315),
      lblFAExtension(&fraFADetail, 2415, 2085, 435, 225, text("Ext.")),
      tbxFAExtension(&fraFADetail, 2895, 2040, 855, 315),
      lblFAContact(&fraFADetail, 120, 2445, 4395, 225, text("Contact name")),
      tbxFAContact(&fraFADetail, 120, 2670, 4395, 315),
      lblFAType(&fraFADetail, 120, 3075, 4395, 225, text("Type of the source:")),
      cbxFAType(&fraFADetail, 120, 3300, 4395, 315, ComboBox::vbComboDropdownList),
      lblFASession(&fraFADetail, 120, 3705, 4395, 225, text("Money received applied towards:")),
      cbxFASession(&fraFADetail, 120, 3930, 2535, 315, ComboBox::vbComboDropdownList, true),
      lblFAAmount(&fraFADetail, 120, 4335, 2535, 225, text("Amount received:")),
      tbxFAAmount(&fraFADetail, 120, 4560, 2535, 315),
      cmdFANew(&fraFADetail, 2775, 4560, 855, 315, text("&New")),
      cmdFAAdd(&fraFADetail, 3690, 4560, 855, 315, text("&Add")),
      chkFAAllAid(page, 120, 3735, 4335, 255, text("List ALL financial aid")),
      fraFASummary(page, 120, 4095, 4335, 1815, text("FA Summary")),
      lblFAGrants(&fraFASummary, 120, aidSummaryTop(0), 2415, 225, text("State and Federal aid:")),
      lblFASummaryGrants(&fraFASummary, 2655, aidSummaryTop(0), 1560, 225, text("$0.00")),
      lblFAULoans(&fraFASummary, 120, aidSummaryTop(1), 2415, 225, text("Unsubsidized loans:")),
      lblFASummaryULoans(&fraFASummary, 2655, aidSummaryTop(1), 1560, 225, text("$0.00")),
      lblFASLoans(&fraFASummary, 120, aidSummaryTop(2), 2415, 225, text("Subsidized loans")),
      lblFASummarySLoans(&fraFASummary, 2655, aidSummaryTop(2), 1560, 225, text("$0.00")),
      lblFAScholarships(&fraFASummary, 120, aidSummaryTop(3), 2415, 225, text("Scholarships")),
      lblFASummaryScholarships(&fraFASummary, 2655, aidSummaryTop(3), 1560, 225, text("$0.00")),
      lblFATotal(&fraFASummary, 120, aidSummaryTop(4), 2415, 225, text("Total for this semester:")),
      lblFASummaryTotal(&fraFASummary, 2655, aidSummaryTop(4), 1560, 225, text("$0.00")) {
    lbxFAItems.setDesignedFont(QStringLiteral("Courier New"), 8.25);
    tbxFAItemID.setVisible(false);
    tbxFAItemID.setText(QStringLiteral("-1"));
    tbxFAAddress1.setMaxLength(30);
    tbxFAAddress2.setMaxLength(35);
    tbxFAExtension.setMaxLength(5);
    tbxFAContact.setMaxLength(20);
    for (const char* kind :
         {"Unsubsidized Loan", "Subsidized Loan", "Federal Aid", "State Aid", "Scholarship"})
        cbxFAType.AddItem(text(kind));
    tbxFAAmount.setMaxLength(11);
    tbxFAAmount.setDesignedFont(QStringLiteral("Courier New"), 8.25, true);
    tbxFAAmount.setText(QStringLiteral("      $0.00"));
    cmdFAAdd.setEnabled(false);
    for (Label* value : {&lblFASummaryGrants, &lblFASummaryULoans, &lblFASummarySLoans,
                         &lblFASummaryScholarships, &lblFASummaryTotal}) {
        value->setAlignment(Label::vbRightJustify);
        value->setDesignedFont(QStringLiteral("MS Sans Serif"), 8.25, true);
    }
}

} // namespace kv
