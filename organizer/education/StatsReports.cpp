/*
 * Turns sums and averages from the data file into chart descriptions, then draws those with a
 * Graph. Each report lists the sessions that have data, picks the places that fit, runs one
 * grouped query per data set and lines its values up with the places by session text. Values,
 * averages and the top of the Y scale are settled before any drawing, so DrawChart reads nothing
 * from the file. The readers share the global SqlText and SharedRecordset, so one query's rows are
 * read to the end and released before the next is opened.
 */
#include "organizer/education/StatsReports.h"

#include "organizer/core/DbHelpers.h"
#include "platform/forms/PictureBox.h"
#include "platform/runtime/RuntimeError.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace kv {

namespace {

const QStringList Seasons = {QStringLiteral("Winter"), QStringLiteral("Spring"),
                             QStringLiteral("Summer"), QStringLiteral("Fall")};

// One query's rows: session text to value.
using SessionValues = std::map<QString, double>;

SessionValues readSums(const QString& sql) {
    SessionValues values;
    SqlText = sql;
    SharedRecordset = OpenRecords(SqlText);
    for (; !SharedRecordset->EOF(); SharedRecordset->MoveNext()) {
        const jet::Value v = SharedRecordset->Fields(0);
        const jet::Value s = SharedRecordset->Fields(1);
        // A group whose values are all Null has a Null result; it is left out here and counts as 0
        // at its place later.
        if (!s.isNull() && !v.isNull())
            values[s.toString()] = v.toDouble();
    }
    SharedRecordset.reset();
    return values;
}

// The sessions with data in time order, texts not of the session form left without a place.
struct SessionAxis {
    int withData = 0;
    QStringList ordered;
};

std::optional<SessionAxis> BuildSessionAxis(bool excludeAid) {
    QString sql = QStringLiteral("SELECT DISTINCT [Completed] AS [Semester] FROM [COURSE - Finished] ");
    // UNION drops duplicates, so a session found in both tables counts once.
    if (!excludeAid)
        sql += QStringLiteral("UNION SELECT DISTINCT [Applied] AS [Semester] FROM [FINANCIAL AID] ");
    SqlText = sql + QStringLiteral(";");
    SharedRecordset = OpenRecords(SqlText);
    SessionAxis axis;
    for (; !SharedRecordset->EOF(); SharedRecordset->MoveNext()) {
        const jet::Value s = SharedRecordset->Fields(0);
        if (s.isNull())
            continue;
        // Counted before its form is checked, so a text without a place still adds to the total:
        // "1996 Fall" and "unknown" give withData 2 and one ordered session.
        ++axis.withData;
        if (SessionOrder(s.toString()) >= 0)
            axis.ordered << s.toString();
    }
    SharedRecordset.reset();
    if (axis.withData == 0)
        return std::nullopt;
    std::stable_sort(axis.ordered.begin(), axis.ordered.end(),
                     [](const QString& a, const QString& b) {
                         return SessionOrder(a) < SessionOrder(b);
                     });
    return axis;
}

// The chart's places: the latest sessions that fit, each labelled "96-F"; the place after
// the last session is "-".
struct Places {
    QStringList sessions;
    int n = 0;
    Graph::LabelArray labels;
};

Places placesOf(const SessionAxis& axis) {
    Places p;
    p.n = std::min(axis.withData, MostSessionsShown);
    // The oldest sessions are dropped: of 23 well-formed ones the first 3 go and 20 stay. When
    // ordered is shorter than n, all of it is kept and the places left over are labelled "-".
    p.sessions = axis.ordered.mid(std::max<qsizetype>(0, axis.ordered.size() - p.n));
    // Runs to n inclusive for the place after the last session; n is at most 20, which the 21
    // labels just hold.
    for (int i = 0; i <= p.n; ++i) {
        const QString s = i < p.sessions.size() ? p.sessions[i] : QString();
        p.labels[std::size_t(i)] =
            s.isEmpty() ? QStringLiteral("-") : s.mid(2, 2) + '-' + s.mid(5, 1);
    }
    return p;
}

struct SetQuery {
    // Ends in a space unless empty, since gather joins GROUP BY straight onto it.
    QString condition;
    QString legend;
    int decimals; // of the average text; -1 a whole number
};

struct Gathered {
    // Points into the list of queries given to gather, so that list must stay alive and unresized
    // while the result is used.
    std::vector<std::pair<const SetQuery*, std::vector<double>>> sets;
    double largest = 0;
};

Gathered gather(const Places& p, const QString& head, const QString& column,
                const std::vector<SetQuery>& queries) {
    Gathered g;
    for (const SetQuery& q : queries) {
        const SessionValues rows =
            readSums(head + q.condition + QStringLiteral("GROUP BY [%1] ORDER BY %2;")
                                              .arg(column, SessionOrderBy(column)));
        // A set without rows is dropped, so the later sets move up and take its position and
        // colour.
        if (rows.empty())
            continue;
        std::vector<double> values;
        for (int i = 0; i <= p.n; ++i) {
            const auto it = i < p.sessions.size() ? rows.find(p.sessions[i]) : rows.end();
            // A session without a row, and a place without a session, gives 0; sessions not shown
            // affect neither the values nor largest.
            values.push_back(it == rows.end() ? 0 : it->second);
            g.largest = std::max(g.largest, values.back());
        }
        g.sets.emplace_back(&q, std::move(values));
    }
    return g;
}

StatsChart chartOf(const Places& p, int sessions, const QString& yName, double unit) {
    StatsChart c;
    c.labels = p.labels;
    c.numPoints = p.n;
    c.unit = unit;
    c.xName = QStringLiteral("Session");
    c.yName = yName;
    c.sessions = sessions;
    c.sessionsShown = p.n;
    return c;
}

void addSets(StatsChart& c, const Gathered& g, int n) {
    for (const auto& [query, values] : g.sets) {
        StatsChart::Set set;
        set.legend = query->legend;
        double total = 0;
        for (double v : values) {
            total += v;
            set.values.push_back(int(std::lrint(v)));
        }
        // The average runs over n places with missing sessions as 0: 12, 0 and 15 give 27 / 3, so
        // "9.0" at one decimal. n is at least 1, because a report without an axis returns earlier.
        set.average = RoundedText(total / n, std::max(0, query->decimals));
        c.sets.push_back(std::move(set));
    }
    c.numSets = int(c.sets.size());
}

} // namespace

