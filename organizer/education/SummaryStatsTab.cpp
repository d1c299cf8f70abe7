/*
 * Lays out the statistics page, keeps its option boxes consistent and shows the chosen report.
 * Picking a report enables the frame that holds its options, and the credit boxes correct one
 * another as they are clicked. The chart waits for Run, which clears what the last run showed,
 * turns the options into an optional StatsChart, passes that to DrawChart and then calls
 * DrawDataSet for the legend and average of each set. When there is no chart, those labels stay
 * hidden.
 */
#include "organizer/education/SummaryStatsTab.h"

#include "organizer/education/frmSummary.h"
#include "platform/forms/Twips.h"
#include "platform/runtime/RuntimeError.h"

namespace kv {

using forms::CheckBox;
using summary::text;

namespace {

// Tops of the three report choices: 420, 1860 and 3300. The step of 1440 holds the option button
// (240), the frame under it (1140) and a gap of 60.
int optionTop(int i) {
    return 420 + i * 1440;
}
int checkTop(int row) {
    return 165 + row * 240;
}
// The average strip and the legend: a swatch and a text per set.
int averageLeft(int i) {
    // Starting places only, since DrawDataSet moves each pair to fit its text. Set 3 starts at
    // 2550 and its text ends at 2550 + 165 + 525 = 3240, the right edge of the strip (60 + 3180).
    return 480 + i * 690;
}
constexpr int AvgStripWidth = 3180;
// Two columns filled row by row: sets 0 to 3 land at (120, 270), (2115, 270), (120, 525) and
// (2115, 525).
int legendLeft(int i) {
    return 120 + (i % 2) * 1995;
}
int legendTop(int i) {
    return 270 + (i / 2) * 255;
}

} // namespace

// The check boxes take the address of their frame as parent, so the class must declare each frame
// before its boxes: members are built in declaration order, whatever the order of this list.
SummaryStatsTab::SummaryStatsTab(frmSummary& window, QWidget* page)
    : SummaryTab(window),
      optStats0(page, 120, optionTop(0), 1935, 240, text("Earned credit report")),
      optStats1(page, 120, optionTop(1), 1935, 240, text("Financial Aid report")),
      optStats2(page, 120, optionTop(2), 1935, 240, text("Grade point report")),
      fraStatsReportType0(page, 120, optionTop(0) + 240, 1935, 1140),
      chkStatsCreditAll(&fraStatsReportType0, 120, checkTop(0), 1740, 225, text("All credits")),
      chkStatsCreditMajor(&fraStatsReportType0, 120, checkTop(1), 1740, 225,
                          text("Major requirement")),
      chkStatsCreditCore(&fraStatsReportType0, 120, checkTop(2), 1740, 225,
                         text("Core requirement")),
      chkStatsCreditElective(&fraStatsReportType0, 120, checkTop(3), 1740, 225,
                             text("Free electives")),
      fraStatsReportType1(page, 120, optionTop(1) + 240, 1935, 1140),
      chkStatsFAULoan(&fraStatsReportType1, 120, checkTop(0), 1740, 225,
                      text("Unsubsidized loans")),
      chkStatsFASLoan(&fraStatsReportType1, 120, checkTop(1), 1740, 225,
                      text("Subsidized loans")),
      chkStatsFAFSAid(&fraStatsReportType1, 120, checkTop(2), 1740, 225,
                      text("Federal && State aid")),
      chkStatsFAScholarship(&fraStatsReportType1, 120, checkTop(3), 1740, 225,
                            text("Scholarships")),
      fraStatsReportType2(page, 120, optionTop(2) + 240, 1935, 1140),
      chkStatsGradeMajor(&fraStatsReportType2, 120, checkTop(0), 1740, 225,
                         text("Major requirement")),
      chkStatsGradeCore(&fraStatsReportType2, 120, checkTop(1), 1740, 225,
                        text("Core requirement")),
      chkStatsGradeElective(&fraStatsReportType2, 120, checkTop(2), 1740, 225,
                            text("Free electives")),
      chkStatsGradeGPA(&fraStatsReportType2, 120, checkTop(3), 1740, 225, text("GPA")),
      fraStatsGraph(page, 2175, 420, 4110, 3585, text("Stats Graph")),
      picStatsGraph(&fraStatsGraph, 60, 210, 3990, 3285),
      lblAvgFrame(&fraStatsGraph, 60, 210, AvgStripWidth, 255),
      lblAvgPrompt(&fraStatsGraph, 120, 240, 360, 195, text("Avg:")),
      fraStatsLegend(page, 2175, 4065, 4110, 870, text("Legend")) {
    optStats = {&optStats0, &optStats1, &optStats2};
    fraStatsReportType = {&fraStatsReportType0, &fraStatsReportType1, &fraStatsReportType2};

    picStatsGraph.setBorderStyle(forms::PictureBox::vbBSNone);
    picStatsGraph.setBackColor(0x808080);
    picStatsGraph.setForeColor(forms::vbWhite);
    lblAvgFrame.setBorderStyle(forms::Label::vbFixedSingle);
    lblAvgFrame.setBackColor(forms::vbButtonFace);
    for (int i = 0; i < 4; ++i) {
        shpAverage[i] = std::make_unique<forms::Label>(&fraStatsGraph, averageLeft(i), 270, 120, 120);
        lblAverage[i] = std::make_unique<forms::Label>(&fraStatsGraph, averageLeft(i) + 165, 240, 525, 195);
        shpLegend[i] = std::make_unique<forms::Label>(&fraStatsLegend, legendLeft(i), legendTop(i) + 30, 180, 150);
        lblLegend[i] = std::make_unique<forms::Label>(&fraStatsLegend, legendLeft(i) + 270, legendTop(i), 1650, 225,
                                                      text("Legend text"));
        for (forms::Label* swatch : {shpAverage[i].get(), shpLegend[i].get()})
            swatch->setBorderStyle(forms::Label::vbFixedSingle);
        lblAverage[i]->setBackColor(forms::vbButtonFace);
    }
    lblAvgPrompt.setBackColor(forms::vbButtonFace);
    for (forms::Label* l : {&lblAvgFrame, &lblAvgPrompt})
        l->setVisible(false);
    for (int i = 0; i < 4; ++i)
        for (forms::Label* l : {shpAverage[i].get(), lblAverage[i].get(), shpLegend[i].get(),
                                lblLegend[i].get()})
            l->setVisible(false);

    // The starting state has to meet the rules the handlers keep later: one report chosen, only
    // its frame enabled, and All credits checked alone. It is set before the handlers are
    // attached, so they do not run for it.
    optStats0.setValue(true);
    chkStatsCreditAll.setValue(CheckBox::vbChecked);
    for (CheckBox* c : {&chkStatsFAULoan, &chkStatsFASLoan, &chkStatsFAFSAid,
                        &chkStatsFAScholarship, &chkStatsGradeGPA})
        c->setValue(CheckBox::vbChecked);
    // The grade point report takes no options (Run calls GradePointsChart without arguments), so
    // these boxes are shown but cannot be changed.
    for (CheckBox* c : {&chkStatsGradeMajor, &chkStatsGradeCore, &chkStatsGradeElective}) {
        c->setValue(CheckBox::vbGrayed);
        c->setEnabled(false);
    }
    fraStatsReportType1.setEnabled(false);
    fraStatsReportType2.setEnabled(false);

    for (int i = 0; i < 3; ++i)
        optStats[std::size_t(i)]->onClick = [this, i] { optStats_Click(i); };
    for (CheckBox* c : {&chkStatsCreditAll, &chkStatsCreditMajor, &chkStatsCreditCore,
                        &chkStatsCreditElective})
        c->onClick = [this, c] { creditBox_Click(*c); };
    // A click that clears GPA is undone at once. Should setValue raise onClick again, the box is
    // already checked and the second call does nothing.
    chkStatsGradeGPA.onClick = [this] {
        if (chkStatsGradeGPA.Value() != CheckBox::vbChecked)
            chkStatsGradeGPA.setValue(CheckBox::vbChecked);
    };
}

SummaryStatsTab::~SummaryStatsTab() = default;

// Disabling all frames first means the earlier choice need not be remembered. The index must be 0
// to 2.
void SummaryStatsTab::optStats_Click(int index) {
    for (forms::Frame* f : fraStatsReportType)
        f->setEnabled(false);
    fraStatsReportType[std::size_t(index)]->setEnabled(true);
}

// Keeps one rule over the four credit boxes: either All credits is checked alone, or at least one
// requirement is checked without it. Checking Major clears All; clearing Major again, with Core
// and Elective off, brings All back.
void SummaryStatsTab::creditBox_Click(CheckBox& box) {
    // Should the setValue calls below raise onClick on the other boxes, the flag makes those
    // nested calls return before they can undo the change.
    if (m_adjusting)
        return;
    m_adjusting = true;
    CheckBox* const requirements[] = {&chkStatsCreditMajor, &chkStatsCreditCore,
                                      &chkStatsCreditElective};
    const bool checked = box.Value() == CheckBox::vbChecked;
    if (&box == &chkStatsCreditAll) {
        // All credits excludes the others and cannot be cleared on its own.
        chkStatsCreditAll.setValue(CheckBox::vbChecked);
        for (CheckBox* r : requirements)
            r->setValue(CheckBox::vbUnchecked);
    } else if (checked) {
        chkStatsCreditAll.setValue(CheckBox::vbUnchecked);
    } else {
        bool any = false;
        for (CheckBox* r : requirements)
            any = any || r->Value() == CheckBox::vbChecked;
        if (!any)
            chkStatsCreditAll.setValue(CheckBox::vbChecked);
    }
    m_adjusting = false;
}

// Fills and shows the legend entry and the average of one set. The set must be 0 to 3, and sets
// must come in rising order from 0, because each pair is placed after the label of the one before.
void SummaryStatsTab::DrawDataSet(int set, const StatsChart::Set& data) {
    const std::size_t i = std::size_t(set);
    shpLegend[i]->setBackColor(SetColour(set));
    lblLegend[i]->setCaption(data.legend);
    shpAverage[i]->setBackColor(SetColour(set));
    lblAverage[i]->setCaption(data.average);
    // Each pair of the strip as wide as its text, the next one after it.
    const int left = i == 0 ? averageLeft(0) : lblAverage[i - 1]->Left() + lblAverage[i - 1]->Width() + 90;
    // Font metrics count pixels and the controls use twips, hence the factor. With set 0 at 480
    // its text starts at 645; if that label is 400 wide, set 1 begins at 645 + 400 + 90 = 1135.
    const int width = lblAverage[i]->fontMetrics().horizontalAdvance(data.average) *
                          forms::TwipsPerPixel + 60;
    shpAverage[i]->Move(left, shpAverage[i]->Top());
    lblAverage[i]->Move(left + 165, lblAverage[i]->Top(), width, lblAverage[i]->Height());
    // The strip ends 60 past the latest text, so it is resized with each set drawn.
    lblAvgFrame.setWidth(lblAverage[i]->Left() + width + 60 - lblAvgFrame.Left());
    for (forms::Label* l : {shpLegend[i].get(), lblLegend[i].get(), shpAverage[i].get(),
                            lblAverage[i].get()})
        l->setVisible(true);
}

// Returns the labels to their empty state first, so that a run with fewer sets, or with no chart,
// leaves nothing of the last one on show.
void SummaryStatsTab::Run() {
    for (int i = 0; i < 4; ++i)
        for (forms::Label* l : {shpAverage[i].get(), lblAverage[i].get(), shpLegend[i].get(),
                                lblLegend[i].get()})
            l->setVisible(false);
    lblAvgFrame.setVisible(false);
    lblAvgFrame.setWidth(AvgStripWidth);
    lblAvgPrompt.setVisible(false);
    fraStatsLegend.setCaption(text("Legend"));
    if (!StatsGraph)
        StatsGraph = std::make_unique<Graph>();
    StatsGraph->setGraphBox(&picStatsGraph);

    const auto on = [](const CheckBox& c) { return c.Value() == CheckBox::vbChecked; };
    std::optional<StatsChart> chart;
    try {
        if (optStats0.Value())
            chart = EarnedCreditsChart({on(chkStatsCreditAll), on(chkStatsCreditMajor),
                                        on(chkStatsCreditCore), on(chkStatsCreditElective)});
        else if (optStats1.Value())
            chart = FinancialAidChart({on(chkStatsFAULoan), on(chkStatsFASLoan),
                                       on(chkStatsFAFSAid), on(chkStatsFAScholarship)});
        else
            chart = GradePointsChart();
    } catch (const vb::RuntimeError&) {
        // A data file that cannot be read: as for no data.
        chart.reset();
    }
    if (chart) {
        DrawChart(*StatsGraph, picStatsGraph, *chart);
        lblAvgFrame.setVisible(true);
        lblAvgPrompt.setVisible(true);
        // There are labels for four sets, so a fifth would get neither a legend entry nor an
        // average and must not reach DrawDataSet.
        for (std::size_t s = 0; s < chart->sets.size() && s < 4; ++s)
            DrawDataSet(int(s), chart->sets[s]);
        // With 12 of 20 sessions drawn, the caption reads "Legend (the latest 12 of 20 sessions)".
        if (chart->sessionsShown < chart->sessions)
            fraStatsLegend.setCaption(QStringLiteral("Legend (the latest %1 of %2 sessions)")
                                          .arg(chart->sessionsShown)
                                          .arg(chart->sessions));
    }
    window.update();
}

} // namespace kv
