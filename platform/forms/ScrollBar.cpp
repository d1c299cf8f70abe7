#include "platform/forms/ScrollBar.h"

#include <algorithm>

namespace forms {

// Qt's bar always runs from its minimum at the top (left); a bar whose Min is the larger is
// kept in Qt as the negated values, so its arrows and thumb move the designed way.
ScrollBar::ScrollBar(QWidget* parent, int left, int top, int width, int height,
                     Qt::Orientation orientation)
    : Control(parent, left, top, width, height) {
    setOrientation(orientation);
    setTracking(false);
    setSingleStep(1);
    setPageStep(1);
    applyRange();
    events().watch(this);
    connect(this, &QScrollBar::valueChanged, this, [this] {
        const int v = Value();
        if (v == m_lastValue)
            return;
        m_lastValue = v;
        if (onChange)
            onChange();
    });
    connect(this, &QScrollBar::sliderMoved, this, [this] {
        if (onScroll)
            onScroll();
    });
}

void ScrollBar::applyRange() {
    const int keep = std::clamp(m_lastValue, std::min(m_min, m_max), std::max(m_min, m_max));
    {
        const QSignalBlocker quiet(this);
        if (inverted())
            setRange(-m_min, -m_max);
        else
            setRange(m_min, m_max);
        QScrollBar::setValue(inverted() ? -keep : keep);
    }
    if (keep != m_lastValue) {
        m_lastValue = keep;
        if (onChange)
            onChange();
    }
}

void ScrollBar::setMin(int min) {
    m_min = min;
    applyRange();
}

void ScrollBar::setMax(int max) {
    m_max = max;
    applyRange();
}

int ScrollBar::Value() const {
    const int v = isSliderDown() ? sliderPosition() : QScrollBar::value();
    return inverted() ? -v : v;
}

void ScrollBar::setValue(int value) {
    value = std::clamp(value, std::min(m_min, m_max), std::max(m_min, m_max));
    QScrollBar::setValue(inverted() ? -value : value);
}

} // namespace forms
