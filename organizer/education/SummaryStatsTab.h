#pragma once
// The statistics tab of the Summary: the choice of report and its options, the chart drawn
// by Graph into its picture box, the legend and the strip of per-set averages.
#include "organizer/education/Graph.h"
#include "organizer/education/StatsReports.h"
#include "organizer/education/SummaryTab.h"
#include "platform/forms/CheckBox.h"
#include "platform/forms/Frame.h"
#include "platform/forms/Label.h"
#include "platform/forms/OptionButton.h"
#include "platform/forms/PictureBox.h"

#include <array>
#include <memory>

class QWidget;

namespace kv {

class SummaryStatsTab : public SummaryTab {
public:
    SummaryStatsTab(frmSummary& window, QWidget* page);
    ~SummaryStatsTab() override;

    // Graph: the chosen report.
    void Run();

    std::array<forms::OptionButton*, 3> optStats;
    std::array<forms::Frame*, 3> fraStatsReportType;

    forms::OptionButton optStats0, optStats1, optStats2;
    forms::Frame fraStatsReportType0;
    forms::CheckBox chkStatsCreditAll, chkStatsCreditMajor, chkStatsCreditCore,
        chkStatsCreditElective;
    forms::Frame fraStatsReportType1;
    forms::CheckBox chkStatsFAULoan, chkStatsFASLoan, chkStatsFAFSAid, chkStatsFAScholarship;
    forms::Frame fraStatsReportType2;
    forms::CheckBox chkStatsGradeMajor, chkStatsGradeCore, chkStatsGradeElective, chkStatsGradeGPA;

    forms::Frame fraStatsGraph;
    forms::PictureBox picStatsGraph;
    forms::Label lblAvgFrame;
    forms::Label lblAvgPrompt;
    std::array<std::unique_ptr<forms::Label>, 4> shpAverage, lblAverage;
    forms::Frame fraStatsLegend;
    std::array<std::unique_ptr<forms::Label>, 4> shpLegend, lblLegend;

private:
    void optStats_Click(int index);
    void creditBox_Click(forms::CheckBox& box);
    void DrawDataSet(int set, const StatsChart::Set& data);

    std::unique_ptr<Graph> StatsGraph; // made on the first run, kept for the window's life
    bool m_adjusting = false;
};

} // namespace kv
