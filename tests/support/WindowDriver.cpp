/*
 * Plays the user for window tests at two levels. The first functions send Qt events straight to a
 * widget inside this process; the user functions run xdotool, so that their input passes through
 * the X server and the window manager. Desktop supplies that server and manager as child
 * processes, and has to be started before the application is made, because it sets DISPLAY and the
 * platform through the environment. A modal box or picker keeps the call that opened it from
 * returning, so whatever is to happen inside it is queued beforehand on a timer, by
 * whenPickerShows or Once.
 */
#include "tests/support/WindowDriver.h"

#include "organizer/session/Calendar.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/ListBox.h"
#include "platform/forms/TabControl.h"
#include "platform/forms/TextBox.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <optional>
#include <poll.h>
#include <QAbstractItemView>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace kvtest {

// A failed ASSERT leaves only this function: the test is marked as failed, but its caller goes on.
void choose(forms::ComboBox& combo, const QString& entry) {
    const int target = combo.findText(entry);
    ASSERT_GE(target, 0) << entry.toStdString();
    combo.showPopup();
    QAbstractItemView* view = combo.view();
    // Item rectangles are in the viewport's coordinates, so the click goes to the viewport and not
    // to the view.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                      view->visualRect(view->model()->index(target, 0)).center());
    ASSERT_EQ(combo.currentIndex(), target);
}

void pick(forms::ListBox& list, const QString& line) {
    const QList<QListWidgetItem*> found = list.findItems(line, Qt::MatchExactly);
    ASSERT_FALSE(found.isEmpty()) << line.toStdString();
    // A line scrolled out of sight has a rectangle outside the viewport, and a click there would
    // miss it.
    list.scrollToItem(found.front());
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {},
                      list.visualItemRect(found.front()).center());
}

void type(QWidget& control, const QString& text) {
    control.setFocus();
    QTest::keyClicks(&control, text);
}

void type(forms::TextBox& box, const QString& text) {
    // The box wraps an inner editor, and that is the widget that takes the keys; the other TextBox
    // overloads pass on to it likewise.
    type(*box.editor(), text);
}

void press(QWidget& control, Qt::Key key, Qt::KeyboardModifiers modifiers) {
    control.setFocus();
    QTest::keyClick(&control, key, modifiers);
}

void press(forms::TextBox& box, Qt::Key key, Qt::KeyboardModifiers modifiers) {
    press(*box.editor(), key, modifiers);
}

void click(QWidget& control) {
    QTest::mouseClick(&control, Qt::LeftButton);
}

void click(forms::TextBox& box) {
    click(*box.editor());
}

void chooseTab(forms::TabControl& tabs, int tab) {
    QTabBar* bar = tabs.tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(tab).center());
}

// Has to be called before the click that opens the picker. That click does not return while the
// picker's modal loop runs, but the zero timer fires from within the loop. If no picker has opened
// by then, the test fails.
void whenPickerShows(std::function<void(kv::Calendar&)> drive) {
    QTimer::singleShot(0, [drive] {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (auto* picker = qobject_cast<kv::Calendar*>(top); picker && picker->isVisible()) {
                drive(*picker);
                return;
            }
        }
        ADD_FAILURE() << "no date picker on screen";
    });
}

// Turns the picker to the day's year and month first, then looks for the cell by its caption: a
// space and the number, so the 5th reads " 5". Hidden cells are passed over, as their captions do
// not count for the month shown.
bool doubleClickDay(kv::Calendar& picker, const QDate& day) {
    picker.cld_YearScroll.setValue(day.year());
    picker.cld_Scroll.setValue(day.month());
    for (int i = 0; i <= 37; ++i) {
        forms::Label& cell = picker.cld_Day[i];
        if (cell.Visible() && cell.Caption() == QLatin1Char(' ') + QString::number(day.day())) {
            QTest::mouseDClick(&cell, Qt::LeftButton);
            return true;
        }
    }
    return false;
}

void pickDateWith(QWidget& control, const QDate& day) {
    whenPickerShows([day](kv::Calendar& picker) {
        if (!doubleClickDay(picker, day))
            ADD_FAILURE() << "no cell for " << day.toString().toStdString();
        // A picker still open has not accepted the day. It is cancelled, or the click below would
        // never return.
        if (picker.isVisible())
            picker.cld_Cancel.click();
    });
    click(control);
}

void pickDateWith(forms::TextBox& box, const QDate& day) {
    pickDateWith(*box.editor(), day);
}

