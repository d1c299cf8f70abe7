#include "platform/forms/Form.h"

#include "platform/forms/Twips.h"
#include "platform/forms/WindowList.h"

#include <QEvent>

namespace forms {

Form::Form(const QString& name, const QString& windowClass, QWidget* parent)
    : QWidget(parent, Qt::Window), m_name(name), m_class(windowClass) {
    setObjectName(name);
    m_hwnd = win::registerWindow(m_class, windowTitle());
}

Form::~Form() {
    win::unregisterWindow(m_hwnd);
}

QString Form::Caption() const {
    return windowTitle();
}

void Form::setCaption(const QString& caption) {
    setWindowTitle(caption);
    publish(); // the title may equal the old one and send no change event
}

int Form::Left() const {
    return m_left.read(frameGeometry().x());
}

int Form::Top() const {
    return m_top.read(frameGeometry().y());
}

int Form::Width() const {
    return m_width.read(m_frameSize ? m_frameSize->width() : frameGeometry().width());
}

int Form::Height() const {
    return m_height.read(m_frameSize ? m_frameSize->height() : frameGeometry().height());
}

void Form::Move(int left, int top) {
    move(m_left.set(left), m_top.set(top));
}

void Form::Move(int left, int top, int width, int height) {
    m_frameSize = QSize(m_width.set(width), m_height.set(height));
    applyFrameSize();
    Move(left, top);
}

// The designed size is the outer size, border and caption included, but the border is known
// only once the window is on screen (on some desktops only after its first move).
void Form::applyFrameSize() {
    if (!m_frameSize)
        return;
    const QSize border = frameGeometry().size() - size();
    const QSize inner = (*m_frameSize - border).expandedTo(QSize(0, 0));
    if (inner != size())
        resize(inner);
    if (isVisible() && (!border.isEmpty() || windowFlags().testFlag(Qt::FramelessWindowHint)))
        m_frameSize.reset();
}

int Form::WindowState() const {
    const Qt::WindowStates s = windowState();
    if (s & Qt::WindowMinimized)
        return vbMinimized;
    if (s & Qt::WindowMaximized)
        return vbMaximized;
    return vbNormal;
}

void Form::setWindowState(int state) {
    Qt::WindowStates s = windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized);
    if (state == vbMinimized)
        s |= Qt::WindowMinimized;
    else if (state == vbMaximized)
        s |= Qt::WindowMaximized;
    QWidget::setWindowState(s);
}

bool Form::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::Show:
    case QEvent::Move:
        applyFrameSize();
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

void Form::changeEvent(QEvent* event) {
    if (event->type() == QEvent::WindowTitleChange || event->type() == QEvent::WindowStateChange)
        publish();
    QWidget::changeEvent(event);
}

void Form::publish() {
    win::updateWindowCaption(m_hwnd, windowTitle());
}

} // namespace forms
