/*
 * Checks how ShellExecuteA sorts what it is given into program starts, desktop openings and error
 * numbers, and how WinHelp shows the topics of a help file. The fixture's ShellRecorder replaces
 * the program starter, the document opener and the help handler, and the tests read the resulting
 * calls from its lists. As in the Windows call, a result above 32 means success. The help test
 * first takes the recorder's help handler away to see the real windows, then sets up a second
 * recorder.
 */
#include "platform/machine/Machine.h"
#include "platform/shell/HelpViewer.h"
#include "platform/shell/ShellExecute.h"
#include "platform/shell/ShellOpen.h"
#include "tests/platform/shell/ShellRecorder.h"
#include "tests/support/TestMachine.h"

#include <gtest/gtest.h>
#include <optional>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QTextBrowser>
#include <vector>

namespace {

using kvtest::q;

// Every program start and every desktop opening is recorded, never carried out.
class ShellExecuteTest : public kvtest::MachineTest {
protected:
    // A file on drive C: (executable or not); its Linux path.
    QString makeFile(const QString& relative, bool executable, const QByteArray& bytes = "x") {
        const QString path = machine.root() + QStringLiteral("/drive_c/") + relative;
        // Opening a file for writing does not create its folders, so they are made first.
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        if (executable)
            file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
        return path;
    }
    kvtest::ShellRecorder shell;
    // These refer into shell, which is declared first so that it is constructed before they bind
    // to it.
    std::vector<win::ProgramStart>& starts = shell.starts;
    std::vector<QUrl>& opened = shell.opened;
};

TEST_F(ShellExecuteTest, ProgramByItsWindowsPathStartsWithItsArgumentsAsAList) {
    // The file is called edit, without an extension, yet the call below must find it under
    // edit.exe.
    const QString editor = makeFile(q("Tools/edit"), true);
    const int result = win::ShellExecuteA(q("Open"), q("C:\\Tools\\edit.exe"),
                                          q("/a.txt \"my notes.txt\" ;rm -rf $HOME"), q("C:\\"));
    EXPECT_GT(result, 32);
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].program, editor);
    // Shell characters are only characters of the arguments.
    EXPECT_EQ(starts[0].arguments,
              QStringList({"/a.txt", "my notes.txt", ";rm", "-rf", "$HOME"}));
    // Both sides are made canonical, so that a trailing slash or a symbolic link does not count as
    // a difference.
    EXPECT_EQ(QDir(starts[0].workingDirectory).canonicalPath(),
              QDir(machine.root() + q("/drive_c")).canonicalPath());
    EXPECT_TRUE(opened.empty());
}

TEST_F(ShellExecuteTest, WhatCannotBeStartedFailsWithTheShellsNumbers) {
    makeFile(q("Tools/edit"), true);
    EXPECT_EQ(win::ShellExecuteA(q("Open"), q("C:\\Tools\\missing.exe"), {}, q("C:\\")),
              win::SE_ERR_FNF);
    EXPECT_EQ(win::ShellExecuteA(q("Open"), q("nosuchprogram-kv.exe"), {}, q("C:\\")),
              win::SE_ERR_FNF);
    EXPECT_EQ(win::ShellExecuteA(q("Open"), q("   "), {}, q("C:\\")), win::SE_ERR_FNF);
    // An unknown drive is a missing path, not a missing file. So is a working folder that does not
    // exist, even though the program itself is there.
    EXPECT_EQ(win::ShellExecuteA(q("Open"), q("Q:\\edit.exe"), {}, q("C:\\")), win::SE_ERR_PNF);
    EXPECT_EQ(win::ShellExecuteA(q("Open"), q("C:\\Tools\\edit.exe"), {}, q("C:\\Nowhere")),
              win::SE_ERR_PNF);
    // None of the five failures may get as far as the program starter.
    EXPECT_TRUE(starts.empty());
    // A program that will not start is a failure too.
    win::setProgramStarter([](const win::ProgramStart&) { return false; });
    // Only the failure range is checked here, not a particular number. The recorder's destructor
    // clears this starter again.
    EXPECT_LE(win::ShellExecuteA(q("Open"), q("C:\\Tools\\edit.exe"), {}, q("C:\\")), 32);
}