void cancelPickerWith(QWidget& control) {
    whenPickerShows([](kv::Calendar& picker) { picker.cld_Cancel.click(); });
    click(control);
}

void cancelPickerWith(forms::TextBox& box) {
    cancelPickerWith(*box.editor());
}

// --- a real desktop ---

namespace {

// The environment of this process with `changes` ("NAME=value", or "NAME" to leave it out).
std::vector<QByteArray> environmentWith(const QStringList& changes) {
    // Drops each inherited variable that a change names, then appends the changes that carry a
    // value. "DISPLAY=:11" thus replaces an inherited "DISPLAY=:0", while a bare "XDG_DATA_HOME"
    // only removes the variable.
    std::vector<QByteArray> env;
    for (char** e = environ; *e; ++e) {
        const QByteArray entry(*e);
        const QByteArray name = entry.left(entry.indexOf('='));
        bool changed = false;
        for (const QString& c : changes)
            changed = changed || c.section(QLatin1Char('='), 0, 0).toUtf8() == name;
        if (!changed)
            env.push_back(entry);
    }
    for (const QString& c : changes)
        if (c.contains(QLatin1Char('=')))
            env.push_back(c.toUtf8());
    return env;
}

// Starts `args` with its standard output to `out` and its errors to `errors` (or nowhere),
// and, where `displayFd` is set, that end of a pipe as its descriptor 3. 0 when it cannot
// start.
pid_t spawn(const QStringList& args, const QStringList& envChanges, int out, int errors = -1,
            int displayFd = -1) {
    // All strings and pointer lists are built before the fork, since the child must not allocate
    // memory. The pointers are taken only once the byte arrays are complete, and both lists end in
    // a null pointer, as exec requires.
    std::vector<QByteArray> argBytes, envBytes = environmentWith(envChanges);
    for (const QString& a : args)
        argBytes.push_back(a.toUtf8());
    std::vector<char*> argv, envp;
    for (QByteArray& a : argBytes)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    for (QByteArray& e : envBytes)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    const pid_t pid = fork();
    // A failed fork gives 0 and not -1, so that 0 means "no process" throughout this file.
    if (pid != 0)
        return pid < 0 ? 0 : pid;
    // The child: only calls that are safe after a fork. It goes when the tests go, also when
    // they crash.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    const int none = open("/dev/null", O_RDWR);
    // Descriptors made by dup2 stay open across exec, while the pipe ends passed in are
    // close-on-exec and vanish from the new program.
    dup2(none, 0);
    dup2(out >= 0 ? out : none, 1);
    dup2(errors >= 0 ? errors : none, 2);
    if (displayFd >= 0) {
        if (displayFd != 3)
            dup2(displayFd, 3);
        // Where the pipe end is already descriptor 3, no dup2 has cleared its close-on-exec flag,
        // and the program would start without it.
        fcntl(3, F_SETFD, 0);
    }
    execvpe(argv[0], argv.data(), envp.data());
    // Reached only when exec fails. 127 is the shell's code for a command not found, and running()
    // reads it as a missing program; _exit skips the exit handlers copied from the tests.
    _exit(127);
}

// What a short-lived helper program prints, or nullopt when it fails or cannot start.
std::optional<QByteArray> output(const QStringList& args, const QStringList& envChanges = {}) {
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0)
        return std::nullopt;
    const pid_t pid = spawn(args, envChanges, pipeFds[1]);
    // While this process holds the write end, the read below would never see the end of the
    // output.
    close(pipeFds[1]);
    QByteArray text;
    char buffer[4096];
    for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) != 0;) {
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            break;
        text.append(buffer, n);
    }
    close(pipeFds[0]);
    int status = 0;
    // The child is waited for even when its output is of no use, so that it does not stay behind
    // as a zombie.
    if (pid == 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0)
        return std::nullopt;
    return text;
}

