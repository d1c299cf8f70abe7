#pragma once
// A top-level window of the programs. It carries its designed name and caption, keeps its
// geometry in twips and lists itself in the machine-wide window list under the class name
// of its program ("KVWindowClass" for the organizer), so other processes can find it by
// caption. It stays listed while it exists, shown or hidden, and the list always carries the
// caption it has now (while minimised the program may give it another one).
//
// The whole life of every window is here, once; a window sets its Form_Event handlers to
// these public members, as the controls' are (ControlHandlers.h); an empty member does
// nothing:
//     onQueryUnload = [this](int& cancel, int mode) { Form_QueryUnload(cancel, mode); };
// - Load: once, before the window first shows, or earlier where the code calls Load(); again
//   on the next showing after the window was unloaded. A window whose Load handler unloads it
//   does not show. A constructor never loads its window.
// - QueryUnload, then Unload: the window is asked to go (its close box, Unload() by code, or
//   the end of the program); the unload mode tells QueryUnload why. A handler of either that
//   sets cancel to nonzero keeps the window loaded and as it was, and Unload() returns false.
//   An unloaded window is hidden, no longer active, and loaded again when next shown.
// - Show: modeless, or modal (vbModal): then the other windows of the program take no input
//   and Show returns when the window hides or unloads. A window that comes on screen (by Show
//   or made visible) becomes the active one, as does one shown again by Show; of several shown
//   in a row, the last. A modal window stands above the window it was shown from, which is
//   active again when it goes (ModalOwner.h).
// - Activate and Deactivate: the window becomes, or stops being, the program's active window.
//   Going from one of the program's windows to another runs the Deactivate of the first, then
//   the Activate of the other. Hiding the active window by code runs its Deactivate,
//   unloading it does not.
// - AppActivate and AppDeactivate: the program's active window comes to the front again
//   (back from another program or from a message box), or goes behind one, while staying the
//   program's active window; Activate and Deactivate do not run then. A window whose designed
//   Activate must also run then sets both to the same handler.
// - GotFocus: after Activate, when the window has no control that can take the focus.
// - Resize: when the window first shows, then whenever its size or its state (minimised,
//   maximised) changes while it is shown.
// - MouseMove: the pointer moves over the window itself (its client area beneath the menus
//   included), not over a control; in twips from the top-left corner of the client area.
// - ScreenChange: the shown window moves to another screen, whose pixel density may differ
//   (a window that draws its pictures for the screen draws them again).
// The signal unloaded() follows every unload, for the program that ends with its window.
#include "platform/forms/TwipsValue.h"

#include <functional>
#include <optional>
#include <QCursor>
#include <QSize>
#include <QString>
#include <QWidget>
#include <utility>

class QEventLoop;
class QMenuBar;

namespace forms {

class Menu;

class Form : public QWidget {
    Q_OBJECT
public:
    Form(const QString& name, const QString& windowClass, QWidget* parent = nullptr);
    ~Form() override;

    QString Name() const { return m_name; }
    QString Caption() const;
    void setCaption(const QString& caption);

    // Geometry in twips. Width and Height are the outer size of the designed window, its
    // caption, border and menu bar included; the inside keeps that size less the designed
    // caption and border whatever the desktop draws around it, so the controls fit as
    // designed. Left and Top are the position of the frame.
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
    // frame; no window sets Qt's window flags itself. They are set while the window is built,
    // as designed (by default a sizable border with all buttons, in the task bar). A fixed
    // border (single, dialog or tool window) keeps the size the code gives the window: the
    // user cannot change it, nor maximise it, and a desktop that resizes or maximises it
    // anyway is undone. A fixed dialog has no minimise button, only a sizable border has a
    // maximise button, and neither shows without the control box. A tool window has a small
    // caption and never stands in the task bar.
    enum BorderStyleValue {
        vbBSNone = 0,
        vbFixedSingle = 1,
        vbSizable = 2,
        vbFixedDouble = 3,
        vbFixedToolWindow = 4
    };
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

    // The colour of the window behind its controls (&H00BBGGRR& or a system colour); the
    // button face by default.
    long BackColor() const { return m_backColor; }
    void setBackColor(long colour);

    // The pointer over the window and its controls that show none of their own; vbCustom
    // shows MouseIcon.
    enum MousePointerValue { vbDefault = 0, vbHourglass = 11, vbCustom = 99 };
    int MousePointer() const { return m_mousePointer; }
    void setMousePointer(int pointer);
    QCursor MouseIcon() const { return m_mouseIcon; }
    void setMouseIcon(const QCursor& icon);

