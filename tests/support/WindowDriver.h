#pragma once
// Drives the organizer's windows as a user does, with the mouse and the keyboard, for every
// window test. The answers to message boxes come from the TestMachine (answers, boxes).
//     choose(w.Project.cbxPrjDescription, "Biology");   // open the list, click the entry
//     type(w.Project.tbxPrjTopic, "Cells");              // keys into a text box
//     chooseTab(w.SSTab1, 3);  click(w.cmdApply);
//     pickDateWith(w.Exam.btnExmDueDate, QDate(2026, 11, 20));  // the picker answers
//
// On a real desktop (Desktop below) the user's own input goes through the X server and the
// window manager, to whichever window the desktop has made active:
//     userClick(w.cmdNew);  userType("a");  userKey("Return");
//     waitUntil([&] { return isActiveOnTheDesktop(w); });
#include <functional>
#include <memory>
#include <QDate>
#include <QList>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <Qt>
#include <string>
#include <sys/types.h>

class QTimer;
class QWidget;

namespace forms {
class ComboBox;
class ListBox;
class TabControl;
class TextBox;
} // namespace forms

namespace kv {
class Calendar;
}

namespace kvtest {

// Opens the combo's list and clicks the entry: a pick also when it is the entry shown.
void choose(forms::ComboBox& combo, const QString& entry);
// Clicks the first line of the list that reads `line`.
void pick(forms::ListBox& list, const QString& line);
// Gives the control the focus and types the text, key by key.
void type(QWidget& control, const QString& text);
void type(forms::TextBox& box, const QString& text);
// One key, with its modifiers, into the control (given the focus first).
void press(QWidget& control, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
void press(forms::TextBox& box, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// A left click in the middle of the control.
void click(QWidget& control);
void click(forms::TextBox& box);
// Clicks the tab's caption.
void chooseTab(forms::TabControl& tabs, int tab);

// The date picker: `drive` runs on it once it is on screen (inside its modal loop).
void whenPickerShows(std::function<void(kv::Calendar&)> drive);
// Double-clicks the day's cell; false when the month shows no such cell.
bool doubleClickDay(kv::Calendar& picker, const QDate& day);
// Clicks the control and picks the day in the picker it opens; a refused day cancels it.
void pickDateWith(QWidget& control, const QDate& day);
void pickDateWith(forms::TextBox& box, const QDate& day);
// Clicks the control and cancels the picker it opens.
void cancelPickerWith(QWidget& control);
void cancelPickerWith(forms::TextBox& box);

// --- a real desktop ---

// A virtual X server with a window manager of its own, for the tests that need what a real
// desktop does with windows. Started before the application connects to it: it sets DISPLAY
// and the xcb platform for the application made afterwards. The X display is the first free
// one, or the first free one of KV_TEST_DISPLAYS ("11-19") where that is set.
class Desktop {
public:
    Desktop() = default;
    ~Desktop() { stop(); }
    Desktop(const Desktop&) = delete;
    Desktop& operator=(const Desktop&) = delete;

    // Starts the server and `windowManager` ("openbox", "fluxbox"), and waits until the
    // window manager manages the screen. False, with why, when either does not come up.
    bool start(const QString& windowManager, QString& why);
    void stop();
    QString display() const { return m_display; }

private:
    bool startServer(QString& why);
    pid_t m_server = 0;
    pid_t m_windowManager = 0;
    QString m_display;
    QString m_home; // the window manager's own settings live here, not in the user's home
};

// The user's own input, sent to the X server as the keyboard and the mouse send it.
void userClick(QWidget& control);      // the middle of the control
void userClick(QWidget& control, const QPoint& at); // a point of the control
void userKey(const QString& keys);     // X key names: "Return", "space", "Escape", "alt+F4"
void userType(const QString& text);    // character by character
// What the desktop says: the active window, and the window that has the keyboard.
bool isActiveOnTheDesktop(const QWidget& window);
// The window is active for the desktop and for the program.
bool isActive(const QWidget& window);
// The box, dialog or modal window in front, once the desktop has given it the keyboard.
QWidget* boxInFront();
// The program's windows on screen, from the bottom of the desktop's stack to the top.
QList<unsigned long> desktopStacking();
// `upper` stands above `lower` in the desktop's stack.
bool standsAbove(const QWidget& upper, const QWidget& lower);
// Who has the keyboard, for the program and for the desktop, as a failure's message.
std::string whoIsActive();
// Lets the program run until `condition` holds; false when it did not within `ms`.
bool waitUntil(const std::function<bool()>& condition, int ms = 10000);
// Runs `action` once, from within whatever loop the program is in (a box's own, say), as soon
// as `condition` holds; not at all if this goes first. Where it has not run within `ms`, the
// test fails and the box or modal window in front is closed, so that a box no one can answer
// ends the test rather than hanging it.
class Once {
public:
    Once(std::function<bool()> condition, std::function<void()> action, int ms = 15000);
    ~Once();
    Once(const Once&) = delete;
    Once& operator=(const Once&) = delete;
    bool ran() const { return m_ran; }

private:
    std::unique_ptr<QTimer> m_timer;
    bool m_ran = false;
};

} // namespace kvtest