// Asks with SIGTERM and looks every 20 ms, 100 times, so for about two seconds; then it kills. The
// pid becomes 0, which makes a second call do nothing.
void stopProcess(pid_t& pid) {
    if (pid == 0)
        return;
    kill(pid, SIGTERM);
    for (int i = 0; i < 100; ++i) {
        if (waitpid(pid, nullptr, WNOHANG) == pid) {
            pid = 0;
            return;
        }
        usleep(20000);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    pid = 0;
}

// Whether the process still runs; `missing` tells that it ended because its program is not
// there to run.
bool running(pid_t pid, bool* missing = nullptr) {
    // Once waitpid reports the end, the child is reaped and its number may be given to another
    // process. Callers must then forget the pid and not signal it.
    int status = 0;
    const bool still = pid != 0 && waitpid(pid, &status, WNOHANG) == 0;
    if (missing)
        *missing = pid == 0 || (!still && WIFEXITED(status) && WEXITSTATUS(status) == 127);
    return still;
}

// The display numbers to try: KV_TEST_DISPLAYS ("11-19" or "11"), else the server's own choice.
std::vector<std::optional<int>> candidateDisplays() {
    const QString range = qEnvironmentVariable("KV_TEST_DISPLAYS");
    if (range.isEmpty())
        return {std::nullopt};
    // "11-19" gives 11 to 19, and "11" gives just 11. Without the variable the single empty entry
    // makes startServer leave the display argument out.
    const int first = range.section(QLatin1Char('-'), 0, 0).toInt();
    const int last = range.contains(QLatin1Char('-')) ? range.section(QLatin1Char('-'), 1).toInt()
                                                      : first;
    std::vector<std::optional<int>> displays;
    for (int d = first; d <= last; ++d)
        displays.emplace_back(d);
    return displays;
}

} // namespace

bool Desktop::startServer(QString& why) {
    for (const std::optional<int>& number : candidateDisplays()) {
        int pipeFds[2];
        if (pipe2(pipeFds, O_CLOEXEC) != 0) {
            why = QStringLiteral("no pipe for Xvfb");
            return false;
        }
        QStringList args{QStringLiteral("Xvfb")};
        if (number)
            args << QStringLiteral(":%1").arg(*number);
        args << QStringLiteral("-displayfd") << QStringLiteral("3") << QStringLiteral("-screen")
             << QStringLiteral("0") << QStringLiteral("1280x1024x24") << QStringLiteral("-dpi")
             << QStringLiteral("96") << QStringLiteral("-nolisten") << QStringLiteral("tcp");
        const pid_t server = spawn(args, {}, -1, -1, pipeFds[1]);
        // With the parent's copy closed, a server that dies closes the last write end, which wakes
        // the poll at once instead of after its 20 seconds.
        close(pipeFds[1]);
        // The server names its display once it takes connections; it ends at once when the
        // display is taken.
        QByteArray named;
        pollfd ready{pipeFds[0], POLLIN, 0};
        while (server != 0 && !named.contains('\n') && poll(&ready, 1, 20000) > 0) {
            char c;
            if (read(pipeFds[0], &c, 1) != 1)
                break;
            named.append(c);
        }
        close(pipeFds[0]);
        bool isNumber = false;
        // The server writes its number and a newline: "11\n" becomes display ":11". Without the
        // newline the number may be cut short, so it is not accepted.
        named.trimmed().toInt(&isNumber);
        if (server != 0 && named.contains('\n') && isNumber) {
            m_server = server;
            m_display = QLatin1Char(':') + QString::fromLatin1(named.trimmed());
            return true;
        }
        bool missing = false;
        // running() may just have reaped the server, so only one that is still alive is passed on
        // to be stopped.
        pid_t failed = running(server, &missing) ? server : 0;
        stopProcess(failed);
        // Another display number cannot help when the program itself is absent; other failures go
        // on to the next number.
        if (missing) {
            why = QStringLiteral("Xvfb is not installed");
            return false;
        }
        why = QStringLiteral("Xvfb did not come up") +
              (number ? QStringLiteral(" on :%1").arg(*number) : QString());
    }
    return false;
}

