/*
 * Works the setup's dialogs through their own buttons, keys and mouse events, without running the
 * whole sequence. The dialogs and the tests share the globals SourceDir and DestDir. A cancelled
 * dialog asks to end the setup; the fixture records that in exits and control comes back, as if
 * the user had declined, so the dialog must still be there.
 */
#include "setup/WizardDialogs.h"
#include "platform/forms/MsgBox.h"
#include "tests/setup/SetupFixture.h"

#include <gtest/gtest.h>
#include <QMouseEvent>
#include <QTest>

using kvtest::q;
using namespace kvsetup;

namespace {

class WizardDialogs : public kvtest::SetupTest {};

TEST_F(WizardDialogs, TheDestinationMustLieOutsideTheSourceTree) {
    struct Case {
        const char* source;
        const char* path;
        bool outside;
    } cases[] = {
        {"D:\\SETUP\\DISK1\\", "D:\\SETUP\\APP\\", false},
        {"D:\\SETUP\\DISK1\\", "d:\\setup", true},
        {"D:\\SETUP\\DISK1\\", "D:\\APP\\", true},
        {"A:\\", "C:\\KV\\", true},
        {"A:\\", "A:\\", false},
    };
    for (const Case& k : cases) {
        // Cleared for each row, so that the count below belongs to this row alone: one box for a
        // refusal, none otherwise.
        machine.boxes.clear();
        SourceDir = q(k.source);
        EXPECT_EQ(IsOutsideSourceTree(q(k.path)), k.outside) << k.source << " " << k.path;
        EXPECT_EQ(machine.boxes.size(), k.outside ? 0u : 1u);
    }
    SourceDir = q("D:\\SETUP\\DISK1\\");
    IsOutsideSourceTree(q("D:\\SETUP\\APP\\"));
    EXPECT_EQ(machine.boxes.back().prompt,
              q("The specified directory:\nD:\\SETUP\\APP\\\nis in the Setup source files "
                "directory.  Please type a different directory."));
}

TEST_F(WizardDialogs, TheInstallButtonStartsOnAReleaseOverIt) {
    frmBegin begin;
    int clicks = 0;
    // Counting the calls stands in for starting an installation.
    begin.picInstall.onClick = [&] { ++clicks; };
    InstallButton& b = begin.picInstall;
    // Space pressed and released starts; Escape before the release cancels the press.
    QTest::keyPress(&b, Qt::Key_Space);
    EXPECT_TRUE(b.IsButtonPressed());
    // The click belongs to the release; the press only pushes the button down.
    QTest::keyRelease(&b, Qt::Key_Space);
    EXPECT_EQ(clicks, 1);
    QTest::keyPress(&b, Qt::Key_Space);
    QTest::keyPress(&b, Qt::Key_Escape);
    EXPECT_FALSE(b.IsButtonPressed());
    QTest::keyRelease(&b, Qt::Key_Space);
    EXPECT_EQ(clicks, 1);
    // Dragged off, it springs up and a release there starts nothing; back on, it is down.
    const QPoint inside = b.rect().center();
    const QPoint outside = b.rect().bottomRight() + QPoint(20, 20);
    QTest::mousePress(&b, Qt::LeftButton, {}, inside);
    EXPECT_TRUE(b.IsButtonPressed());
    // A move event names no button of its own, but the left one must be listed as held, or the
    // move would not be a drag.
    QMouseEvent off(QEvent::MouseMove, outside, b.mapToGlobal(outside), Qt::NoButton,
                    Qt::LeftButton, {});
    // sendEvent delivers the event before it returns, so the state can be checked on the next
    // line.
    QApplication::sendEvent(&b, &off);
    EXPECT_FALSE(b.IsButtonPressed());
    QMouseEvent on(QEvent::MouseMove, inside, b.mapToGlobal(inside), Qt::NoButton,
                   Qt::LeftButton, {});
    QApplication::sendEvent(&b, &on);
    EXPECT_TRUE(b.IsButtonPressed());
    QApplication::sendEvent(&b, &off);
    QTest::mouseRelease(&b, Qt::LeftButton, {}, outside);
    EXPECT_EQ(clicks, 1);
    QTest::mouseClick(&b, Qt::LeftButton, {}, inside);
    EXPECT_EQ(clicks, 2);
}

TEST_F(WizardDialogs, CancelAsksAndADeclinedQuitKeepsTheDialog) {
    frmWelcome welcome;
    welcome.Show();
    welcome.cmdExit.click();
    // The handler has returned by now, so a declined request is already on record.
    EXPECT_EQ(exits, (std::vector<int>{ExitCancel}));
    EXPECT_TRUE(welcome.Loaded());
    welcome.close(); // the close box asks as well
    EXPECT_EQ(exits, (std::vector<int>{ExitCancel, ExitCancel}));
    EXPECT_TRUE(welcome.Loaded());
    EXPECT_EQ(welcome.Caption(), q("Kestrova 2.0"));
    welcome.cmdOK.click();
    EXPECT_FALSE(welcome.Loaded());
}

TEST_F(WizardDialogs, TheBeginDialogShowsTheDestinationAndChangesIt) {
    DestDir = q("C:\\KV\\");
    // Only the third step is filled in, because the change button calls no other. The mode D is
    // the one the full sequence uses as well.
    setSequenceSteps({{}, {}, [](const QString& mode) {
                          EXPECT_EQ(mode, q("D"));
                          DestDir = q("C:\\NEW\\");
                          return true;
                      }, {}, {}});
    frmBegin begin;
    begin.Load();
    EXPECT_EQ(begin.Caption(), q("Kestrova 2.0 setup"));
    EXPECT_EQ(begin.lblDestDir.Caption(), q("C:\\KV\\"));
    begin.cmdChDir.click();
    // The label has to be read afresh from DestDir once the step returns true.
    EXPECT_EQ(begin.lblDestDir.Caption(), q("C:\\NEW\\"));
    // The steps are shared by the whole program, so this one is removed before another test can
    // meet it.
    setSequenceSteps({});
}

} // namespace