    // Why QueryUnload runs: the close box (or the desktop's close), Unload() in code, the end
    // of the program or the desktop session, the task manager, the owner window going.
    enum UnloadModeValue {
        vbFormControlMenu = 0,
        vbFormCode = 1,
        vbAppWindows = 2,
        vbAppTaskManager = 3,
        vbFormOwner = 5
    };
    enum ShowModeValue { vbModeless = 0, vbModal = 1 };

    void Load();
    bool Loaded() const { return m_loaded; }
    // Shows the window (loading it first), or brings it forward when it is shown already.
    // Modal: returns when the window hides or unloads; a window already shown modeless cannot
    // be shown modal (error 400).
    void Show(int modal = vbModeless);
    // Hides the window, loading it first when it is not loaded.
    void Hide();
    void Refresh() { repaint(); }
    // QueryUnload with the mode, then Unload; false when a handler kept the window loaded.
    // A window not loaded unloads at once without its handlers.
    bool Unload(int unloadMode = vbFormCode);

    // Where the controls of a window with menus stand: the client area beneath the menu bar.
    // A window without menus may place its controls on the form itself.
    QWidget* ClientArea();

    std::function<void()> onLoad;
    std::function<void(int& cancel, int unloadMode)> onQueryUnload;
    std::function<void(int& cancel)> onUnload;
    std::function<void()> onActivate;
    std::function<void()> onDeactivate;
    std::function<void()> onAppActivate;
    std::function<void()> onAppDeactivate;
    std::function<void()> onGotFocus;
    std::function<void()> onResize;
    std::function<void(int button, int shift, int x, int y)> onMouseMove;
    std::function<void()> onScreenChange;

    // Handle under which this window stands in the window list.
    unsigned hWnd() const { return m_hwnd; }

    void setVisible(bool visible) override;

    // The designed inside in twips, the client area beneath the menu bar where the controls
    // stand: the window takes the outer size that holds it with the designed caption and
    // border and the menu bar shown now (what Width and Height read).
    void setClientSize(int width, int height);

signals:
    void unloaded();

protected:
    // A window's life is the runtime's alone: windows take these through the events above.
    bool event(QEvent* event) final;
    void changeEvent(QEvent* event) final;
    void closeEvent(QCloseEvent* event) final;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    friend class Menu;
    // The window's menu bar, made with its first menu.
    QMenuBar* menuBar();
    void ensureClientLayout();

    void publish();
    QSize nonClientSize() const;
    QSize outerSize() const;
    QSize designedInside() const;
    bool fixedBorder() const;
    void applySize();
    void applyWindowFlags();
    void activated();
    void deactivated();
    void reportResize();
    void reportScreenChange();
    bool hasFocusableControl() const;

    QString m_name;
    QString m_class;
    unsigned m_hwnd = 0;
    TwipsValue m_left, m_top, m_width, m_height;
    std::optional<QSize> m_outer; // pixels; unset until the code or the user sizes the window
    bool m_applyingSize = false;
    bool m_fixedByBorder = false;
    bool m_settingState = false;
    bool m_hiding = false;
    std::optional<std::pair<QSize, int>> m_reportedSize; // size and state of the last Resize
    bool m_loaded = false;
    std::optional<int> m_unloadMode; // set while Unload() closes the window
    QEventLoop* m_modalLoop = nullptr;
    QMenuBar* m_menuBar = nullptr;
    QWidget* m_client = nullptr;
    int m_borderStyle = vbSizable;
    bool m_controlBox = true;
    bool m_minButton = true;
    bool m_maxButton = true;
    bool m_showInTaskbar = true;
    long m_backColor;
    int m_mousePointer = vbDefault;
    QCursor m_mouseIcon;
};

// The program's window that was active last, as its Activate and Deactivate see it: it stays
// so while another program or a box is in front. Null when none is.
Form* ActiveForm();

// Makes `window` active again, with the keyboard on the control that has its focus, once the
// statements now running have run: the owner of a box that has gone (ModalOwner.h). Nothing
// happens if by then the window is hidden, a box is open, or the code has shown a window or
// brought one forward, which stays in front.
void ActivateAgain(QWidget* window);

} // namespace forms
