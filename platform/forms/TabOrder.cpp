/*
 * Keeps a list of controls for each window, held in a child object of the window that of() finds
 * by name or makes on first use. Adding a control only appends it to the list; move changes the
 * list and then has chain pass the whole order to Qt. Deleted controls turn null in the list and
 * are purged before an index is looked up or used.
 */
#include "platform/forms/TabOrder.h"

#include <algorithm>

namespace forms {

TabOrder::TabOrder(QWidget* window) : QObject(window) {
    setObjectName(QStringLiteral("kvTabOrder"));
}

TabOrder* TabOrder::of(QWidget* control) {
    QWidget* window = control->window();
    if (auto* order =
            window->findChild<TabOrder*>(QStringLiteral("kvTabOrder"), Qt::FindDirectChildrenOnly))
        return order;
    return new TabOrder(window);
}

void TabOrder::add(QWidget* control) {
    of(control)->m_controls.emplace_back(control);
}

int TabOrder::indexOf(QWidget* control) {
    TabOrder* order = of(control);
    order->purge();
    const auto it = std::find(order->m_controls.begin(), order->m_controls.end(), control);
    return it == order->m_controls.end() ? -1 : static_cast<int>(it - order->m_controls.begin());
}

void TabOrder::move(QWidget* control, int index) {
    TabOrder* order = of(control);
    order->purge();
    auto& list = order->m_controls;
    const auto it = std::find(list.begin(), list.end(), control);
    if (it != list.end())
        list.erase(it);
    // Clamped after the erase, so index is the final place: moving A to 2 in A B C D leaves B C D
    // and gives B C A D, while 99 means the end.
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, control);
    order->chain();
}

void TabOrder::purge() {
    m_controls.erase(std::remove_if(m_controls.begin(), m_controls.end(),
                                    [](const QPointer<QWidget>& w) { return w.isNull(); }),
                     m_controls.end());
}

// A control that hands its focus to an inner widget (a text box's editor) is chained by it.
void TabOrder::chain() {
    QWidget* previous = nullptr;
    for (const QPointer<QWidget>& control : m_controls) {
        QWidget* w = control;
        while (w->focusProxy())
            w = w->focusProxy();
        // Qt puts w right behind previous, so the pairs have to run from front to back.
        if (previous)
            QWidget::setTabOrder(previous, w);
        previous = w;
    }
}

} // namespace forms