QString RoundedText(double value, int decimals) {
    const double scale = std::pow(10.0, decimals);
    // Snap away the binary noise of a decimal half (7.35 stored as 7.34999...) first.
    const double scaled = std::round(value * scale * 1e6) / 1e6;
    // nearbyint takes a half to even in the default rounding mode: 3.125 at 2 decimals becomes
    // 312.5, then 312, then "3.12".
    return QString::number(std::nearbyint(scaled) / scale, 'f', decimals);
}

int SessionOrder(const QString& session) {
    if (session.size() < 6 || session[4] != ' ')
        return -1;
    bool ok = false;
    const int year = session.left(4).toInt(&ok);
    const int season = Seasons.indexOf(session.mid(5));
    // toInt also takes a sign, as in "-199"; the digit test keeps such texts out.
    if (!ok || season < 0 || !session[0].isDigit())
        return -1;
    // "1996 Fall" gives 1996 * 4 + 3 = 7987 and "1997 Winter" gives 7988, so the order runs on
    // across the end of a year.
    return year * 4 + season;
}

QString SessionOrderBy(const QString& column) {
    // instr gives the season's position in the joined names, 1, 7, 13 or 19, which rises in time
    // order; a season not among them gives 0.
    return QStringLiteral("substr([%1], 1, 4), instr(\"WinterSpringSummerFall\", substr([%1], 6))")
        .arg(column);
}

std::optional<StatsChart> EarnedCreditsChart(const CreditChoice& choice) {
    const auto axis = BuildSessionAxis(true);
    if (!axis)
        return std::nullopt;
    static const std::vector<SetQuery> all = {{QString(), QStringLiteral("All credits"), 1}};
    static const SetQuery major = {QStringLiteral("WHERE [Requirement]=1 "), QStringLiteral("Major req."), 1};
    static const SetQuery core = {QStringLiteral("WHERE [Requirement]=3 "), QStringLiteral("Core req."), 1};
    static const SetQuery elective = {QStringLiteral("WHERE [Requirement]=2 "), QStringLiteral("Elective"), 1};
    std::vector<SetQuery> queries;
    // Choosing no category at all counts as choosing all credits.
    if (choice.all || !(choice.major || choice.core || choice.elective))
        queries = all;
    else {
        if (choice.major) queries.push_back(major);
        if (choice.core) queries.push_back(core);
        if (choice.elective) queries.push_back(elective);
    }
    const Places p = placesOf(*axis);
    const Gathered g = gather(p, QStringLiteral("SELECT Sum([Credits]) AS SumOfCredits, [Completed] "
                                                "FROM [COURSE - Finished] "),
                              QStringLiteral("Completed"), queries);
    // Only the all-credits choice gives up without rows; chosen categories that have none still
    // yield a chart, with an empty frame.
    if (g.sets.empty() && queries.size() == 1 && queries[0].condition.isEmpty())
        return std::nullopt;
    StatsChart c = chartOf(p, axis->withData, QStringLiteral("Credits"), 1);
    addSets(c, g, p.n);
    // The extra 1 leaves room above the tallest bar and keeps maxY above 0, which Graph divides
    // by.
    c.maxY = int(std::lrint(g.largest)) + 1;
    return c;
}

