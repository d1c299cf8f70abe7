// The chart class on picture boxes of known size: its geometry, the X ticks, the Y scale's
// grid lines, the bars of several sets side by side, and the values that draw nothing.
#include "organizer/education/Graph.h"
#include "platform/forms/PictureBox.h"

#include <gtest/gtest.h>
#include <memory>
#include <QImage>

namespace {

constexpr long Back = 0x808080, Black = 0, Orange = 0x00C0FF, Blue = 0xFF0000;

std::unique_ptr<forms::PictureBox> boxOf(int width, int height) {
    auto box = std::make_unique<forms::PictureBox>(nullptr, 0, 0, width, height);
    box->setBorderStyle(forms::PictureBox::vbBSNone);
    box->setBackColor(Back);
    box->setForeColor(0xFFFFFF);
    return box;
}

TEST(GraphTest, TheGeometryAndTheXTicks) {
    auto box = boxOf(600, 400);
    kv::Graph g;
    g.setGraphBox(box.get());
    EXPECT_EQ(g.left(), 3);
    EXPECT_EQ(g.right(), 534);
    EXPECT_EQ(g.top(), 40);
    EXPECT_EQ(g.baseline(), 360);
    g.setNumPoints(5);
    EXPECT_EQ(g.spacing(), 106);
    g.setMaxYValue(5);
    g.DrawGraph();
    for (int x : {3, 109, 215, 321, 427})
        EXPECT_EQ(box->Point(x, 390), Black) << x;
    EXPECT_EQ(box->Point(533, 390), Back); // beyond the plot width
    EXPECT_EQ(box->Point(250, 360), Black); // the X axis
    EXPECT_EQ(box->Point(534, 200), Back);  // no Y axis without yAxis
}

TEST(GraphTest, TheYScaleFollowsTheTickMaximum) {
    struct Case {
        int maxY;
        double unit;
        std::vector<int> gridAt, noGridAt;
    };
    // One unit 64 twips: every unit a grid line. One unit 7.6 twips: every tenth.
    for (const Case& c : {Case{5, 1, {296, 232, 104}, {328}},
                          Case{42, 0.1, {284, 208}, {322, 246}}}) {
        auto box = boxOf(600, 400);
        kv::Graph g;
        g.setGraphBox(box.get());
        g.setNumPoints(5);
        g.setMaxYValue(c.maxY);
        g.setUnit(c.unit);
        g.DrawGraph(true);
        EXPECT_EQ(box->Point(534, 200), Black) << c.maxY; // the Y axis on the right
        for (int y : c.gridAt)
            EXPECT_EQ(box->Point(100, y), Black) << c.maxY << " at " << y;
        for (int y : c.noGridAt)
            EXPECT_EQ(box->Point(100, y), Back) << c.maxY << " at " << y;
    }
}

TEST(GraphTest, BarsOfTwoSetsStandSideBySide) {
    auto box = boxOf(6000, 4000);
    kv::Graph g;
    g.setGraphBox(box.get());
    g.setNumSets(2);
    g.setNumPoints(5);
    g.setMaxYValue(10);
    g.DrawGraph(true);
    ASSERT_EQ(g.spacing(), 1062);
    g.setThisPoint(1);
    g.setThisSet(0);
    g.setLineColor(Orange);
    g.setGraphData(5);
    g.setThisSet(1);
    g.setLineColor(Blue);
    g.setGraphData(5);
    // Slots of 531 twips: bars 511 wide, the second 536 right of the first, 1600 high.
    const int first = 30 + 1062, second = first + 536;
    EXPECT_EQ(box->Point(first + 255, 2800), Orange);
    EXPECT_EQ(box->Point(second + 255, 2800), Blue);
    EXPECT_EQ(box->Point(second + 255, 1900), Back); // above the bar

    // Values of 0 or less, and a type that does not exist, change nothing.
    const QImage before = box->Drawing();
    g.setThisPoint(3);
    g.setGraphData(0);
    g.setGraphData(-4);
    EXPECT_EQ(box->Drawing(), before);
}

TEST(GraphTest, NoSetsCountAsOneAndAnUnknownTypeKeepsThePrevious) {
    auto box = boxOf(6000, 4000);
    kv::Graph g;
    g.setGraphBox(box.get());
    g.setNumSets(0);
    g.setNumPoints(5);
    g.setMaxYValue(10);
    g.DrawGraph(true);
    g.setLineColor(Orange);
    g.setGraphData(5);
    EXPECT_EQ(box->Point(30 + 1000, 2800), Orange); // one bar over the whole slot

    g.setGraphType(kv::Graph::Line);
    g.setGraphType(2);
    g.setThisPoint(2);
    g.setGraphData(5);
    // A line, not a bar: the middle of where the bar would stand stays clear.
    EXPECT_EQ(box->Point(30 + 2 * 1062 + 500, 3500), Back);
}

} // namespace
