// On a real desktop the window the user was working in is active again once a box, a modal
// window or a common dialog it opened has gone, with the keyboard where it was, and each box
// stands above the window that opened it, whatever the window manager does by itself.
#include "platform/forms/CommandButton.h"
#include "platform/forms/CommonDialog.h"
#include "platform/forms/Form.h"
#include "platform/forms/MsgBox.h"
#include "platform/forms/TextBox.h"
#include "tests/support/TestMachine.h"
#include "tests/support/WindowDriver.h"

#include <functional>
#include <gtest/gtest.h>
#include <QApplication>
#include <QTest>

namespace {

using kvtest::boxInFront;
using kvtest::isActive;
using kvtest::Once;
using kvtest::standsAbove;
using kvtest::userClick;
using kvtest::userKey;
using kvtest::userType;
using kvtest::waitUntil;

const QString WindowClass = QStringLiteral("KVWindowClass");

// The program's windows as the organizer has them: the main window in the task bar, and a
// workspace window out of it (a helper window to the desktop), where the user types into a
// box whose key filter may open a box, as the catalog box of the Current Session does.
struct Windows {
    Windows() {
        main.Move(600, 600, 6000, 3000);
        workspace.setShowInTaskbar(false);
        workspace.Move(1500, 1500, 6000, 3000);
        dialog.setBorderStyle(forms::Form::vbFixedDouble);
        dialog.setShowInTaskbar(false);
        dialog.Move(3000, 3000, 3000, 1500);
        cancel.setCancel(true);
        cancel.onClick = [this] { dialog.Unload(); };
        catalog.onKeyPress = [this](int& keyAscii) {
            if (keyAscii == 'a' && onLetter) {
                keyAscii = 0;
                onLetter();
            }
        };
    }

    forms::Form main{QStringLiteral("frmMain"), WindowClass};
    forms::CommandButton mainButton{&main, 120, 120, 1215, 375, QStringLiteral("&Options")};
    forms::Form workspace{QStringLiteral("frmCurrent"), WindowClass};
    forms::TextBox catalog{&workspace, 120, 120, 1500, 315};
    forms::TextBox code{&workspace, 120, 600, 1500, 315};
    forms::Form dialog{QStringLiteral("Calendar"), WindowClass};
    forms::CommandButton cancel{&dialog, 120, 120, 1215, 375, QStringLiteral("Cancel")};
    std::function<void()> onLetter;
};

class DesktopTest : public kvtest::MachineTest {
protected:
    void SetUp() override {
        vb::setMsgBoxResponder({});
        forms::setFileDialogResponder({});
        w.main.Show();
        w.workspace.Show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w.workspace, 20000));
        userClick(w.catalog);
        ASSERT_TRUE(waitUntil([&] {
            return isActive(w.workspace) && QApplication::focusWidget() == w.catalog.editor();
        }));
    }

    Windows w;
};

// Show makes the window the active one, whether it comes on screen or is there already,
// whatever the desktop does with new windows.
TEST_F(DesktopTest, AWindowShownIsTheActiveOne) {
    forms::Form summary(QStringLiteral("frmSummary"), WindowClass);
    summary.setShowInTaskbar(false);
    summary.Move(4500, 600, 4500, 3000);
    forms::CommandButton close(&summary, 120, 120, 1215, 375, QStringLiteral("&Close"));
    const struct {
        const char* how;
        forms::Form& window;
    } cases[] = {{"coming on screen", summary}, {"on screen already", w.main}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        c.window.Show();
        EXPECT_TRUE(waitUntil([&] { return isActive(c.window); }));
    }
}

// Each kind of box the program opens, answered as the user answers it.
struct BoxKind {
    const char* name;
    std::function<void(Windows&)> open;
    const char* answer; // the key that closes it
};
const BoxKind BoxKinds[] = {
    {"a message box",
     [](Windows&) {
         vb::MsgBox(QStringLiteral("Error: 1022\rField can only hold a numeric value"),
                    vb::vbCritical, QStringLiteral("Kestrova message"));
     },
     "Return"},
    {"a modal window", [](Windows& w) { w.dialog.Show(forms::Form::vbModal); }, "Escape"},
    {"a common dialog",
     [](Windows&) { forms::ShowOpen(QStringLiteral("All files|*.*"), QStringLiteral("Open")); },
     "Escape"},
};

TEST_F(DesktopTest, TheWindowThatOpenedABoxIsActiveAgainWithTheKeyboardWhereItWas) {
    for (const BoxKind& kind : BoxKinds) {
        SCOPED_TRACE(kind.name);
        w.catalog.setText(QString());
        w.onLetter = [&] { kind.open(w); };
        bool above = false;
        const Once answer([] { return boxInFront() != nullptr; },
                          [&] {
                              above = standsAbove(*boxInFront(), w.workspace);
                              userKey(QString::fromLatin1(kind.answer));
                          });
        userType(QStringLiteral("a"));
        ASSERT_TRUE(waitUntil([&] { return answer.ran() && !QApplication::activeModalWidget(); }));
        EXPECT_TRUE(above) << "the box stands above the window that opened it";
        EXPECT_TRUE(waitUntil([&] { return isActive(w.workspace); }));
        EXPECT_EQ(QApplication::focusWidget(), w.catalog.editor());
        // The user's next key goes where the user was.
        userType(QStringLiteral("7"));
        EXPECT_TRUE(waitUntil([&] { return w.catalog.Text() == QStringLiteral("7"); }))
            << w.catalog.Text().toStdString();
        EXPECT_FALSE(w.mainButton.hasFocus());
    }
}

