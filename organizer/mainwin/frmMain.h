#pragma once
// The organizer's main window, its hub: the navigator to the three workspace windows, the
// toolbar strip, the menus and the About tab. It has a full view and a strip view that shows
// the toolbar strip alone; its caption shows the current session; closing it ends the
// program.
#include "organizer/core/Settings.h"
#include "organizer/mainwin/Toolbar.h"
#include "organizer/mainwin/WorkspaceWindows.h"
#include "platform/forms/CommandButton.h"
#include "platform/forms/ControlArray.h"
#include "platform/forms/Form.h"
#include "platform/forms/Frame.h"
#include "platform/forms/Image.h"
#include "platform/forms/Label.h"
#include "platform/forms/Menu.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/TabControl.h"

#include <cstdint>
#include <optional>
#include <QKeySequence>

namespace kv {

class frmMain : public forms::Form {
    Q_OBJECT
public:
    frmMain();

    // ShortTitle while the window is minimised, MainTitle otherwise.
    void UpdateMainCaption();
    // Lays the window out for ProgramSettings.Toolbar and shows MainTitle.
    void ApplyToolbarSetting();
    void LayoutMainWindow(Byte toolbarOn);
    // The full or the strip view, as ProgramSettings.StripOnly says.
    void ApplyStripView();
    // To the top-left corner of the screen, and from there to the top-right one.
    void SwitchCorner();
    // Mode 0: no item highlighted; mode 1: item `index` (0 to 2) highlighted.
    void HighlightNavigator(std::int16_t mode, std::optional<std::int16_t> index = std::nullopt);

    // Menus, in the designed tree.
    forms::Menu SHTFile{this, QStringLiteral("&File")};
    forms::Menu SHExit{&SHTFile, QStringLiteral("E&xit...")};
    forms::Menu SHTOptions{this, QStringLiteral("&Options")};
    forms::Menu SHToolbar{&SHTOptions, QStringLiteral("&Toolbar")};
    forms::Menu SHStripView{&SHTOptions, QStringLiteral("&Strip view")};
    forms::Menu SHSeparator{&SHTOptions, QStringLiteral("-")};
    forms::Menu SHOptions{&SHTOptions, QStringLiteral("&Settings...")};
    forms::Menu SHTShortcuts{this, QStringLiteral("&Shortcuts")};
    forms::Menu SHSSummary{&SHTShortcuts, QStringLiteral("Summary")};
    forms::Menu SHEducation{&SHSSummary, QStringLiteral("&Education..."), ctrl(Qt::Key_E)};
    forms::Menu SHFinancialAid{&SHSSummary, QStringLiteral("&Financial aid..."), ctrl(Qt::Key_F)};
    forms::Menu SHStatsGraph{&SHSSummary, QStringLiteral("&Stats Graph..."), ctrl(Qt::Key_G)};
    forms::Menu SHSCurrent{&SHTShortcuts, QStringLiteral("Current session")};
    forms::Menu SHCalendar{&SHSCurrent, QStringLiteral("&Calendar..."), ctrl(Qt::Key_L)};
    forms::Menu SHExams{&SHSCurrent, QStringLiteral("&Exams/tests..."), ctrl(Qt::Key_T)};
    forms::Menu SHFinancialAid2{&SHSCurrent, QStringLiteral("&Financial aid..."), ctrl(Qt::Key_A)};
    forms::Menu SHInstructors{&SHSCurrent, QStringLiteral("&Instructors..."), ctrl(Qt::Key_I)};
    forms::Menu SHProjects{&SHSCurrent, QStringLiteral("&Projects..."), ctrl(Qt::Key_P)};
    forms::Menu SHSchedule{&SHSCurrent, QStringLiteral("&Schedule..."), ctrl(Qt::Key_S)};
    forms::Menu SHSSetup{&SHTShortcuts, QStringLiteral("Setup")};
    forms::Menu SHAddTransfer{&SHSSetup, QStringLiteral("Add &taken course...")};
    forms::Menu SHDates{&SHSSetup, QStringLiteral("Semester &dates...")};
    forms::Menu SHUser{&SHSSetup, QStringLiteral("&User data...")};
    forms::Menu SHTHelp{this, QStringLiteral("&Help")};
    forms::Menu SHAuthorsNote{&SHTHelp, QStringLiteral("&Author's Note...")};
    forms::Menu SHAboutKVReminder{&SHTHelp, QStringLiteral("&KV Reminder...")};
    forms::Menu SHUsingHelp{&SHTHelp, QStringLiteral("&Using help...")};

