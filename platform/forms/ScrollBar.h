#pragma once
// A scroll bar with the designed Min and Max, where Min may be the larger (a vertical bar
// with Min 60 and Max 10 has 60 at its top, and its up arrow raises the value). Change runs
// when the value changes, by the user or by code; Scroll while the thumb is dragged.
#include "platform/forms/Control.h"

#include <functional>
#include <QScrollBar>

namespace forms {

class ScrollBar : public Control<QScrollBar> {
public:
    ScrollBar(QWidget* parent, int left, int top, int width, int height,
              Qt::Orientation orientation);

    int Min() const { return m_min; }
    int Max() const { return m_max; }
    void setMin(int min);
    void setMax(int max);
    int Value() const;
    void setValue(int value); // kept within Min and Max
    int SmallChange() const { return singleStep(); }
    void setSmallChange(int step) { setSingleStep(step); }
    int LargeChange() const { return pageStep(); }
    void setLargeChange(int step) { setPageStep(step); }

    std::function<void()> onChange;
    std::function<void()> onScroll;

private:
    void applyRange();
    bool inverted() const { return m_min > m_max; }

    int m_min = 0;
    int m_max = 32767;
    int m_lastValue = 0;
};

} // namespace forms
