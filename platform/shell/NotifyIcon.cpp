/*
 * Keeps the program's tray icons in a map keyed by window and ID, and answers the taskbar query
 * from the screen's geometry. Shell_NotifyIconA() adds, changes or removes an entry, and a click
 * on an icon looks its entry up again and goes out through deliverMessage() to the window's hooks.
 * Pictures travel as small numeric handles into a list that iconHandle() fills and
 * iconFromHandle() reads. Both the add and the taskbar query depend on trayAvailable(), which a
 * test can override.
 */
#include "platform/shell/NotifyIcon.h"

#include "platform/shell/MsgHook.h"

#include <map>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QSystemTrayIcon>
#include <utility>
#include <vector>

namespace win {

namespace {

// The application owns the icon, so the pointer is guarded and may turn null while the entry
// remains. Clicks are dropped until a call with NIF_MESSAGE has set hasCallback.
struct TrayEntry {
    QPointer<QSystemTrayIcon> icon;
    bool hasCallback = false;
    std::uint32_t callbackMessage = 0;
};

using TrayKey = std::pair<HWND, std::uint32_t>;

std::map<TrayKey, TrayEntry>& entries() {
    static std::map<TrayKey, TrayEntry> map;
    return map;
}

std::vector<QIcon>& icons() {
    static std::vector<QIcon> list;
    // Pictures must not outlive the application.
    static const bool cleared = [] {
        // Connected once, at the first use of the list; the static flag keeps later calls from
        // connecting again.
        if (QCoreApplication* app = QCoreApplication::instance())
            QObject::connect(app, &QObject::destroyed, [] { icons().clear(); });
        return true;
    }();
    (void)cleared;
    return list;
}

std::optional<bool>& trayOverride() {
    static std::optional<bool> value;
    return value;
}

bool trayAvailable() {
    return trayOverride().value_or(QSystemTrayIcon::isSystemTrayAvailable());
}

// Cuts at the first NUL or at 64 characters, whichever comes first: "Ready", NUL, "old" gives
// "Ready", and 100 characters without a NUL give the first 64.
QString tipText(const QString& field) {
    const qsizetype nul = field.indexOf(QChar(0));
    return field.left(nul < 0 ? NotifyTipLength : std::min<qsizetype>(nul, NotifyTipLength));
}

// The tray reports clicks, not presses and releases; a window hears them as the mouse
// messages of the click in the order the shell sends them.
std::vector<unsigned> mouseMessages(QSystemTrayIcon::ActivationReason reason) {
    switch (reason) {
    case QSystemTrayIcon::Trigger:
        return {WM_LBUTTONDOWN, WM_LBUTTONUP};
    case QSystemTrayIcon::DoubleClick:
        return {WM_LBUTTONDBLCLK, WM_LBUTTONUP};
    case QSystemTrayIcon::Context:
        return {WM_RBUTTONDOWN, WM_RBUTTONUP};
    case QSystemTrayIcon::MiddleClick:
        return {WM_MBUTTONDOWN, WM_MBUTTONUP};
    default:
        return {};
    }
}

// Changes just the fields whose flags are set, so a modify with NIF_TIP alone leaves picture and
// callback as they were.
void apply(QSystemTrayIcon* icon, TrayEntry& entry, const NOTIFYICONDATA& data) {
    if (data.uFlags & NIF_MESSAGE) {
        entry.hasCallback = true;
        entry.callbackMessage = data.uCallbackMessage;
    }
    if (data.uFlags & NIF_TIP)
        icon->setToolTip(tipText(data.szTip));
    if (data.uFlags & NIF_ICON) {
        icon->setIcon(iconFromHandle(data.hIcon));
        // An icon without a picture takes no place in the panel; a desktop without a panel
        // (or a test pretending to have one) keeps the icon without showing it.
        icon->setVisible(!icon->icon().isNull() && QSystemTrayIcon::isSystemTrayAvailable());
    }
}

int add(const NOTIFYICONDATA& data) {
    const TrayKey key{data.hWnd, data.uID};
    if (entries().count(key) || !trayAvailable())
        return 0;
    auto* icon = new QSystemTrayIcon(QCoreApplication::instance());
    TrayEntry& entry = entries()[key];
    entry.icon = icon;
    // The lambda holds the key, not the entry, so a callback number changed by a later modify
    // takes effect at the next click.
    QObject::connect(icon, &QSystemTrayIcon::activated, icon,
                     [key](QSystemTrayIcon::ActivationReason reason) {
                         const auto it = entries().find(key);
                         if (it == entries().end() || !it->second.hasCallback)
                             return;
                         // Copied before the loop, because a handler may delete the icon and with
                         // it this entry.
                         const std::uint32_t callback = it->second.callbackMessage;
                         // A left click sends the callback message twice, with the icon's ID as
                         // wParam and first 0x201, then 0x202 as lParam.
                         for (const unsigned mouse : mouseMessages(reason))
                             deliverMessage(key.first, callback, key.second, mouse);
                     });
    apply(icon, entry, data);
    return 1;
}

int modify(const NOTIFYICONDATA& data) {
    const auto it = entries().find({data.hWnd, data.uID});
    if (it == entries().end() || !it->second.icon)
        return 0;
    apply(it->second.icon, it->second, data);
    return 1;
}

int remove(const NOTIFYICONDATA& data) {
    const auto it = entries().find({data.hWnd, data.uID});
    if (it == entries().end())
        return 0;
    // Taken out before the erase, which destroys the entry. The entry goes first, so the key is
    // already free while the icon is being deleted.
    QPointer<QSystemTrayIcon> icon = it->second.icon;
    entries().erase(it);
    if (icon) {
        icon->hide();
        delete icon.data();
    }
    return 1;
}

} // namespace

int Shell_NotifyIconA(unsigned message, NOTIFYICONDATA* data) {
    if (!data)
        return 0;
    switch (message) {
    case NIM_ADD:
        return add(*data);
    case NIM_MODIFY:
        return modify(*data);
    case NIM_DELETE:
        return remove(*data);
    default:
        return 0;
    }
}

unsigned SHAppBarMessage(unsigned message, APPBARDATA* data) {
    if (message != ABM_GETTASKBARPOS || !data || !trayAvailable())
        return 0;
    // The panel is the strip of the screen that windows may not cover; without one, a
    // strip at the bottom edge of no height.
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect all = screen ? screen->geometry() : QRect(0, 0, 640, 480);
    const QRect free = screen ? screen->availableGeometry() : all;
    // QRect's bottom() and right() name the last pixel inside, hence the + 1 here and below. With
    // no screen this gives a strip at y = 480, 640 wide and 0 high.
    QRect panel(all.left(), all.bottom() + 1, all.width(), 0);
    std::uint32_t edge = ABE_BOTTOM;
    // The first edge with a gap wins, in the order top, left, right, bottom.
    if (free.top() > all.top()) {
        panel = QRect(all.left(), all.top(), all.width(), free.top() - all.top());
        edge = ABE_TOP;
    } else if (free.left() > all.left()) {
        panel = QRect(all.left(), all.top(), free.left() - all.left(), all.height());
        edge = ABE_LEFT;
    } else if (free.right() < all.right()) {
        panel = QRect(free.right() + 1, all.top(), all.right() - free.right(), all.height());
        edge = ABE_RIGHT;
    } else if (free.bottom() < all.bottom()) {
        // On a 1920 x 1080 screen with 1040 usable rows from the top, the panel starts at 1040 and
        // is 40 high, so rc becomes 0, 1040, 1920, 1080.
        panel = QRect(all.left(), free.bottom() + 1, all.width(), all.bottom() - free.bottom());
    }
    data->uEdge = edge;
    data->rc =
        RECT{panel.left(), panel.top(), panel.left() + panel.width(), panel.top() + panel.height()};
    return 1;
}

// A handle is the list position plus one, leaving 0 for no icon: the third distinct icon gets 3
// and is read from list[2]. An icon with a known cache key gets its old handle back. Entries are
// not removed singly, so handles keep their meaning until the application goes.
HICON iconHandle(const QIcon& icon) {
    if (icon.isNull())
        return 0;
    std::vector<QIcon>& list = icons();
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].cacheKey() == icon.cacheKey())
            return static_cast<HICON>(i + 1);
    list.push_back(icon);
    return static_cast<HICON>(list.size());
}

QIcon iconFromHandle(HICON handle) {
    const std::vector<QIcon>& list = icons();
    if (handle == 0 || handle > list.size())
        return QIcon();
    return list[handle - 1];
}

void setSystemTrayAvailable(std::optional<bool> available) {
    trayOverride() = available;
}

QSystemTrayIcon* notifyIcon(HWND hwnd, std::uint32_t id) {
    const auto it = entries().find({hwnd, id});
    return it == entries().end() ? nullptr : it->second.icon.data();
}

} // namespace win
