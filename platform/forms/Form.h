#pragma once
// A top-level window of the programs. It carries its designed name and caption, keeps its
// geometry in twips and lists itself in the machine-wide window list under the class name
// of its program ("KVWindowClass" for the organizer), so other processes can find it by
// caption. It stays listed while it exists, shown or hidden, and the list always carries the
// caption it has now (while minimised the program may give it another one).
//
// Its events are public members the window sets to its Form_Event handlers, as the controls'
// are (ControlHandlers.h); an empty member does nothing:
//     onUnload = [this](int& cancel) { Form_Unload(cancel); };
// - Load: once, before the window first shows, or earlier where the code calls Load(); again
//   on the next showing after the window was unloaded. A window whose Load handler unloads it
//   does not show.
// - Unload: the window closes (its close box, Unload() or close()); a handler that sets
//   cancel to nonzero keeps it open. A window unloaded is loaded again when next shown.
// - Activate and Deactivate: the window becomes, or stops being, the program's active window.
//   Going from one of the program's windows to another runs the Deactivate of the first, then
//   the Activate of the other. Going to another program and back runs neither; hiding the
//   active window by code runs its Deactivate, unloading it does not.
// - GotFocus: after Activate, when the window has no control that can take the focus.
// - Resize: when the window first shows, then whenever its size or its state (minimised,
//   maximised) changes while it is shown.
// - MouseMove: the pointer moves over the window itself, not over a control; in twips from
//   the top-left corner of the inside of the window.
#include "platform/forms/TwipsValue.h"

#include <functional>
#include <optional>
#include <QCursor>
#include <QSize>
#include <QString>
#include <QWidget>
#include <utility>

namespace forms {

class Form : public QWidget {
    Q_OBJECT
public:
    Form(const QString& name, const QString& windowClass, QWidget* parent = nullptr);
    ~Form() override;

    QString Name() const { return m_name; }
    QString Caption() const;
    void setCaption(const QString& caption);

    // Geometry in twips. Width and Height are the outer size of the designed window, its
    // caption and border included; the inside keeps that size less the designed caption and
    // border whatever the desktop draws around it, so the controls fit as designed. Left and
    // Top are the position of the frame.
    int Left() const;
    int Top() const;
    int Width() const;
    int Height() const;
    void Move(int left, int top);
    void Move(int left, int top, int width, int height);
    void setLeft(int left) { Move(left, Top()); }
    void setTop(int top) { Move(Left(), top); }
    void setWidth(int width) { Move(Left(), Top(), width, Height()); }
    void setHeight(int height) { Move(Left(), Top(), Width(), height); }

    enum WindowStateValue { vbNormal = 0, vbMinimized = 1, vbMaximized = 2 };
    int WindowState() const;
    void setWindowState(int state);

    // The border, the control box and its buttons and the task bar entry make the window's
    // flags; they are set while the window is built, as designed (by default a sizable border
    // with all buttons, in the task bar). A fixed border (single or dialog) keeps the size the
    // code gives the window: the user cannot change it, nor maximise it. A fixed dialog has no
    // minimise button, only a sizable border has a maximise button, and neither shows without
    // the control box. A window that sets Qt's window flags itself, and none of these, keeps
    // its own flags; without a frame it has no caption or border to leave out of its inside.
    enum BorderStyleValue { vbBSNone = 0, vbFixedSingle = 1, vbSizable = 2, vbFixedDouble = 3 };
    int BorderStyle() const { return m_borderStyle; }
    void setBorderStyle(int style);
    bool ControlBox() const { return m_controlBox; }
    void setControlBox(bool on);
    bool MinButton() const { return m_minButton; }
    void setMinButton(bool on);
    bool MaxButton() const { return m_maxButton; }
    void setMaxButton(bool on);
    bool ShowInTaskbar() const { return m_showInTaskbar; }
    void setShowInTaskbar(bool on);

    // The pointer over the window and its controls that show none of their own; vbCustom
    // shows MouseIcon.
    enum MousePointerValue { vbDefault = 0, vbHourglass = 11, vbCustom = 99 };
    int MousePointer() const { return m_mousePointer; }
    void setMousePointer(int pointer);
    QCursor MouseIcon() const { return m_mouseIcon; }
    void setMouseIcon(const QCursor& icon);

    void Load();
    // Shows the window (loading it first), or brings it forward when it is shown already.
    void Show();
    void Hide() { hide(); }
    void Refresh() { repaint(); }
    // Closes the window as its close box does; false when the Unload handler kept it open.
    bool Unload() { return close(); }

    std::function<void()> onLoad;
    std::function<void(int& cancel)> onUnload;
    std::function<void()> onActivate;
    std::function<void()> onDeactivate;
    std::function<void()> onGotFocus;
    std::function<void()> onResize;
    std::function<void(int button, int shift, int x, int y)> onMouseMove;

    // Handle under which this window stands in the window list.
    unsigned hWnd() const { return m_hwnd; }

    void setVisible(bool visible) override;

protected:
    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void publish();
    QSize nonClientSize() const;
    QSize outerSize() const;
    void applySize();
    void applyWindowFlags();
    void activated();
    void reportResize();
    bool hasFocusableControl() const;

    QString m_name;
    QString m_class;
    unsigned m_hwnd = 0;
    TwipsValue m_left, m_top, m_width, m_height;
    std::optional<QSize> m_outer; // pixels; unset until the code or the user sizes the window
    bool m_applyingSize = false;
    bool m_fixedByBorder = false;
    std::optional<std::pair<QSize, int>> m_reportedSize; // size and state of the last Resize
    bool m_loaded = false;
    int m_borderStyle = vbSizable;
    bool m_controlBox = true;
    bool m_minButton = true;
    bool m_maxButton = true;
    bool m_showInTaskbar = true;
    int m_mousePointer = vbDefault;
    QCursor m_mouseIcon;
};

} // namespace forms
