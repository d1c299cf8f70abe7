/*
 * Lays tool buttons side by side on a plain widget, with m_nextLeft as the running left edge that
 * each added button or separator moves on. Both kinds push one action into m_buttons, so an
 * entry's position there plus one is the index that clicks report and that Button looks up. A
 * separator has no widget of its own: paintEvent draws it from the position kept in
 * m_separatorsAt.
 */
#include "organizer/mainwin/Toolbar.h"

#include "platform/forms/Twips.h"

#include <QAction>
#include <QPainter>
#include <QToolButton>

namespace kv {

namespace {
// A button holds a 16-pixel picture, as the toolbar has always drawn it; a separator is a
// narrow gap.
constexpr int ButtonWidth = 345;
constexpr int ButtonHeight = 330;
// In twips: at 15 to the pixel a button is 23 by 22 pixels and a separator 8.
constexpr int SeparatorWidth = 120;
} // namespace

Toolbar::Toolbar(QWidget* parent, int left, int top, int width, int height)
    : Control(parent, left, top, width, height) {}

void Toolbar::addButton(const QIcon& image, const QString& tip) {
    auto* action = new QAction(image, QString(), this);
    action->setToolTip(tip);
    auto* button = new QToolButton(this);
    button->setDefaultAction(action);
    button->setAutoRaise(true);
    button->setIconSize(QSize(16, 16));
    button->setFocusPolicy(Qt::NoFocus);
    const int width = forms::twipsToPixels(ButtonWidth);
    const int height = forms::twipsToPixels(ButtonHeight);
    button->setGeometry(m_nextLeft, (this->height() - height) / 2, width, height);
    m_nextLeft += width;
    const int index = int(m_buttons.size()) + 1;
    // The lambda keeps the index by value, which holds as long as entries are only appended.
    // onButtonClick is read at the click, so it may be set after the buttons are added.
    connect(action, &QAction::triggered, this, [this, index] {
        if (onButtonClick)
            onButtonClick(index);
    });
    m_buttons.push_back(action);
}

void Toolbar::addSeparator() {
    auto* action = new QAction(this);
    action->setSeparator(true);
    m_buttons.push_back(action);
    const int width = forms::twipsToPixels(SeparatorWidth);
    m_separatorsAt.push_back(m_nextLeft + width / 2);
    m_nextLeft += width;
}

QAction& Toolbar::Button(int index) const {
    if (index < 1 || index > ButtonCount())
        throw vb::RuntimeError(35600, QStringLiteral("Index out of bounds"));
    return *m_buttons[std::size_t(index - 1)];
}

bool Toolbar::isSeparator(int index) const {
    return Button(index).isSeparator();
}

void Toolbar::paintEvent(QPaintEvent*) {
    // An etched line in each gap.
    QPainter painter(this);
    for (int x : m_separatorsAt) {
        painter.setPen(palette().color(QPalette::Mid));
        painter.drawLine(x - 1, 3, x - 1, height() - 4);
        painter.setPen(palette().color(QPalette::Light));
        painter.drawLine(x, 3, x, height() - 4);
    }
}

} // namespace kv
