// Drawing each statistics report of 40 sessions (the latest 20 that the chart holds) through
// Graph into the Summary's picture box, against QPainter drawing the same lines, boxes and
// texts straight into a bare pixmap of the same size. The ratio per report is printed.
#include "organizer/education/StatsReports.h"
#include "platform/forms/PictureBox.h"

#include "bench/support/BenchSetup.h"
#include "bench/support/RatioReporter.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdio>
#include <QApplication>
#include <QPainter>
#include <QPixmap>

namespace {

// Draws four made-up charts, each in two ways, from the same numbers. A row of Reports describes a
// chart, chartOf turns it into a StatsChart, and both benchmarks build theirs from the same row
// before timing starts. BM_Graph hands it to DrawChart, while BM_BarePixmap works out the axes,
// ticks, labels and bars itself, so its layout arithmetic has to follow Graph's for the ratio to
// mean anything. main pairs the two times by the report's name.
constexpr int Sessions = 40;
// In twips, 15 to a pixel, so the pixmap is 266 by 219 pixels.
constexpr int BoxWidth = 3990, BoxHeight = 3285; // the Summary's picture box

// maxY is the value at the top of the axis and must be greater than base. unit is what one step of
// the axis is worth in its label: in "grades" the tenth step reads 1.
struct Report {
    const char* name;
    int sets;
    int maxY;
    double unit;
    int base; // values grow from it
};
const Report Reports[] = {{"credits", 1, 19, 1, 12},
                          {"credits_by_requirement", 3, 13, 1, 4},
                          {"aid", 4, 2700, 100, 900},
                          {"grades", 1, 42, 0.1, 22}};

kv::StatsChart chartOf(const Report& r) {
    kv::StatsChart c;
    const int n = std::min(Sessions, kv::MostSessionsShown);
    c.numPoints = n;
    c.maxY = r.maxY;
    c.unit = r.unit;
    c.xName = QStringLiteral("Session");
    c.yName = QStringLiteral("Credits");
    c.numSets = r.sets;
    // Runs one past the last point: the extra place gets the label "-" and the value 0, and the
    // drawing loop over the bars also goes that far.
    for (int i = 0; i <= n; ++i)
        c.labels[std::size_t(i)] = i < n ? QStringLiteral("%1-F").arg(80 + i) : QStringLiteral("-");
    for (int s = 0; s < r.sets; ++s) {
        kv::StatsChart::Set set;
        // Spreads the values from base up to just below maxY. In "credits_by_requirement", set 1
        // at point 2 gives 4 + (14 + 3) % 9 = 12.
        for (int i = 0; i <= n; ++i)
            set.values.push_back(i < n ? r.base + (i * 7 + s * 3) % (r.maxY - r.base) : 0);
        c.sets.push_back(set);
    }
    return c;
}

void BM_Graph(benchmark::State& state, const Report* r) {
    forms::PictureBox box(nullptr, 0, 0, BoxWidth, BoxHeight);
    box.setBorderStyle(forms::PictureBox::vbBSNone);
    // The same grey and white as the bare pixmap's fill and texts.
    box.setBackColor(0x808080);
    box.setForeColor(0xFFFFFF);
    kv::Graph graph;
    const kv::StatsChart chart = chartOf(*r);
    for (auto _ : state) {
        kv::DrawChart(graph, box, chart);
        benchmark::DoNotOptimize(box.Point(10, 10));
    }
}

// The same figure by hand: one painter, coordinates in pixels.
void BM_BarePixmap(benchmark::State& state, const Report* r) {
    const kv::StatsChart chart = chartOf(*r);
    QPixmap pixmap(BoxWidth / 15, BoxHeight / 15);
    QFont font(QStringLiteral("Sans Serif"), 8);
    // The layout stays in twips until px converts it. Here L is 20, R is 3990 - 440 = 3550 and W
    // is 3530; with 20 points the integer division makes S 176.
    const int L = int(std::lrint(BoxWidth * 0.005)), R = BoxWidth - 22 * L;
    const int T = int(std::lrint(BoxHeight * 0.1)), B = BoxHeight - T;
    const int W = R - L, H = B - T, S = W / chart.numPoints;
    const double K = double(H) / chart.maxY;
    const auto px = [](double twips) { return twips / 15; };
    for (auto _ : state) {
        pixmap.fill(QColor(128, 128, 128));
        QPainter p(&pixmap);
        p.setFont(font);
        const QFontMetricsF fm(font);
        const auto line = [&](double x1, double y1, double x2, double y2, const QColor& c) {
            p.setPen(c);
            p.drawLine(QPointF(px(x1), px(y1)), QPointF(px(x2), px(y2)));
        };
        // Callers give the top of the text, but drawText wants its baseline, hence the ascent.
        const auto text = [&](double x, double y, const QString& t) {
            p.setPen(Qt::white);
            p.drawText(QPointF(px(x), px(y) + fm.ascent()), t);
        };
        line(L, B, R, B, Qt::black);
        // The bound on k keeps the index within the 21 labels that 20 points have.
        for (int x = L, k = 0; x <= W && k < 21; x += S, ++k) {
            line(x, B, x, B + 100, Qt::black);
            text(x, B + 100, chart.labels[std::size_t(k)]);
        }
        text(R - 100, B + 70, QStringLiteral("[Session]"));
        line(R, B, R, T, Qt::black);
        // The distance between two steps of the axis: one unit of value, or 100 when the axis goes
        // above 50. For "aid", K is about 0.97 and d about 97 twips.
        const double d = chart.maxY > 50 ? 100 * K : K;
        int count = chart.maxY < 10 ? 5 : 1;
        int n = 1;
        bool skip = false;
        for (double y = B - d; y >= T; y -= d, ++n) {
            // Every fifth step gets a full line and a number, the others a short tick if they are
            // more than 40 twips apart. In "credits" the numbers stand at 5, 10 and 15. When steps
            // are 50 twips or less apart, `skip` drops every other numbered line to keep the texts
            // from crowding.
            if (d > 250 || count == 5) {
                if (skip || d > 50) {
                    line(L, y, R + 115, y, Qt::black);
                    text(R + 85, y - 80, QString::number(n * chart.unit, 'g', 6));
                    skip = false;
                } else {
                    skip = true;
                }
                count = 0;
            } else if (d > 40) {
                line(R, y, R + 70, y, Qt::black);
            }
            count += chart.maxY < 10 ? 5 : 1;
        }
        text(R - 300, T - 300, QStringLiteral("[Credits]"));
        // Bars of one session stand side by side. For "aid" with S at 176, slot is 44, bw 24 and
        // sw 49, so the fourth bar covers 147 to 171 and stays inside its session.
        const int slot = S / chart.numSets, bw = slot - 20, sw = slot + 5;
        for (int s = 0; s < chart.numSets; ++s) {
            // SetColour keeps red in the lowest byte while QRgb keeps blue there, so the two are
            // swapped: 0x0000FF becomes 0xFF0000.
            const QColor colour = QColor::fromRgb(QRgb(kv::SetColour(s) & 0xFF) << 16 |
                                                  (kv::SetColour(s) & 0xFF00) |
                                                  (kv::SetColour(s) >> 16 & 0xFF));
            for (int i = 0; i <= chart.numPoints; ++i) {
                const int v = chart.sets[std::size_t(s)].values[std::size_t(i)];
                // Also passes over the closing place, whose value is 0.
                if (v <= 0)
                    continue;
                const int h = int(std::lrint(v * K));
                const int x = L + i * S + sw * s;
                p.fillRect(QRectF(QPointF(px(x), px(B - h)), QPointF(px(x + bw), px(B - 2))), colour);
                // Dark lines below and on the right, light ones above and on the left, give the
                // bar a raised edge.
                line(x, B - 2, x + bw, B - 2, QColor(64, 64, 64));
                line(x + bw, B - 2, x + bw, B - 2 - h, QColor(64, 64, 64));
                line(x + bw, B - 2 - h, x, B - 2 - h, QColor(192, 192, 192));
                line(x, B - 2 - h, x, B - 2, QColor(192, 192, 192));
            }
        }
        // Painting must be over before the pixmap is read here and filled again in the next round.
        p.end();
        benchmark::DoNotOptimize(pixmap.cacheKey());
    }
}

} // namespace

int main(int argc, char** argv) {
    // Must come before QApplication, which picks its platform when constructed.
    kvbench::useOffscreenPlatform();
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // The loop takes references because the benchmarks keep the address of r and use it after this
    // loop has ended; the rows of Reports last for the whole program.
    for (const Report& r : Reports) {
        benchmark::RegisterBenchmark((std::string("Graph_") + r.name).c_str(), BM_Graph, &r)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark((std::string("BarePixmap_") + r.name).c_str(),
                                     BM_BarePixmap, &r)
            ->Unit(benchmark::kMicrosecond);
    }
    kvbench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const Report& r : Reports) {
        const double graph = reporter.time(std::string("Graph_") + r.name);
        const double bare = reporter.time(std::string("BarePixmap_") + r.name);
        // Without a positive time for the pixmap there is nothing to divide by, and the report's
        // line is left out.
        if (bare > 0)
            std::printf("Report %s through Graph / the same figure on a bare pixmap: %.2fx "
                        "(target at most 1.5x)\n",
                        r.name, graph / bare);
    }
    benchmark::Shutdown();
    return 0;
}
