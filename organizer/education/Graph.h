#pragma once
// A framed chart over a row of labelled X positions, drawn into a picture box: bars (or line
// segments) of one or more data sets, with an optional Y scale on the right-hand side that
// has grid lines, ticks and numbered labels. Coordinates are twips of the box.
#include <array>
#include <QString>

namespace forms {
class PictureBox;
}

namespace kv {

class Graph {
public:
    enum Type { Line = 0, Bar = 1 };
    static constexpr int LabelCount = 21;
    using LabelArray = std::array<QString, LabelCount>;

    Graph();

    void setAxisXName(const QString& name) { m_xName = '[' + name + ']'; }
    void setAxisYName(const QString& name) { m_yName = '[' + name + ']'; }
    // Clears the box and draws the frame; the Y scale when yAxis.
    void DrawGraph(bool yAxis = false);
    void setDrawWidth(int width);
    // Binds the box, computes the geometry and clears the box.
    void setGraphBox(forms::PictureBox* box);
    // Draws one value at (ThisPoint, ThisSet); 0 or less draws nothing.
    void setGraphData(int value);
    // 0 line, 1 bar; any other value leaves the type.
    void setGraphType(int type);
    void Labels(const LabelArray& labels) { m_labels = labels; }
    void setLineColor(long colour) { m_lineColor = colour; }
    void setMagnify(int twipsPerUnit) { m_scale = float(twipsPerUnit); }
    // The scale from the plot height and the largest value; the value is the tick maximum.
    void setMaxYValue(double value);
    void setNumPoints(int n);
    void setNumSets(int n) { m_numSets = n == 0 ? 1 : n; }
    void setThisPoint(int point) { m_thisPoint = point; }
    void setThisSet(int set) { m_thisSet = set; }
    void setUnit(double unit) { m_unit = unit; }

    // The geometry, for those who place things over the plot.
    int left() const { return m_left; }
    int right() const { return m_right; }
    int top() const { return m_top; }
    int baseline() const { return m_base; }
    int spacing() const { return m_spacing; }
    float scale() const { return m_scale; }

private:
    void DrawBarPoint(int value);
    void DrawLinePoint(int value);

    forms::PictureBox* m_box = nullptr;
    int m_left = 0, m_right = 0, m_top = 0, m_base = 0;
    int m_width = 0, m_height = 0;
    int m_spacing = 0;
    float m_scale = 100;
    int m_tickMax = 0;
    LabelArray m_labels;
    QString m_xName, m_yName;
    int m_type = Bar;
    int m_numSets = 1;
    int m_numPoints = 2;
    int m_thisPoint = 0;
    int m_thisSet = 0;
    long m_lineColor = 0;
    double m_unit = 1;
};

} // namespace kv
