#pragma once
// The Schedule tab: the session's courses with their weekly meeting times, the session
// summary and the End session button. Its course routines are still to come; the page holds
// its controls.
#include "organizer/session/SessionTab.h"
#include "platform/forms/CheckBox.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/CommandButton.h"
#include "platform/forms/Frame.h"
#include "platform/forms/Label.h"
#include "platform/forms/OptionButton.h"
#include "platform/forms/TextBox.h"

namespace kv {

class ScheduleTab : public SessionTab {
public:
    ScheduleTab(frmCurrent& window, QWidget* page);

    QString removeCaption() const override { return QStringLiteral("&Drop"); }

    forms::Frame fraShdGeneral;
    forms::Label lblShdDescription;
    forms::ComboBox cbxShdDescription;
    forms::Label lblShdCatalog;
    forms::TextBox tbxShdInternal;
    forms::Label lblShdCode;
    forms::TextBox tbxShdCode;
    forms::Label lblShdCredits;
    forms::TextBox tbxShdCredits;
    forms::Label lblShdInstructor;
    forms::ComboBox cbxShdInstructor;
    forms::ControlArray<forms::OptionButton> crs_Required; // 1..3
    forms::Frame fraShdSchedule;
    forms::Label lblShdFrom;
    forms::Label lblShdTo;
    forms::Label lblShdLocation;
    forms::Label lblShdType;
    forms::ControlArray<forms::CheckBox> chkShdDay; // 1..6: Monday..Saturday
    forms::ControlArray<forms::TextBox> tbxShdFrom;
    forms::ControlArray<forms::TextBox> tbxShdTo;
    forms::ControlArray<forms::TextBox> tbxShdBuilding;
    forms::ControlArray<forms::ComboBox> cbxShdLectureType;
    forms::Frame fraShdSummary;
    forms::Label lblShdSession;
    forms::Label crs_Session;
    forms::Label lblShdClasses;
    forms::Label lblShdSummaryClasses;
    forms::Label lblShdTotalCredits;
    forms::Label lblShdSummaryCredits;
    forms::Frame fraShdEndSession;
    forms::CommandButton cmdEndSession;
};

} // namespace kv
