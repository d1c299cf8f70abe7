#include "platform/forms/Form.h"

#include "platform/forms/Colors.h"
#include "platform/forms/Fonts.h"
#include "platform/forms/KeyCodes.h"
#include "platform/forms/ModalOwner.h"
#include "platform/forms/Twips.h"
#include "platform/forms/WindowList.h"
#include "platform/runtime/RuntimeError.h"

#include <algorithm>
#include <QApplication>
#include <QCloseEvent>
#include <QEvent>
#include <QEventLoop>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

namespace forms {

namespace {

// What the designed window's caption and border took of its outer size, in pixels at 96 DPI:
// a 3-pixel border on each side, and an 18-pixel caption over a 1-pixel line. The designed
// tool windows were sized with the same caption.
struct NonClient {
    int borderStyle;
    int width;
    int height;
};
constexpr NonClient NonClientTable[] = {
    {Form::vbBSNone, 0, 0},       {Form::vbFixedSingle, 6, 25},     {Form::vbSizable, 6, 25},
    {Form::vbFixedDouble, 6, 25}, {Form::vbFixedToolWindow, 6, 25},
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

// The window asked last to come to the front: one the code showed or showed again, or the one
// a box belonged to once the box has gone. The desktop takes such requests once the windows
// are there, which need not be in the order they were made: only the last one counts, as on
// Windows, where each takes effect at once.
QPointer<QWidget>& askedForward() {
    static QPointer<QWidget> window;
    return window;
}

} // namespace

Form* ActiveForm() {
    return activeForm();
}

void ActivateAgain(QWidget* window) {
    if (!window)
        return;
    askedForward() = window;
    const QPointer<QWidget> again(window);
    QTimer::singleShot(0, window, [again] {
        if (!again || askedForward().data() != again.data() || !again->isVisible() ||
            QApplication::activeModalWidget())
            return;
        again->raise();
        again->activateWindow();
    });
}

Form::Form(const QString& name, const QString& windowClass, QWidget* parent)
    : QWidget(parent, Qt::Window), m_name(name), m_class(windowClass), m_backColor(vbButtonFace) {
    ModalOwner::watchClicks();
    setObjectName(name);
    setMouseTracking(true);
    applyWindowFlags();
    m_hwnd = win::registerWindow(m_class, windowTitle());
}

Form::~Form() {
    if (m_modalLoop)
        m_modalLoop->quit();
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

bool Form::fixedBorder() const {
    return m_borderStyle == vbFixedSingle || m_borderStyle == vbFixedDouble ||
           m_borderStyle == vbFixedToolWindow;
}

QSize Form::designedInside() const {
    return (*m_outer - nonClientSize()).expandedTo(QSize(0, 0));
}

// The desktop's own border and caption are left out: the inside is what the design had.
void Form::applySize() {
    const bool fixed = fixedBorder();
    if (!m_outer && !fixed && !m_fixedByBorder)
        return;
    const QSize inside = m_outer ? designedInside() : size();
    m_applyingSize = true;
    if (fixed) {
        setFixedSize(inside);
        if (size() != inside)
            resize(inside);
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
    m_settingState = true;
    QWidget::setWindowState(s);
    m_settingState = false;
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

void Form::setBackColor(long colour) {
    m_backColor = colour;
    QPalette p = palette();
    p.setColor(QPalette::Window, vbColor(colour));
    setPalette(p);
    setAutoFillBackground(true);
}

void Form::applyWindowFlags() {
    // A tool window is the one kind the desktops keep out of the task bar.
    const bool tool = !m_showInTaskbar || m_borderStyle == vbFixedToolWindow;
    Qt::WindowFlags flags = tool ? Qt::Tool : Qt::Window;
    if (m_borderStyle == vbBSNone) {
        flags |= Qt::FramelessWindowHint;
    } else {
        flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
        if (m_controlBox) {
            flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
            if (m_minButton && m_borderStyle != vbFixedDouble && m_borderStyle != vbFixedToolWindow)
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

void Form::Show(int modal) {
    if (modal != vbModeless && modal != vbModal)
        invalidPropertyValue();
    const QPointer<Form> alive(this);
    if (modal == vbModeless) {
        if (isVisible()) {
            askedForward() = this;
            raise();
            activateWindow();
        } else {
            show();
        }
        return;
    }
    if (isVisible())
        throw vb::RuntimeError(400, QStringLiteral("Form already displayed; can't show modally"));
    ModalOwner owner;
    Load();
    if (!alive || !m_loaded)
        return; // the load handler unloaded the window
    owner.standAbove(*this); // once the load has given the window its frame
    // The program's one modal loop: it ends when the window hides or unloads.
    setWindowModality(Qt::ApplicationModal);
    show();
    if (alive && isVisible()) {
        QEventLoop loop;
        QEventLoop* const outer = std::exchange(m_modalLoop, &loop);
        loop.exec(QEventLoop::DialogExec);
        if (!alive)
            return;
        m_modalLoop = outer;
    }
    if (alive && !isVisible())
        setWindowModality(Qt::NonModal);
}

void Form::Hide() {
    Load();
    hide();
}

bool Form::Unload(int unloadMode) {
    if (!m_loaded && !isVisible())
        return true;
    const QPointer<Form> alive(this);
    const std::optional<int> outer = std::exchange(m_unloadMode, unloadMode);
    const bool unloaded = close();
    if (alive)
        m_unloadMode = outer;
    return unloaded;
}

QMenuBar* Form::menuBar() {
    if (!m_menuBar) {
        m_menuBar = new QMenuBar(this);
        m_menuBar->setNativeMenuBar(false);
        m_menuBar->setFont(designedFont(QString::fromLatin1(DefaultFontName), DefaultFontSize));
        ensureClientLayout();
    }
    return m_menuBar;
}

QWidget* Form::ClientArea() {
    ensureClientLayout();
    return m_client;
}

void Form::ensureClientLayout() {
    if (!m_client) {
        m_client = new QWidget(this);
        m_client->setObjectName(QStringLiteral("ClientArea"));
        m_client->setMouseTracking(true);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        // The window keeps the size the code gives it, whatever its controls need.
        layout->setSizeConstraint(QLayout::SetNoConstraint);
        layout->addWidget(m_client);
    }
    if (m_menuBar && static_cast<QVBoxLayout*>(layout())->menuBar() != m_menuBar)
        layout()->setMenuBar(m_menuBar);
}

void Form::setVisible(bool visible) {
    const bool wasVisible = isVisible();
    const QPointer<Form> alive(this);
    if (visible && !wasVisible) {
        if (!m_loaded) {
            Load();
            if (!alive || !m_loaded)
                return; // the load handler unloaded the window
        }
        applySize(); // the flags may have changed since the size was set
    }
    // Hidden by code, the window deactivates by its Hide, not as if another program came.
    const bool hiding = std::exchange(m_hiding, !visible);
    QWidget::setVisible(visible);
    m_hiding = hiding;
    if (!visible && m_modalLoop)
        m_modalLoop->quit();
    if (visible && isVisible()) {
        win::publishWindowList();
        reportResize(); // a window loaded again shows as new
        // A window that comes on screen is the one the user works in, whatever the desktop
        // does with new windows.
        if (alive && !wasVisible) {
            askedForward() = this;
            QTimer::singleShot(0, this, [this] {
                if (askedForward().data() == this && isVisible())
                    activateWindow();
            });
        }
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
    case QEvent::WindowDeactivate: {
        const bool handled = QWidget::event(event);
        deactivated();
        return handled;
    }
    case QEvent::Show:
        if (QWindow* window = windowHandle())
            connect(window, &QWindow::screenChanged, this, &Form::reportScreenChange,
                    Qt::UniqueConnection);
        break;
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
            emit unloaded();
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
    if (active == this) {
        // Back from another program or from a box.
        if (onAppActivate)
            onAppActivate();
        return;
    }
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

// The front goes to another program or to a box; going to another of the program's windows is
// that window's Activate, which deactivates this one.
void Form::deactivated() {
    if (activeForm() != this || !isVisible() || m_hiding)
        return;
    if (qobject_cast<Form*>(QApplication::activeWindow()))
        return;
    if (onAppDeactivate)
        onAppDeactivate();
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
    if (event->type() == QEvent::WindowStateChange && fixedBorder() && !m_settingState &&
        windowState().testFlag(Qt::WindowMaximized)) {
        // The desktop maximised a window whose border is fixed: it goes back.
        setWindowState(WindowState() == vbMaximized ? vbNormal : WindowState());
        return;
    }
    if (event->type() == QEvent::WindowStateChange && isVisible())
        reportResize();
}

void Form::closeEvent(QCloseEvent* event) {
    // A close that does not come from Unload() is the close box's or the desktop's.
    const int mode = m_unloadMode.value_or(vbFormControlMenu);
    if (!m_loaded) {
        event->accept();
        return;
    }
    const QPointer<Form> alive(this);
    int cancel = 0;
    if (onQueryUnload) {
        onQueryUnload(cancel, mode);
        if (!alive)
            return;
    }
    if (cancel == 0 && onUnload) {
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
    if (m_fixedByBorder && m_outer && size() != designedInside()) {
        // The desktop sized a window whose border is fixed: it keeps its size.
        applySize();
        return;
    }
    // The user or the desktop sized the window: its outer size follows.
    if (m_outer && size() != designedInside())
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

void Form::reportScreenChange() {
    if (onScreenChange)
        onScreenChange();
}

void Form::mouseMoveEvent(QMouseEvent* event) {
    QWidget::mouseMoveEvent(event);
    // Controls keep their own mouse events, so what arrives here is over the window itself.
    if (onMouseMove) {
        QPoint at = event->position().toPoint();
        if (m_client)
            at -= m_client->pos();
        onMouseMove(buttonsOf(event->buttons()), shiftOf(event->modifiers()), pixelsToTwips(at.x()),
                    pixelsToTwips(at.y()));
    }
}

void Form::publish() {
    win::updateWindowCaption(m_hwnd, windowTitle());
}

void Form::setClientSize(int width, int height) {
    const QSize frame = nonClientSize() * TwipsPerPixel;
    int menu = 0;
    if (m_menuBar && m_menuBar->isVisibleTo(this)) {
        // The height the window's layout gives the bar over that width.
        const int bar = m_menuBar->heightForWidth(twipsToPixels(width));
        menu = pixelsToTwips(bar > 0 ? bar : m_menuBar->sizeHint().height());
    }
    Move(Left(), Top(), width + frame.width(), height + frame.height() + menu);
}

} // namespace forms