bool Desktop::start(const QString& windowManager, QString& why) {
    if (!startServer(why))
        return false;
    char home[] = "/tmp/kv-desktop-XXXXXX";
    if (!mkdtemp(home)) {
        why = QStringLiteral("no folder for the window manager");
        stop();
        return false;
    }
    m_home = QString::fromLatin1(home);
    // With HOME moved and the XDG variables removed, the window manager falls back to settings
    // below the temporary home.
    const QStringList env{QStringLiteral("DISPLAY=") + m_display, QStringLiteral("HOME=") + m_home,
                          QStringLiteral("XDG_CONFIG_HOME"), QStringLiteral("XDG_DATA_HOME")};
    // What the window manager says goes to a file of its own, for a failure to show.
    const QString log = m_home + QStringLiteral("/window-manager.log");
    const int logFd = open(log.toLocal8Bit().constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    m_windowManager = spawn({windowManager}, env, logFd, logFd);
    if (logFd >= 0)
        close(logFd);
    const auto said = [&log] {
        QFile file(log);
        return file.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(file.readAll().right(2000))
                                              : QString();
    };
    // A window manager has taken the screen once it names itself on the root window.
    for (int i = 0; i < 500; ++i) {
        bool missing = false;
        if (!running(m_windowManager, &missing)) {
            why = windowManager + (missing ? QStringLiteral(" is not installed")
                                           : QStringLiteral(" ended at once: ") + said());
            // The process is already reaped, so stop() must not signal its number.
            m_windowManager = 0;
            stop();
            return false;
        }
        const std::optional<QByteArray> check =
            output({QStringLiteral("xprop"), QStringLiteral("-root"),
                    QStringLiteral("_NET_SUPPORTING_WM_CHECK")},
                   {QStringLiteral("DISPLAY=") + m_display});
        // xprop prints "window id #" only when the property is set. A missing xprop also ends up
        // here as "not yet", until the rounds run out.
        if (check && check->contains("window id #")) {
            qputenv("DISPLAY", m_display.toUtf8());
            qputenv("QT_QPA_PLATFORM", "xcb");
            return true;
        }
        usleep(20000);
    }
    why = windowManager + QStringLiteral(" did not take the screen (or xprop is missing): ") +
          said();
    stop();
    return false;
}

void Desktop::stop() {
    // The window manager goes first, being a client of the server, and the folder last, when
    // nobody writes to it any more.
    stopProcess(m_windowManager);
    stopProcess(m_server);
    if (!m_home.isEmpty())
        QDir(m_home).removeRecursively();
    m_home.clear();
}

namespace {

// Finds the display through the DISPLAY that Desktop::start has set. A failure marks the test and
// returns nothing, but does not stop the test.
QByteArray xdotool(const QStringList& args) {
    const std::optional<QByteArray> out = output(QStringList{QStringLiteral("xdotool")} + args);
    if (!out)
        ADD_FAILURE() << "xdotool " << args.join(QLatin1Char(' ')).toStdString() << " failed";
    return out.value_or(QByteArray());
}

} // namespace

void userClick(QWidget& control) {
    userClick(control, control.rect().center());
}

void userClick(QWidget& control, const QPoint& at) {
    // Where the desktop has put the window, which the program may learn only later; the X
    // server counts device pixels. It takes the move and the click in turn: waiting for the
    // move would wait for ever where the pointer stands there already.
    QWidget* window = control.window();
    // Qt counts in logical pixels: at a ratio of 2 the point (10, 20) in the window is (20, 40)
    // for the server. With the window's corner at (100, 50) the click lands on (120, 90).
    const QPoint inWindow = control.mapTo(window, at) * control.devicePixelRatioF();
    const std::optional<QByteArray> info = output(
        {QStringLiteral("xwininfo"), QStringLiteral("-id"), QString::number(window->winId())});
    // Qt's own idea of the position serves only where xwininfo gives no answer.
    QPoint origin = window->mapToGlobal(QPoint(0, 0)) * control.devicePixelRatioF();
    if (info) {
        // The sign matters: a window partly off the screen has a negative corner.
        const QRegularExpression x(QStringLiteral("Absolute upper-left X:\\s+(-?\\d+)"));
        const QRegularExpression y(QStringLiteral("Absolute upper-left Y:\\s+(-?\\d+)"));
        const QString text = QString::fromLatin1(*info);
        const QRegularExpressionMatch mx = x.match(text), my = y.match(text);
        if (mx.hasMatch() && my.hasMatch())
            origin = QPoint(mx.captured(1).toInt(), my.captured(1).toInt());
    }
    const QPoint screen = origin + inWindow;
    xdotool({QStringLiteral("mousemove"), QString::number(screen.x()),
             QString::number(screen.y()), QStringLiteral("click"), QStringLiteral("1")});
}

void userKey(const QString& keys) {
    xdotool({QStringLiteral("key"), keys});
}

void userType(const QString& text) {
    // The "--" ends the options, so that text beginning with a dash is typed and not read as one.
    xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"),
             QStringLiteral("--"), text});
}