std::optional<StatsChart> FinancialAidChart(const AidChoice& choice) {
    const auto axis = BuildSessionAxis(false);
    if (!axis)
        return std::nullopt;
    const auto kind = [](const char* pattern, const char* second = nullptr) {
        QString where = QStringLiteral("WHERE [Kind] LIKE ") + Quote(QString::fromLatin1(pattern));
        if (second)
            where += QStringLiteral(" OR [Kind] LIKE ") + Quote(QString::fromLatin1(second));
        return where + ' ';
    };
    std::vector<SetQuery> queries;
    if (choice.unsubsidized) queries.push_back({kind("Unsubsidized*"), QStringLiteral("Unsubs. loans."), -1});
    if (choice.subsidized) queries.push_back({kind("Subsidized*"), QStringLiteral("Subsid. loans."), 1});
    if (choice.federalState)
        queries.push_back({kind("Federal Aid", "State Aid"), QStringLiteral("Fed && State aid"), 1});
    if (choice.scholarships) queries.push_back({kind("Scholarship"), QStringLiteral("Scholarships"), 1});
    const bool allAid = queries.empty();
    if (allAid)
        queries.push_back({QString(), QStringLiteral("All aid"), -1});
    const Places p = placesOf(*axis);
    const Gathered g = gather(p, QStringLiteral("SELECT Sum([Received]) AS SumOfReceived, [Applied] "
                                                "FROM [FINANCIAL AID] "),
                              QStringLiteral("Applied"), queries);
    if (g.sets.empty() && allAid)
        return std::nullopt;
    StatsChart c = chartOf(p, axis->withData, QStringLiteral("Amount"), 100);
    addSets(c, g, p.n);
    // At 200 or more, Graph ticks by hundreds, which the unit of 100 turns into amounts; a largest
    // sum of 1850 gives 2050.
    c.maxY = int(std::lrint(g.largest)) + 200;
    return c;
}

std::optional<StatsChart> GradePointsChart() {
    const auto axis = BuildSessionAxis(true);
    if (!axis)
        return std::nullopt;
    // Pass and Failed carry no grade points: a session of only those has no value.
    static const std::vector<SetQuery> grades = {
        {QStringLiteral("WHERE [Grade] > 0 "), QStringLiteral("Point average"), 2}};
    const Places p = placesOf(*axis);
    const Gathered g = gather(p, QStringLiteral("SELECT Avg([Grade]) AS AvgOfGrade, [Completed] "
                                                "FROM [COURSE - Finished] "),
                              QStringLiteral("Completed"), grades);
    StatsChart c = chartOf(p, axis->withData, QStringLiteral("Avg grade"), 0.1);
    // Grades are stored times ten, so 42 reaches just above 4.0, and the unit of 0.1 labels tick
    // 40 as "4".
    c.maxY = 42;
    StatsChart::Set set;
    set.legend = grades[0].legend;
    double total = 0;
    int graded = 0;
    if (!g.sets.empty()) {
        // Sessions at 0 stay out of the divisor, unlike in addSets: averages of 30, 0 and 35 give
        // 65 / 2 / 10, so "3.25".
        for (double v : g.sets[0].second) {
            set.values.push_back(int(std::lrint(v)));
            total += v;
            graded += v > 0 ? 1 : 0;
        }
    } else {
        set.values.assign(std::size_t(p.n + 1), 0);
    }
    // The mean of the graded sessions' averages on the 4-point scale.
    set.average = QStringLiteral("GPA  ") +
                  (graded == 0 ? QStringLiteral("-") : RoundedText(total / graded / 10, 2));
    c.sets.push_back(std::move(set));
    c.numSets = 1;
    return c;
}

long SetColour(int set) {
    static constexpr long colours[] = {0x00C0FF, 0xFF0000, 0xFF00FF, 0x0000FF};
    // The mask wraps the number, so set 4 would take the colour of set 0.
    return colours[set & 3];
}

void DrawChart(Graph& graph, forms::PictureBox& box, const StatsChart& chart) {
    graph.setGraphBox(&box);
    graph.setNumSets(chart.numSets);
    graph.setNumPoints(chart.numPoints);
    graph.setMaxYValue(chart.maxY);
    graph.setUnit(chart.unit);
    graph.setAxisXName(chart.xName);
    graph.setAxisYName(chart.yName);
    graph.setGraphType(Graph::Bar);
    graph.Labels(chart.labels);
    graph.DrawGraph(true);
    for (std::size_t s = 0; s < chart.sets.size(); ++s) {
        graph.setThisSet(int(s));
        graph.setLineColor(SetColour(int(s)));
        const auto& values = chart.sets[s].values;
        // The index is the place number, so bars stand at the matching labels; the value past the
        // last session is 0 and leaves its place bare.
        for (std::size_t i = 0; i < values.size(); ++i) {
            graph.setThisPoint(int(i));
            graph.setGraphData(values[i]);
        }
    }
}

} // namespace kv
