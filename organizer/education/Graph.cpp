/*
 * Turns values into bars or line segments with a spacing and scale worked out from the size of the
 * bound box. The box is bound first, since the geometry depends on it and binding empties the
 * labels; the frame follows, and because drawing it clears the box, the values come last. The
 * box's current drawing position carries over between calls, so captions, bar outlines and line
 * segments start where the previous drawing ended.
 */
#include "organizer/education/Graph.h"

#include "platform/forms/PictureBox.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace kv {

namespace {

constexpr long Black = 0x000000;
constexpr long DarkGrey = 0x404040;
constexpr long LightGrey = 0xC0C0C0;

// To the nearest integer, a half to the even neighbour.
int toInt(double v) {
    return int(std::lrint(v));
}

// A Y label: tick number times unit, without the noise of binary fractions.
QString tickText(int n, double unit) {
    return QString::number(n * unit, 'g', 6);
}

} // namespace

Graph::Graph() {
    setNumSets(1);
    setNumPoints(2);
}

void Graph::setDrawWidth(int width) {
    m_box->setDrawWidth(width);
}

void Graph::setGraphBox(forms::PictureBox* box) {
    m_box = box;
    const int w = box->ScaleWidth();
    const int h = box->ScaleHeight();
    // A box of 6000 by 4000 gives left 30, right 5340, top 400 and base 3600, so the plot is 5310
    // wide and 3200 high.
    m_left = toInt(w * 0.005);
    m_right = toInt(w - 22.0 * m_left);
    m_top = toInt(h * 0.1);
    m_base = toInt(h - h * 0.1);
    m_width = std::abs(m_left - m_right);
    m_height = std::abs(m_base - m_top);
    m_spacing = toInt(double(m_width) / m_numPoints);
    m_labels = LabelArray();
    box->Cls();
}

// Needs the box bound, as m_height is 0 until then, and a value that rounds to at least 1, as it
// is the divisor. A height of 3200 and a maximum of 42 give about 76 twips per unit.
void Graph::setMaxYValue(double value) {
    m_tickMax = toInt(value);
    m_scale = float(double(m_height) / m_tickMax);
}

void Graph::setNumPoints(int n) {
    m_numPoints = n;
    // No box bound yet: the spacing comes out 0.
    m_spacing = n == 0 ? 0 : int(std::floor(double(m_width) / n));
}

void Graph::setGraphType(int type) {
    if (type == Line || type == Bar)
        m_type = type;
}

void Graph::DrawGraph(bool yAxis) {
    forms::PictureBox& box = *m_box;
    box.Cls();
    box.Line(m_left, m_base, m_right, m_base, Black);

    // X ticks, each label hanging below its tick; never more than the labels.
    for (int x = m_left, k = 0; x <= m_width && k < LabelCount; x += m_spacing, ++k) {
        box.Line(x, m_base, x, m_base + 100, Black);
        box.Print(m_labels[std::size_t(k)]);
        if (m_spacing <= 0)
            break;
    }
    // The caption stays whole inside the box when it is wider than the room right of it.
    const double captionX =
        std::min<double>(m_right - 100, box.ScaleWidth() - box.TextWidth(m_xName) - 15);
    // Drawn in the colour read from the box nearby, this line blends into the background; it
    // serves to move the drawing position to where the caption is printed.
    box.Line(m_right, m_base, captionX, m_base + 70, box.Point(m_right + 10, m_base + 100));
    box.Print(m_xName);

    if (yAxis) {
        box.Line(m_right, m_base, m_right, m_top, Black);
        double d;
        int count, step;
        if (m_tickMax < 10) {
            d = m_scale, count = 5, step = 5;
        } else if (m_tickMax <= 50) {
            d = m_scale, count = 1, step = 1;
        } else {
            d = 100.0 * m_scale, count = 1, step = 1;
        }
        bool skip = false;
        int n = 1;
        for (double y = m_base - d; d > 0 && y >= m_top; y -= d, ++n) {
            // Ticks more than 250 apart each get a grid line and label; closer ones only when
            // count is 5, and at 50 or less every second of those is passed over. With d about 76,
            // a maximum of 42 and unit 0.1, ticks 5 and 10 read "0.5" and "1".
            if (d > 250 || count == 5) {
                if (skip || d > 50) {
                    box.Line(m_left, y, m_right + 115, y, Black);
                    const long back = box.Point(m_right + 120, y);
                    box.Line(m_right + 115, y, m_right + 85, y - 80, back);
                    box.Print(tickText(n, m_unit));
                    skip = false;
                } else {
                    skip = true;
                }
                count = 0;
            } else if (d > 40) {
                box.Line(m_right, y, m_right + 70, y, Black);
            }
            count += step;
        }
        const long back = box.Point(m_left, m_top - 10);
        const double captionX =
            std::min<double>(m_right - 300, box.ScaleWidth() - box.TextWidth(m_yName) - 15);
        box.Line(m_right, m_top, captionX, m_top - 300, back);
        box.Print(m_yName);
    }
    // Besides the dot, this puts the drawing position on the origin, where the first segment of a
    // line chart starts.
    box.PSet(m_left, m_base, Black);
}

void Graph::setGraphData(int value) {
    if (value <= 0)
        return;
    if (m_type == Bar)
        DrawBarPoint(value);
    else
        DrawLinePoint(value);
}

void Graph::DrawBarPoint(int value) {
    forms::PictureBox& box = *m_box;
    // Spacing 600 with 2 sets gives slots of 300, bars 280 wide and a step of 305 between sets, so
    // 25 twips part the bars of one place.
    const int slot = int(std::floor(double(m_spacing) / m_numSets));
    const int bw = slot - 20;
    const int sw = slot + 5;
    const int h = toInt(value * double(m_scale));
    const int x = toInt(double(m_left) + m_thisPoint * m_spacing + double(sw) * m_thisSet);
    box.FilledBox(x, m_base - 2, x + bw, m_base - h, m_lineColor);
    box.Line(x, m_base - 2, x + bw, m_base - 2, DarkGrey);
    // Each relative line goes on from the end of the one before: up the right side, back along the
    // top, down the left.
    box.LineBy(0, -h, DarkGrey);
    box.LineBy(-bw, 0, LightGrey);
    box.LineBy(0, h, LightGrey);
}

void Graph::DrawLinePoint(int value) {
    // Each segment runs from the previous position (the origin at the first) to this one.
    const int h = toInt(value * double(m_scale));
    const double x = m_left + double(m_thisPoint + 1) * m_spacing;
    m_box->Line(m_box->CurrentX(), m_box->CurrentY(), x, m_base - h, m_lineColor);
}

} // namespace kv
