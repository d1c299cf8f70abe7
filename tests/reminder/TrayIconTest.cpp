/*
 * Checks the tray functions against a simulated notification area: a form's icon is added, its tip
 * set and the icon removed, and the tests look up the resulting QSystemTrayIcon. Icon and tip live
 * outside the fixture, so the constructor makes the area available and the destructor removes the
 * icon and resets the availability.
 */
#include "reminder/TrayIcon.h"

#include "platform/forms/Form.h"
#include "tests/support/TestMachine.h"

#include <gtest/gtest.h>
#include <QPixmap>
#include <QSystemTrayIcon>

namespace {

class TrayIconTest : public kvtest::MachineTest {
protected:
    TrayIconTest() {
        win::setSystemTrayAvailable(true);
        // A painted picture, because one test requires that the tray icon is not null.
        QPixmap picture(16, 16);
        picture.fill(Qt::darkYellow);
        window.setWindowIcon(QIcon(picture));
    }
    ~TrayIconTest() override {
        // The destructor body runs before the member window is destroyed, so the icon goes while
        // its form still exists.
        reminder::RemoveTrayIcon();
        win::setSystemTrayAvailable(std::nullopt);
    }
    QSystemTrayIcon* icon() const { return win::notifyIcon(window.hWnd(), reminder::TrayIconId); }

    forms::Form window{QStringLiteral("TaskList"), QStringLiteral("KVRemindClass")};
};

TEST_F(TrayIconTest, TheTipIsFittedIntoItsSixtyFourCharacters) {
    reminder::AddFormIconToTray(window);
    ASSERT_NE(icon(), nullptr);
    EXPECT_FALSE(icon()->icon().isNull());
    reminder::SetTrayTip(QStringLiteral("Found 3 reminders [Task list active]"));
    EXPECT_EQ(icon()->toolTip(), QStringLiteral("Found 3 reminders [Task list active]"));
    // Seventy characters against room for 64: the last six are cut.
    const QString longTip = QString(70, QLatin1Char('t'));
    reminder::SetTrayTip(longTip);
    EXPECT_EQ(icon()->toolTip(), longTip.left(64));
}

TEST_F(TrayIconTest, AnIconAddedAfterATipChangeShowsThatTip) {
    reminder::SetTrayTip(QStringLiteral("Staring")); // no icon yet: nothing to change
    EXPECT_EQ(icon(), nullptr);
    reminder::AddFormIconToTray(window);
    ASSERT_NE(icon(), nullptr);
    EXPECT_EQ(icon()->toolTip(), QStringLiteral("Staring"));
}

TEST_F(TrayIconTest, RemovingAnIconThatIsGoneDoesNothing) {
    reminder::AddFormIconToTray(window);
    reminder::RemoveTrayIcon();
    EXPECT_EQ(icon(), nullptr);
    EXPECT_NO_THROW(reminder::RemoveTrayIcon());
    EXPECT_EQ(reminder::TrayBar().CallbackMessage(), 1793);
}

TEST_F(TrayIconTest, TheTaskbarIsPresentOnlyWithANotificationArea) {
    EXPECT_TRUE(reminder::TaskbarPresent());
    win::setSystemTrayAvailable(false);
    EXPECT_FALSE(reminder::TaskbarPresent());
}

} // namespace
