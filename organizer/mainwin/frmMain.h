#pragma once
// The organizer's main window, its hub: the navigator to the three workspace windows, the
// toolbar strip, the menus and the About tab. It has a full view and a strip view that shows
// the toolbar strip alone; its caption shows the current session; closing it ends the
// program.
#include "organizer/core/Settings.h"
#include "organizer/mainwin/Toolbar.h"
#include "platform/forms/CommandButton.h"
#include "platform/forms/ControlArray.h"
#include "platform/forms/Form.h"
#include "platform/forms/Frame.h"
#include "platform/forms/Image.h"
#include "platform/forms/Label.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/TabControl.h"

#include <cstdint>
#include <optional>
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>

class QCloseEvent;
class QEvent;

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

private:
    QMenuBar m_menuBar{this};
    // Where the controls stand: the window below its menu bar.
    QWidget m_client{this};

public:
    // Menus, in the designed tree.
    QMenu SHTFile{QStringLiteral("&File"), this};
    QAction SHExit{QStringLiteral("E&xit..."), this};
    QMenu SHTOptions{QStringLiteral("&Options"), this};
    QAction SHToolbar{QStringLiteral("&Toolbar"), this};
    QAction SHStripView{QStringLiteral("&Strip view"), this};
    QAction SHOptions{QStringLiteral("&Settings..."), this};
    QMenu SHTShortcuts{QStringLiteral("&Shortcuts"), this};
    QMenu SHSSummary{QStringLiteral("Summary"), this};
    QAction SHEducation{QStringLiteral("&Education..."), this};
    QAction SHFinancialAid{QStringLiteral("&Financial aid..."), this};
    QAction SHStatsGraph{QStringLiteral("&Stats Graph..."), this};
    QMenu SHSCurrent{QStringLiteral("Current session"), this};
    QAction SHCalendar{QStringLiteral("&Calendar..."), this};
    QAction SHExams{QStringLiteral("&Exams/tests..."), this};
    QAction SHFinancialAid2{QStringLiteral("&Financial aid..."), this};
    QAction SHInstructors{QStringLiteral("&Instructors..."), this};
    QAction SHProjects{QStringLiteral("&Projects..."), this};
    QAction SHSchedule{QStringLiteral("&Schedule..."), this};
    QMenu SHSSetup{QStringLiteral("Setup"), this};
    QAction SHAddTransfer{QStringLiteral("Add &taken course..."), this};
    QAction SHDates{QStringLiteral("Semester &dates..."), this};
    QAction SHUser{QStringLiteral("&User data..."), this};
    QMenu SHTHelp{QStringLiteral("&Help"), this};
    QAction SHAuthorsNote{QStringLiteral("&Author's Note..."), this};
    QAction SHAboutKVReminder{QStringLiteral("&KV Reminder..."), this};
    QAction SHUsingHelp{QStringLiteral("&Using help..."), this};

    // Controls in twips, in the designed order; the control arrays are filled in that order
    // when the window is made.
    forms::PictureBox picToolbarFrame{&m_client, 60, 15, 6210, 390};
    Toolbar tbrToolbar{&picToolbarFrame, 0, 0, 4995, 330};
    forms::CommandButton cmdStrip{&picToolbarFrame, 5055, 0, 1095, 330, QStringLiteral("St&rip")};
    forms::TabControl tabDataAccess{
        &m_client, 60,   480,
        4815,      2475, {QStringLiteral("Organizer files"), QStringLiteral("About")}};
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
    forms::Image imgOLLogo{&m_client, 5100, 780, 1095, 675};
    forms::CommandButton cmdExit{&m_client, 4995, 2580, 1290, 375, QStringLiteral("&Close")};

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildMenus();
    void loadPictures();
    void setMenusVisible(bool visible);

    void Form_Load();
    void Form_Activate();
    void Form_Deactivate();
    void Form_Resize();
    void Form_GotFocus();
    void Form_MouseMove();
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
    void SHToolbar_Click();
    void SHStripView_Click();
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
