/*
 * Checks the notification icon calls against Qt's tray icon: adding, changing and deleting, the
 * taskbar query, the mouse messages passed on to the window, and the handles that stand for icons.
 * The fixture fills one data block for icon 1 of its own form, and tests edit its flags or fields
 * where they need other values. Clicks are simulated by emitting the tray icon's activated signal
 * and come back through a MsgHook set on the same window.
 */
#include "platform/shell/NotifyIcon.h"
#include "platform/shell/MsgHook.h"

#include "platform/forms/Form.h"
#include "tests/support/TestMachine.h"

#include <gtest/gtest.h>
#include <QPixmap>
#include <QSystemTrayIcon>
#include <utility>
#include <vector>

namespace {

class NotifyIconTest : public kvtest::MachineTest {
protected:
    NotifyIconTest() {
        // Forced on, so that the results do not depend on the desktop that runs the tests.
        win::setSystemTrayAvailable(true);
        QPixmap picture(16, 16);
        picture.fill(Qt::red);
        data.cbSize = win::NOTIFYICONDATA_SIZE;
        data.hWnd = window.hWnd();
        data.uID = 1;
        data.uFlags = win::NIF_MESSAGE | win::NIF_ICON | win::NIF_TIP;
        data.uCallbackMessage = 1793;
        data.hIcon = win::iconHandle(QIcon(picture));
        // 7 characters, a NUL and 56 blanks make 64, the full width of the tip field.
        data.szTip = QStringLiteral("Staring") + QChar(0) + QString(56, QLatin1Char(' '));
    }
    ~NotifyIconTest() override {
        // Removes the icon of a test that left it in place; if it is already gone, the call just
        // returns 0. The form is still alive here, because members are destroyed after this body.
        win::Shell_NotifyIconA(win::NIM_DELETE, &data);
        win::setSystemTrayAvailable(std::nullopt);
    }
    QSystemTrayIcon* icon() const { return win::notifyIcon(window.hWnd(), 1); }

