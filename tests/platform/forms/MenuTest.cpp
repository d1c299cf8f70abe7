/*
 * Builds a window with a small menu tree and checks the Qt actions, popups and menu bar behind it,
 * the Click handlers, and the mouse moves the window reports. Each menu joins its parent when it
 * is constructed: the window for a heading in the bar, another menu for an item below it. Click
 * handlers append to a list in the window, which a test compares after triggering an action,
 * pressing a shortcut or opening a popup.
 */
#include "platform/forms/Menu.h"
#include "platform/forms/CommandButton.h"
#include "platform/forms/Form.h"
#include "tests/platform/forms/FormsFixture.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>

namespace {

using kvtest::MachineTest;

// A window with a designed menu tree, as the main window has one.
struct frmMenus : forms::Form {
    frmMenus() : Form(QStringLiteral("frmMenus"), QStringLiteral("KVWindowClass")) {
        Move(0, 0, 6345, 3705);
        SHToolbar.setChecked(true);
        SHToolbar.onClick = [this] { clicks << QStringLiteral("Toolbar"); };
        SHEducation.onClick = [this] { clicks << QStringLiteral("Education"); };
        SHTOptions.onClick = [this] { clicks << QStringLiteral("Options"); };
    }
    // Parents are declared before their children, which take their address, and the order of
    // declaration is the order in the bar and in each popup. A caption of a single dash makes a
    // separator.
    forms::Menu SHTFile{this, QStringLiteral("&File")};
    forms::Menu SHExit{&SHTFile, QStringLiteral("E&xit...")};
    forms::Menu SHTOptions{this, QStringLiteral("&Options")};
    forms::Menu SHToolbar{&SHTOptions, QStringLiteral("&Toolbar")};
    forms::Menu SHSep{&SHTOptions, QStringLiteral("-")};
    forms::Menu SHSSummary{&SHTOptions, QStringLiteral("Summary")};
    forms::Menu SHEducation{&SHSSummary, QStringLiteral("&Education..."),
                            QKeySequence(Qt::CTRL | Qt::Key_E)};
    // Placed in the client area and not in the window, so it moves down and up with the bar.
    forms::CommandButton cmdExit{ClientArea(), 0, 0, 1290, 375, QStringLiteral("&Close")};
    QStringList clicks;
};

QMenuBar* barOf(QWidget& form) {
    return form.findChild<QMenuBar*>();
}

TEST_F(MachineTest, MenusStandInTheWindowsBarInTheDesignedTree) {
    frmMenus form;
    form.show();
    QCoreApplication::processEvents();
    QMenuBar* bar = barOf(form);
    ASSERT_TRUE(bar);
    QStringList top;
    for (QAction* a : bar->actions())
        top << a->text();
    EXPECT_EQ(top, QStringList({"&File", "&Options"}));
    QStringList options;
    for (QAction* a : form.SHTOptions.popup()->actions())
        options << (a->isSeparator() ? QStringLiteral("-") : a->text());
    EXPECT_EQ(options, QStringList({"&Toolbar", "-", "Summary"}));
    EXPECT_EQ(form.SHTOptions.popup()->actions()[1]->text(), QString()) << "no heading by the line";
    EXPECT_EQ(form.SHSSummary.action()->menu(), form.SHSSummary.popup()) << "a submenu";
    EXPECT_EQ(form.SHEducation.action()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_E));
    EXPECT_EQ(form.SHExit.popup(), nullptr) << "a plain item";

    // The controls stand beneath the bar; the window keeps its designed outer size.
    EXPECT_EQ(form.ClientArea()->geometry().top(), bar->height());
    EXPECT_EQ(form.cmdExit.mapTo(&form, QPoint(0, 0)), QPoint(0, bar->height()));
    EXPECT_EQ(form.Height(), 3705);