bool isActiveOnTheDesktop(const QWidget& window) {
    // The active window is the window manager's word, the focus the X server's, and the two can
    // differ for a moment. Both must name this window; a failed query counts as no.
    const std::optional<QByteArray> active =
        output({QStringLiteral("xdotool"), QStringLiteral("getactivewindow")});
    const std::optional<QByteArray> focus =
        output({QStringLiteral("xdotool"), QStringLiteral("getwindowfocus")});
    const unsigned long id = window.winId();
    return active && focus && active->trimmed().toULong() == id &&
           focus->trimmed().toULong() == id;
}

bool isActive(const QWidget& window) {
    return QApplication::activeWindow() == &window && isActiveOnTheDesktop(window);
}

QWidget* boxInFront() {
    // Gives null until the box is visible and has the keyboard, so it can serve as a condition for
    // waitUntil or Once.
    QWidget* box = QApplication::activeModalWidget();
    return box && box->isVisible() && isActiveOnTheDesktop(*box) ? box : nullptr;
}

bool standsAbove(const QWidget& upper, const QWidget& lower) {
    const QList<unsigned long> stack = desktopStacking();
    // A missing window has index -1. Without the first check an upper window at 0 would count as
    // above a lower one that is not listed; a missing upper one is never above.
    return stack.contains(lower.winId()) &&
           stack.indexOf(upper.winId()) > stack.indexOf(lower.winId());
}

std::string whoIsActive() {
    const auto name = [](const QWidget* w) {
        return w ? (w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                              : w->objectName()) +
                       QStringLiteral(" (%1)").arg(w->winId())
                 : QStringLiteral("none");
    };
    const std::optional<QByteArray> active =
        output({QStringLiteral("xdotool"), QStringLiteral("getactivewindow")});
    const std::optional<QByteArray> focus =
        output({QStringLiteral("xdotool"), QStringLiteral("getwindowfocus")});
    return QStringLiteral("program: %1, focus in %2; desktop: active %3, keyboard %4")
        .arg(name(QApplication::activeWindow()),
             name(QApplication::focusWidget() ? QApplication::focusWidget()->window() : nullptr),
             QString::fromLatin1(active.value_or("none").trimmed()),
             QString::fromLatin1(focus.value_or("none").trimmed()))
        .toStdString();
}

QList<unsigned long> desktopStacking() {
    const std::optional<QByteArray> list =
        output({QStringLiteral("xprop"), QStringLiteral("-root"),
                QStringLiteral("_NET_CLIENT_LIST_STACKING")});
    QList<unsigned long> ids;
    if (!list)
        return ids;
    const QRegularExpression hex(QStringLiteral("0x[0-9a-fA-F]+"));
    // The ids come as hexadecimal text: 0x1e00007 becomes 31457287, comparable with winId(). The
    // order of the property, bottom to top, is kept.
    for (auto it = hex.globalMatch(QString::fromLatin1(*list)); it.hasNext();)
        ids << it.next().captured().toULong(nullptr, 16);
    return ids;
}

bool waitUntil(const std::function<bool()>& condition, int ms) {
    // Events are handled while it waits, so the windows can reach the state the condition asks
    // for.
    return QTest::qWaitFor(condition, ms);
}

Once::Once(std::function<bool()> condition, std::function<void()> action, int ms)
    : m_timer(std::make_unique<QTimer>()) {
    m_timer->setInterval(20);
    // Time runs from here, not from the first check. The deadline is shared with the timer's
    // function, which keeps it alive after the constructor returns.
    auto deadline = std::make_shared<QDeadlineTimer>(ms);
    QObject::connect(m_timer.get(), &QTimer::timeout, [this, condition, action, deadline] {
        if (condition()) {
            // Stopped before the action runs: an action that opens another box enters a new event
            // loop, where a live timer would run it a second time.
            m_timer->stop();
            m_ran = true;
            action();
            return;
        }
        // The condition is tried before the deadline, so a moment that comes with the last tick
        // still counts.
        if (!deadline->hasExpired())
            return;
        m_timer->stop();
        ADD_FAILURE() << "the step's moment did not come: " << whoIsActive();
        if (QWidget* box = QApplication::activeModalWidget()) {
            // done(0) ends a dialog's loop with the rejected result; a modal window that is no
            // QDialog can only be hidden.
            if (auto* dialog = qobject_cast<QDialog*>(box))
                dialog->done(0);
            else
                box->hide();
        }
    });
    m_timer->start();
}

// Defined here because the header only declares QTimer, and deleting the timer needs the whole
// type. Its deletion also ends the connection, so a step that has not run by then never will.
Once::~Once() = default;

} // namespace kvtest
