#pragma once
// The statistics reports of the Summary: credits earned, financial aid received and the
// average grade per session, read from the education file and [FINANCIAL AID] and drawn as
// bar charts through Graph. Reading and drawing are apart so a chart can be checked alone.
#include "organizer/education/Graph.h"

#include <optional>
#include <vector>
#include <QString>
#include <QStringList>

namespace forms {
class PictureBox;
}

namespace kv {

// The one rounding rule of the reports' averages: to the given decimals, a half to the even
// neighbour (7.25 gives 7.2, 7.35 gives 7.4); the text carries exactly those decimals.
QString RoundedText(double value, int decimals);

// Sessions in time order: the year, then Winter, Spring, Summer, Fall. Texts not of the form
// "1996 Fall" have no place (-1).
int SessionOrder(const QString& session);
// The ORDER BY clause that sorts the rows of a session column the same way.
QString SessionOrderBy(const QString& column);

// The most sessions one chart shows (one X label each and one left over).
inline constexpr int MostSessionsShown = Graph::LabelCount - 1;

struct StatsChart {
    struct Set {
        QString legend;
        QString average;
        std::vector<int> values; // one per place, 0 drawing nothing
    };
    Graph::LabelArray labels;
    int numPoints = 0;
    int maxY = 0;
    double unit = 1;
    QString xName;
    QString yName;
    int numSets = 0;
    std::vector<Set> sets;
    int sessions = 0;      // sessions with data
    int sessionsShown = 0; // the latest that fit
};

struct CreditChoice {
    bool all = true;
    bool major = false, core = false, elective = false;
};
struct AidChoice {
    bool unsubsidized = true, subsidized = true, federalState = true, scholarships = true;
};

// nullopt when the report has nothing to draw. Failures of the data file raise.
std::optional<StatsChart> EarnedCreditsChart(const CreditChoice& choice);
std::optional<StatsChart> FinancialAidChart(const AidChoice& choice);
std::optional<StatsChart> GradePointsChart();

// The colour of a data set: the bars, the legend swatch and the average swatch.
long SetColour(int set);

// Binds the box, draws the frame and every set's bars.
void DrawChart(Graph& graph, forms::PictureBox& box, const StatsChart& chart);

} // namespace kv