    // Controls in twips, in the designed order, beneath the menus; the control arrays are
    // filled in that order when the window is made.
    forms::PictureBox picToolbarFrame{ClientArea(), 60, 15, 6210, 390};
    Toolbar tbrToolbar{&picToolbarFrame, 0, 0, 4995, 330};
    forms::CommandButton cmdStrip{&picToolbarFrame, 5055, 0, 1095, 330, QStringLiteral("St&rip")};
    forms::TabControl tabDataAccess{
        ClientArea(), 60,   480,
        4815,         2475, {QStringLiteral("Organizer files"), QStringLiteral("About")}};
    forms::ControlArray<forms::Label> lblNavigator;
    forms::ControlArray<forms::PictureBox> picNavFrame;
    forms::ControlArray<forms::Image> imgNavigator;
    forms::ControlArray<forms::Image> imgShade;
    forms::Frame fraHelpGeneral{tabDataAccess.page(0),    3960, 480, 735, 375,
                                QStringLiteral("HelpGen")};
    forms::Frame fraHelpAll{tabDataAccess.page(0), 3960, 900, 735, 375, QStringLiteral("HelpAll")};
    forms::Frame fraHelpKVR{tabDataAccess.page(0), 3960, 1320, 735, 375, QStringLiteral("HelpKVR")};
    forms::Frame fraAbout{tabDataAccess.page(1), 120, 420, 4575, 1935};
    forms::PictureBox picKVIcon{&fraAbout, 240, 330, 480, 480};
    forms::ControlArray<forms::Label> lblName;
    forms::Label lblVersion{&fraAbout, 960, 720, 3375, 255};
    forms::ControlArray<forms::Label> lblMaker;
    forms::Image imgOLLogo{ClientArea(), 5100, 780, 1095, 675};
    forms::CommandButton cmdExit{ClientArea(), 4995, 2580, 1290, 375, QStringLiteral("&Close")};

private:
    static QKeySequence ctrl(Qt::Key key) { return QKeySequence(Qt::CTRL | key); }
    void loadPictures();
    void setMenusVisible(bool visible);

    void Form_Load();
    void Form_Activate();
    void Form_Deactivate();
    void Form_Resize();
    void Form_GotFocus();
    void Form_MouseMove();
    void Form_QueryUnload(int& cancel, int unloadMode);
    void Form_Unload();
    void picToolbarFrame_MouseMove();
    void tbrToolbar_ButtonClick(int index);
    void cmdStrip_Click();
    void cmdStrip_MouseMove();
    void tabDataAccess_MouseMove();
    void lblNavigator_Click(int index);
    void lblNavigator_MouseMove(int index);
    void picNavFrame_MouseMove(int index);
    void imgNavigator_MouseMove(int index);
    void imgShade_MouseMove(int index);
    void cmdExit_Click();
    void SHExit_Click();
    void SHToolbar_Click();
    void SHStripView_Click();
    void SHOptions_Click();
    // A shortcut item: the workspace window on the tab page, or brought forward on its own.
    void openOnPage(Workspace which, std::int16_t page);
    void SHStatsGraph_Click();
    void showOptions(int modal);
    void showAddressBook();
};

// Makes the main window visible (show 1, enabling the strip button when no workspace window
// is open) or hides it (any other value). Each workspace window's unload calls it with 1.
void ShowMainWindow(Byte show);
// The hourglass on the main window and the small "please wait" window, around every
// opening of a workspace window.
void ShowProgress();
void HideProgress();
// Tells the user when a session is in progress but the credit requirements are not set.
void WarnCreditRequirements();

// The button code of the last confirmation box (6 Yes), shared by several windows.
extern std::int16_t MsgAnswer;

} // namespace kv
