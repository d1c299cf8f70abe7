#pragma once
// The toolbar control: a row of picture buttons with tips, each identified by its index from
// 1 in the order added; a separator takes an index of its own and leaves a gap. ButtonClick
// runs with the index of the button pressed.
#include "platform/forms/Control.h"

#include <functional>
#include <QIcon>
#include <QWidget>
#include <vector>

class QAction;
class QToolButton;

namespace kv {

class Toolbar : public forms::Control<QWidget> {
public:
    Toolbar(QWidget* parent, int left, int top, int width, int height);

    void addButton(const QIcon& image, const QString& tip);
    void addSeparator();
    int ButtonCount() const { return int(m_buttons.size()); }
    // The button at index 1 to ButtonCount; error 35600 for any other index.
    QAction& Button(int index) const;
    bool isSeparator(int index) const;

    std::function<void(int index)> onButtonClick;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<QAction*> m_buttons;
    std::vector<int> m_separatorsAt; // pixel positions of the gaps' middles
    int m_nextLeft = 0;
};

} // namespace kv