// The main window's box stands above the workspace window too, and the main window is active
// after it.
TEST_F(DesktopTest, ABoxOfTheMainWindowStandsAboveTheWorkspaceWindows) {
    w.mainButton.onClick = [] {
        vb::MsgBox(QStringLiteral("Registry could not be accessed."), vb::vbInformation,
                   QStringLiteral("Unable to register"));
    };
    bool above = false;
    const Once answer([] { return boxInFront() != nullptr; },
                      [&] {
                          above = standsAbove(*boxInFront(), w.workspace);
                          userKey(QStringLiteral("Return"));
                      });
    userClick(w.mainButton);
    ASSERT_TRUE(waitUntil([&] { return answer.ran() && !QApplication::activeModalWidget(); }));
    EXPECT_TRUE(above);
    EXPECT_TRUE(waitUntil([&] { return isActive(w.main); }));
    EXPECT_EQ(QApplication::focusWidget(), &w.mainButton);
}

// Where the code sends the focus after the box, the window takes it back there.
TEST_F(DesktopTest, TheFocusTheCodeGivesAfterTheBoxStays) {
    w.onLetter = [&] {
        vb::MsgBox(QStringLiteral("Error: 1016\rCannot save due to an error."), vb::vbCritical,
                   QStringLiteral("Kestrova message"));
        w.code.SetFocus();
    };
    const Once answer([] { return boxInFront() != nullptr; },
                      [] { userKey(QStringLiteral("Return")); });
    userType(QStringLiteral("a"));
    ASSERT_TRUE(waitUntil([&] { return answer.ran() && !QApplication::activeModalWidget(); }));
    EXPECT_TRUE(waitUntil([&] { return isActive(w.workspace); }));
    EXPECT_EQ(QApplication::focusWidget(), w.code.editor());
}

// Where the code brings another window forward after the box, that window stays in front,
// whether it was on screen already or comes on screen then, and the user's next key goes to it.
TEST_F(DesktopTest, AWindowTheCodeBringsForwardAfterTheBoxStaysInFront) {
    forms::Form summary(QStringLiteral("frmSummary"), WindowClass);
    summary.setShowInTaskbar(false);
    summary.Move(4500, 600, 4500, 3000);
    forms::CommandButton close(&summary, 120, 120, 1215, 375, QStringLiteral("&Close"));
    const struct {
        const char* how;
        forms::Form& window;
        forms::CommandButton& button;
    } cases[] = {{"on screen already", w.main, w.mainButton}, {"coming on screen", summary, close}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        ASSERT_TRUE(waitUntil([&] { return isActive(w.workspace); }));
        w.catalog.setText(QString());
        w.catalog.SetFocus();
        w.onLetter = [&] {
            vb::MsgBox(QStringLiteral("Credit requirements are not entered."), vb::vbInformation,
                       QStringLiteral("Warning..."));
            c.window.Show();
        };
        int keys = 0;
        c.button.onKeyPress = [&](int&) { ++keys; };
        const Once answer([] { return boxInFront() != nullptr; },
                          [] { userKey(QStringLiteral("Return")); });
        userType(QStringLiteral("a"));
        ASSERT_TRUE(waitUntil([&] { return answer.ran() && !QApplication::activeModalWidget(); }));
        EXPECT_TRUE(waitUntil([&] { return isActive(c.window); })) << kvtest::whoIsActive();
        // The user's next key goes to the window brought forward, not back to the workspace.
        userType(QStringLiteral("7"));
        EXPECT_TRUE(waitUntil([&] { return keys == 1; })) << kvtest::whoIsActive();
        EXPECT_TRUE(w.catalog.Text().isEmpty()) << w.catalog.Text().toStdString();
        c.button.onKeyPress = {};
        w.workspace.Show();
    }
}

// A window the code has hidden meanwhile is not brought back: the desktop's next window
// takes the keyboard, here the main window.
TEST_F(DesktopTest, AWindowHiddenDuringTheBoxStaysHidden) {
    w.onLetter = [&] {
        vb::MsgBox(QStringLiteral("Saved."), vb::vbOKOnly, QStringLiteral("Kestrova"));
        w.workspace.Hide();
    };
    const Once answer([] { return boxInFront() != nullptr; },
                      [] { userKey(QStringLiteral("Return")); });
    userType(QStringLiteral("a"));
    ASSERT_TRUE(waitUntil([&] { return answer.ran() && !QApplication::activeModalWidget(); }));
    EXPECT_TRUE(waitUntil([&] { return isActive(w.main); }));
    EXPECT_FALSE(w.workspace.isVisible());
}

} // namespace