TEST_F(ShellExecuteTest, LinksAndDocumentsGoToTheDesktopUnchanged) {
    const QString notes = makeFile(q("My Notes/plan.txt"), false);
    const char* const links[] = {"mailto:jane.doe@school.example", "http://www.school.example/a?b=c",
                                 "https://example.org/Path?Q=A"};
    for (const char* link : links)
        EXPECT_GT(win::ShellExecuteA({}, q(link), {}, q("C:\\")), 32) << link;
    EXPECT_GT(win::ShellExecuteA({}, q("C:\\My Notes\\plan.txt"), {}, q("C:\\")), 32);
    ASSERT_EQ(opened.size(), 4u);
    // Case and query have to survive, as in /Path?Q=A.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(opened[i].toString(), q(links[i]));
    EXPECT_EQ(opened[3], QUrl::fromLocalFile(notes));
    EXPECT_TRUE(starts.empty());
}

TEST_F(ShellExecuteTest, HelpFileIsHandedOverWholeAndShowsItsTopics) {
    const QString file = makeFile(
        q("Program Files/Kestrova/kv.hlp"), false,
        "<html><head><title>Kestrova Help</title></head><body><h1>Contents</h1>"
        "<div class=\"topic\" id=\"101\"><h2><a name=\"101\"></a>Using help</h2><p>How.</p></div>"
        "<div class=\"topic\" id=\"102\"><p>Reminder.</p></div></body></html>");
    EXPECT_TRUE(win::helpTopic(file, 101).contains(q("Using help")));
    // The topic is the content of its div without the div itself; a number that no div carries
    // gives an empty text.
    EXPECT_EQ(win::helpTopic(file, 102), q("<p>Reminder.</p>"));
    EXPECT_TRUE(win::helpTopic(file, 100).isEmpty());

    const QString helpFile = q("C:\\Program Files\\Kestrova\\kv.hlp");
    // With the recorder's handler in place the next call would only be stored, and there would be
    // no widget to find.
    win::setHelpRecorder({}); // the help window itself
    EXPECT_TRUE(win::WinHelp(helpFile, win::HELP_CONTENTS));
    QTextBrowser* window = nullptr;
    // The help window and the pop-up are both top-level text browsers; the ToolTip window type
    // tells them apart.
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* browser = qobject_cast<QTextBrowser*>(top); browser && browser->isVisible() &&
                                                              top->windowType() != Qt::ToolTip)
            window = browser;
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), q("Kestrova Help"));
    EXPECT_TRUE(window->toPlainText().contains(q("Contents")));
    EXPECT_TRUE(win::WinHelp(helpFile, win::HELP_CONTEXTPOPUP, 102));
    QWidget* popup = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->isVisible() && top->windowType() == Qt::ToolTip)
            popup = top;
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(qobject_cast<QTextBrowser*>(popup)->toPlainText().contains(q("Reminder.")));
    // The next key goes to the pop-up alone, and it is gone.
    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, q("a"));
    // Sent to the help window, not to the pop-up, so the pop-up has to catch keys that are aimed
    // elsewhere.
    QApplication::sendEvent(window, &key);
    EXPECT_FALSE(popup->isVisible());
    EXPECT_FALSE(win::WinHelp(helpFile, win::HELP_CONTEXTPOPUP, 100));
    EXPECT_FALSE(win::WinHelp(q("C:\\Program Files\\Kestrova\\none.hlp"), win::HELP_CONTENTS));
    window->close();

    // Takes over all three handlers, so from here on the fixture's own lists stay as they are.
    // Both destructors clear the handlers, and the second clearing changes nothing.
    const kvtest::ShellRecorder recorded;
    const std::vector<win::HelpCall>& calls = recorded.help;
    EXPECT_TRUE(win::WinHelp(helpFile, win::HELP_CONTEXTPOPUP, 101));
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].helpFile, helpFile);
    EXPECT_EQ(calls[0].topic, 101);
}

} // namespace