    // Without a visible menu there is no bar and the client area takes its place.
    form.SHTFile.setVisible(false);
    EXPECT_TRUE(bar->isVisible());
    form.SHTOptions.setVisible(false);
    EXPECT_FALSE(bar->isVisible());
    EXPECT_EQ(form.cmdExit.mapTo(&form, QPoint(0, 0)), QPoint(0, 0));
    form.SHTFile.setVisible(true);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(form.cmdExit.mapTo(&form, QPoint(0, 0)), QPoint(0, bar->height()));
    EXPECT_EQ(form.Height(), 3705);
}

TEST_F(MachineTest, ChoosingAnItemRunsItsClickAndLeavesTheCheckMarkToTheCode) {
    frmMenus form;
    form.show();
    form.activateWindow();
    QApplication::setActiveWindow(&form);
    QCoreApplication::processEvents();

    // A checkable QAction flips its mark when triggered. Here the mark must survive, so that code
    // alone decides about it.
    form.SHToolbar.action()->trigger();
    EXPECT_EQ(form.clicks, QStringList({"Toolbar"}));
    EXPECT_TRUE(form.SHToolbar.Checked());
    EXPECT_TRUE(form.SHToolbar.action()->isChecked()) << "the mark stays as the code left it";
    form.SHToolbar.setChecked(false);
    EXPECT_FALSE(form.SHToolbar.action()->isChecked());

    // The shortcut reaches a nested item; a disabled one does nothing.
    form.clicks.clear();
    // The shortcut works only in the active window, which the activation at the start of the test
    // provides.
    QTest::keyClick(&form, Qt::Key_E, Qt::ControlModifier);
    EXPECT_EQ(form.clicks, QStringList({"Education"}));
    form.SHEducation.setEnabled(false);
    QTest::keyClick(&form, Qt::Key_E, Qt::ControlModifier);
    EXPECT_EQ(form.clicks, QStringList({"Education"}));
    EXPECT_FALSE(form.SHEducation.Enabled());

    // Opening a menu is its Click; captions change by code.
    form.clicks.clear();
    // Sends the signal a popup gives before it opens, so the handler runs without a menu on the
    // screen.
    emit form.SHTOptions.popup()->aboutToShow();
    EXPECT_EQ(form.clicks, QStringList({"Options"}));
    form.SHExit.setCaption(QStringLiteral("&Quit"));
    EXPECT_EQ(form.SHExit.action()->text(), QStringLiteral("&Quit"));
}

TEST_F(MachineTest, AnItemThatGetsItemsOfItsOwnBecomesASubmenuInItsPlace) {
    frmMenus form;
    forms::Menu SHStats(&form.SHTFile, QStringLiteral("&Stats"));
    // Disabled while it is still a plain item. The item added below then gives it a popup, and the
    // checks show that place, caption and disabled state are kept.
    SHStats.setEnabled(false);
    forms::Menu SHGraph(&SHStats, QStringLiteral("&Graph"));
    const QList<QAction*> file = form.SHTFile.popup()->actions();
    ASSERT_EQ(file.size(), 2);
    EXPECT_EQ(file[1], SHStats.action());
    EXPECT_EQ(file[1]->menu(), SHStats.popup());
    EXPECT_EQ(file[1]->text(), QStringLiteral("&Stats"));
    EXPECT_FALSE(file[1]->isEnabled());
}

// Moves are sent to the widget under the pointer as Qt would.
void moveOver(QWidget& widget, QPoint at) {
    QMouseEvent move(QEvent::MouseMove, at, widget.mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(&widget, &move);
}

TEST_F(MachineTest, MouseMoveOverTheClientAreaIsTheWindowsOwnInClientTwips) {
    frmMenus form;
    QList<QPoint> moves;
    form.onMouseMove = [&](int, int, int x, int y) { moves << QPoint(x, y); };
    form.show();
    moveOver(*form.ClientArea(), QPoint(20, 30));
    moveOver(form.cmdExit, QPoint(5, 5));
    // At 15 twips to the pixel, 20 and 30 pixels become 300 and 450. The move over the button adds
    // no entry, because it belongs to that control.
    EXPECT_EQ(moves, QList<QPoint>({QPoint(300, 450)}));
}

} // namespace