    forms::Form window{QStringLiteral("TaskList"), QStringLiteral("KVRemindClass")};
    win::NOTIFYICONDATA data;
};

TEST_F(NotifyIconTest, AnIconIsAddedChangedAndDeletedOnce) {
    ASSERT_EQ(win::Shell_NotifyIconA(win::NIM_ADD, &data), 1);
    ASSERT_NE(icon(), nullptr);
    EXPECT_EQ(icon()->toolTip(), QStringLiteral("Staring")); // the tip ends at its NUL
    EXPECT_FALSE(icon()->icon().isNull());
    // Window and uID together name the icon, so a second add is refused.
    EXPECT_EQ(win::Shell_NotifyIconA(win::NIM_ADD, &data), 0);

    data.uFlags = win::NIF_TIP;
    data.szTip = QString(70, QLatin1Char('x')); // no NUL: the whole field
    EXPECT_EQ(win::Shell_NotifyIconA(win::NIM_MODIFY, &data), 1);
    // Of the 70 characters, the 64 that fit the field remain.
    EXPECT_EQ(icon()->toolTip(), QString(64, QLatin1Char('x')));

    EXPECT_EQ(win::Shell_NotifyIconA(win::NIM_DELETE, &data), 1);
    EXPECT_EQ(icon(), nullptr);
    EXPECT_EQ(win::Shell_NotifyIconA(win::NIM_MODIFY, &data), 0);
    EXPECT_EQ(win::Shell_NotifyIconA(win::NIM_DELETE, &data), 0);
}

TEST_F(NotifyIconTest, WithoutANotificationAreaNothingIsAddedAndNoTaskbarFound) {
    win::setSystemTrayAvailable(false);
    EXPECT_EQ(win::Shell_NotifyIconA(win::NIM_ADD, &data), 0);
    EXPECT_EQ(icon(), nullptr);
    win::APPBARDATA bar;
    bar.cbSize = win::APPBARDATA_SIZE;
    // A marker that is no real edge: it must still be there after the failed query, and be
    // replaced by the successful one.
    bar.uEdge = 99;
    EXPECT_EQ(win::SHAppBarMessage(win::ABM_GETTASKBARPOS, &bar), 0u);
    EXPECT_EQ(bar.uEdge, 99u);

    win::setSystemTrayAvailable(true);
    EXPECT_EQ(win::SHAppBarMessage(win::ABM_GETTASKBARPOS, &bar), 1u);
    EXPECT_LE(bar.uEdge, win::ABE_BOTTOM);
    EXPECT_EQ(bar.cbSize, win::APPBARDATA_SIZE);
}

TEST_F(NotifyIconTest, ClicksReachTheWindowAsTheCallbackWithTheMouseMessages) {
    forms::MsgHook hook(QStringLiteral("MsgHook"));
    hook.setHwndHook(window.hWnd());
    hook.setMessage(1793, true);
    std::vector<std::pair<win::WPARAM, win::LPARAM>> heard;
    QObject::connect(&hook, &forms::MsgHook::Message,
                     [&](unsigned message, win::WPARAM wParam, win::LPARAM lParam) {
                         EXPECT_EQ(message, 1793u);
                         heard.emplace_back(wParam, lParam);
                     });
    ASSERT_EQ(win::Shell_NotifyIconA(win::NIM_ADD, &data), 1);

    // Each click arrives as a press followed by a release. A double click has WM_LBUTTONDBLCLK in
    // place of the press, and an unknown reason sends nothing.
    const struct {
        QSystemTrayIcon::ActivationReason reason;
        std::vector<win::LPARAM> messages;
    } cases[] = {
        {QSystemTrayIcon::Trigger, {win::WM_LBUTTONDOWN, win::WM_LBUTTONUP}},
        {QSystemTrayIcon::Context, {win::WM_RBUTTONDOWN, win::WM_RBUTTONUP}},
        {QSystemTrayIcon::DoubleClick, {win::WM_LBUTTONDBLCLK, win::WM_LBUTTONUP}},
        {QSystemTrayIcon::MiddleClick, {win::WM_MBUTTONDOWN, win::WM_MBUTTONUP}},
        {QSystemTrayIcon::Unknown, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        heard.clear();
        emit icon()->activated(c.reason);
        // Has to stop the test on a mismatch, since the loop indexes both lists up to the size of
        // heard.
        ASSERT_EQ(heard.size(), c.messages.size());
        for (std::size_t i = 0; i < heard.size(); ++i) {
            EXPECT_EQ(heard[i].first, 1u); // the icon's ID
            EXPECT_EQ(heard[i].second, c.messages[i]);
        }
    }
    EXPECT_EQ(0x202, win::WM_LBUTTONUP); // the codes the programs test for
    EXPECT_EQ(0x204, win::WM_RBUTTONDOWN);
}

TEST_F(NotifyIconTest, AnIconAddedWithoutACallbackTellsNobody) {
    forms::MsgHook hook(QStringLiteral("MsgHook"));
    hook.setHwndHook(window.hWnd());
    hook.setMessage(1793, true);
    int heard = 0;
    QObject::connect(&hook, &forms::MsgHook::Message, [&] { ++heard; });
    // uCallbackMessage still holds 1793; leaving out NIF_MESSAGE is what makes the field count for
    // nothing.
    data.uFlags = win::NIF_ICON | win::NIF_TIP;
    ASSERT_EQ(win::Shell_NotifyIconA(win::NIM_ADD, &data), 1);
    emit icon()->activated(QSystemTrayIcon::Trigger);
    EXPECT_EQ(heard, 0);
}

TEST(IconHandles, TheSameIconKeepsItsHandle) {
    QPixmap picture(8, 8);
    picture.fill(Qt::blue);
    const QIcon icon(picture);
    const win::HICON h = win::iconHandle(icon);
    EXPECT_NE(h, 0u);
    EXPECT_EQ(win::iconHandle(icon), h);
    EXPECT_EQ(win::iconFromHandle(h).cacheKey(), icon.cacheKey());
    EXPECT_EQ(win::iconHandle(QIcon()), 0u);
    // A number that was not handed out here gives a null icon, not the nearest one.
    EXPECT_TRUE(win::iconFromHandle(h + 1000).isNull());
}

} // namespace
