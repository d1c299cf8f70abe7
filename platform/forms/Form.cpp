#include "platform/forms/Form.h"

#include "platform/forms/KeyCodes.h"
#include "platform/forms/Twips.h"
#include "platform/forms/WindowList.h"
#include "platform/runtime/RuntimeError.h"

#include <algorithm>
#include <QCloseEvent>
#include <QEvent>
#include <QMouseEvent>
#include <QPointer>

namespace forms {

namespace {

// What the designed window's caption and border took of its outer size, in pixels at 96 DPI:
// a 3-pixel border on each side, and an 18-pixel caption over a 1-pixel line.
struct NonClient {
    int borderStyle;
    int width;
    int height;
};
constexpr NonClient NonClientTable[] = {
    {Form::vbBSNone, 0, 0},
    {Form::vbFixedSingle, 6, 25},
    {Form::vbSizable, 6, 25},
    {Form::vbFixedDouble, 6, 25},
};

const NonClient* nonClientOf(int borderStyle) {
    for (const NonClient& row : NonClientTable)
        if (row.borderStyle == borderStyle)
            return &row;
    return nullptr;
}

[[noreturn]] void invalidPropertyValue() {
    throw vb::RuntimeError(380, QStringLiteral("Invalid property value"));
}

// The program's window that was active last, as its Activate and Deactivate see it: it stays
// so while another program is in front.
QPointer<Form>& activeForm() {
    static QPointer<Form> form;
    return form;
}

} // namespace

Form::Form(const QString& name, const QString& windowClass, QWidget* parent)
    : QWidget(parent, Qt::Window), m_name(name), m_class(windowClass) {
    setObjectName(name);
    setMouseTracking(true);
    m_hwnd = win::registerWindow(m_class, windowTitle());
}

Form::~Form() {
    if (activeForm() == this)
        activeForm() = nullptr;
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
    return m_width.read(outerSize().width());
}

int Form::Height() const {
    return m_height.read(outerSize().height());
}

void Form::Move(int left, int top) {
    move(m_left.set(left), m_top.set(top));
}

void Form::Move(int left, int top, int width, int height) {
    m_outer = QSize(m_width.set(width), m_height.set(height));
    applySize();
    Move(left, top);
}

QSize Form::nonClientSize() const {
    const NonClient* row = nonClientOf(m_borderStyle);
    if (!row || windowFlags().testFlag(Qt::FramelessWindowHint))
        return QSize(0, 0);
    return QSize(row->width, row->height);
}

QSize Form::outerSize() const {
    return m_outer.value_or(size() + nonClientSize());
}

// The desktop's own border and caption are left out: the inside is what the design had.
void Form::applySize() {
    const bool fixed = m_borderStyle == vbFixedSingle || m_borderStyle == vbFixedDouble;
    if (!m_outer && !fixed && !m_fixedByBorder)
        return;
    const QSize inside = m_outer ? (*m_outer - nonClientSize()).expandedTo(QSize(0, 0)) : size();
    m_applyingSize = true;
    if (fixed) {
        setFixedSize(inside);
    } else {
        if (m_fixedByBorder) {
            setMinimumSize(0, 0);
            setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        }
        if (inside != size())
            resize(inside);
    }
    m_fixedByBorder = fixed;
    m_applyingSize = false;
    // A size the window could not take (below what its layout needs) reads back as it is.
    if (m_outer && size() != inside)
        m_outer = size() + nonClientSize();
    if (isVisible())
        reportResize();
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

void Form::setBorderStyle(int style) {
    if (!nonClientOf(style))
        invalidPropertyValue();
    m_borderStyle = style;
    applyWindowFlags();
}

void Form::setControlBox(bool on) {
    m_controlBox = on;
    applyWindowFlags();
}

void Form::setMinButton(bool on) {
    m_minButton = on;
    applyWindowFlags();
}

void Form::setMaxButton(bool on) {
    m_maxButton = on;
    applyWindowFlags();
}

void Form::setShowInTaskbar(bool on) {
    m_showInTaskbar = on;
    applyWindowFlags();
}

void Form::applyWindowFlags() {
    // A tool window is the one kind the desktops keep out of the task bar.
    Qt::WindowFlags flags = m_showInTaskbar ? Qt::Window : Qt::Tool;
    if (m_borderStyle == vbBSNone) {
        flags |= Qt::FramelessWindowHint;
    } else {
        flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
        if (m_controlBox) {
            flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
            if (m_minButton && m_borderStyle != vbFixedDouble)
                flags |= Qt::WindowMinimizeButtonHint;
            if (m_maxButton && m_borderStyle == vbSizable)
                flags |= Qt::WindowMaximizeButtonHint;
        }
    }
    if (flags == windowFlags()) {
        applySize();
        return;
    }
    // New flags take the window off the screen.
    const bool shown = isVisible();
    setWindowFlags(flags);
    applySize();
    if (shown)
        show();
}

void Form::setMousePointer(int pointer) {
    switch (pointer) {
    case vbDefault:
        unsetCursor();
        break;
    case vbHourglass:
        setCursor(Qt::WaitCursor);
        break;
    case vbCustom:
        setCursor(m_mouseIcon);
        break;
    default:
        invalidPropertyValue();
    }
    m_mousePointer = pointer;
}

void Form::setMouseIcon(const QCursor& icon) {
    m_mouseIcon = icon;
    if (m_mousePointer == vbCustom)
        setCursor(icon);
}

void Form::Load() {
    if (m_loaded)
        return;
    m_loaded = true;
    if (onLoad)
        onLoad();
}

void Form::Show() {
    if (isVisible()) {
        raise();
        activateWindow();
    } else {
        show();
    }
}

void Form::setVisible(bool visible) {
    if (visible && !isVisible()) {
        if (!m_loaded) {
            const QPointer<Form> alive(this);
            Load();
            if (!alive || !m_loaded)
                return; // the load handler unloaded the window
        }
        applySize(); // the flags may have changed since the size was set
    }
    QWidget::setVisible(visible);
    if (visible && isVisible()) {
        win::publishWindowList();
        reportResize(); // a window loaded again shows as new
    }
}

bool Form::event(QEvent* event) {
    const QPointer<Form> alive(this);
    switch (event->type()) {
    case QEvent::WindowActivate: {
        const bool handled = QWidget::event(event);
        activated();
        return handled;
    }
    case QEvent::Hide:
        // A spontaneous hide is the desktop minimising the window, which stays active.
        if (!event->spontaneous() && activeForm() == this) {
            activeForm() = nullptr;
            if (onDeactivate)
                onDeactivate();
            if (!alive)
                return true;
        }
        break;
    case QEvent::Close: {
        const bool handled = QWidget::event(event);
        // Whichever handler decided: a window that closed is unloaded and no longer active.
        if (alive && event->isAccepted()) {
            m_loaded = false;
            m_reportedSize.reset();
            if (activeForm() == this)
                activeForm() = nullptr;
        }
        return handled;
    }
    default:
        break;
    }
    return QWidget::event(event);
}

void Form::activated() {
    QPointer<Form>& active = activeForm();
    if (active == this)
        return; // back from another program
    const QPointer<Form> previous = active;
    const QPointer<Form> alive(this);
    active = this;
    if (previous && previous->onDeactivate)
        previous->onDeactivate();
    if (alive && onActivate)
        onActivate();
    if (alive && onGotFocus && !hasFocusableControl())
        onGotFocus();
}

bool Form::hasFocusableControl() const {
    const QList<QWidget*> children = findChildren<QWidget*>();
    return std::any_of(children.begin(), children.end(), [this](const QWidget* w) {
        return w->window() == this && (w->focusPolicy() & Qt::TabFocus) && w->isEnabled() &&
               w->isVisibleTo(this);
    });
}

void Form::changeEvent(QEvent* event) {
    if (event->type() == QEvent::WindowTitleChange || event->type() == QEvent::WindowStateChange)
        publish();
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && isVisible())
        reportResize();
}

void Form::closeEvent(QCloseEvent* event) {
    int cancel = 0;
    if (onUnload) {
        const QPointer<Form> alive(this);
        onUnload(cancel);
        if (!alive)
            return;
    }
    event->setAccepted(cancel == 0);
}

void Form::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (m_applyingSize)
        return;
    // The user or the desktop sized the window: its outer size follows.
    if (m_outer && size() != (*m_outer - nonClientSize()).expandedTo(QSize(0, 0)))
        m_outer = size() + nonClientSize();
    reportResize();
}

void Form::reportResize() {
    const int state = (windowState() & (Qt::WindowMinimized | Qt::WindowMaximized)).toInt();
    const std::pair<QSize, int> now(size(), state);
    if (m_reportedSize == now)
        return;
    m_reportedSize = now;
    if (onResize)
        onResize();
}

void Form::mouseMoveEvent(QMouseEvent* event) {
    QWidget::mouseMoveEvent(event);
    // Controls keep their own mouse events, so what arrives here is over the window itself.
    if (onMouseMove) {
        const QPoint at = event->position().toPoint();
        onMouseMove(buttonsOf(event->buttons()), shiftOf(event->modifiers()), pixelsToTwips(at.x()),
                    pixelsToTwips(at.y()));
    }
}

void Form::publish() {
    win::updateWindowCaption(m_hwnd, windowTitle());
}

} // namespace forms
