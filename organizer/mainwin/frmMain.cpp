/*
 * Builds the main window and turns each menu, toolbar button and navigator label into a call that
 * opens another window or starts an outside program. The constructor fills the control arrays,
 * loads the pictures and connects the events; loading then applies the stored view, and activating
 * the window applies the toolbar layout again. Toolbar buttons and menu entries mostly lead to the
 * same few methods, which put the wanted tab in StartPage, show the progress window, ask
 * WorkspaceWindows for the window and hide the progress again. ProgramSettings holds the view
 * state, and handlers that change it save it and then redo the layout.
 */
#include "organizer/mainwin/frmMain.h"

#include "organizer/core/Messages.h"
#include "organizer/core/Settings.h"
#include "organizer/core/WindowState.h"
#include "organizer/mainwin/Commands.h"
#include "organizer/mainwin/frmAddressBook.h"
#include "organizer/mainwin/frmOptions.h"
#include "organizer/mainwin/frmProgress.h"
#include "organizer/mainwin/SvgPicture.h"
#include "organizer/mainwin/WorkspaceWindows.h"
#include "platform/forms/Colors.h"
#include "platform/forms/MsgBox.h"
#include "platform/forms/Twips.h"
#include "platform/runtime/RuntimeError.h"

#include <QTabBar>

namespace kv {

// The last answer to the question about missing semester dates; lblNavigator_Click writes it and
// compares it with vbYes.
std::int16_t MsgAnswer = 0;

namespace {

// The designed inside, beneath the menus; the heights of the views are outer heights.
constexpr int DesignWidth = 6345;
// The inside height is only the design size set in the constructor. From Form_Load on, the outer
// height comes from the view heights below.
constexpr int DesignHeight = 3015;
// The full view is 340 higher than the one without a toolbar (3705 - 3365), the same distance by
// which LayoutMainWindow moves the tab control, the logo and the exit button. Change these numbers
// together.
constexpr int FullViewHeight = 3705;
constexpr int NoToolbarHeight = 3365;
// Must stay below StripViewLimit. Otherwise LayoutMainWindow would take the strip for the full
// view and stretch it to 3705, and the exit button would act while out of sight.
constexpr int StripViewHeight = 775;
// A window taller than this is in the full view.
constexpr int StripViewLimit = 1060;

// Colours are written blue, green, red from the high byte down: 0x808000 is blue 80, green 80, red
// 00, and 0xC00000 is blue alone.
constexpr long Teal = 0x00808000L;
constexpr long NameBlue = 0x00C00000L;

// The image list of the toolbar: a picture and a tip per button, none for a separator.
struct ToolbarImage {
    // Null marks a separator; the constructor then does not read the tip.
    const char* image;
    const char* tip;
};
// The order is the meaning: the position counted from 1, separators included, is the index
// tbrToolbar_ButtonClick switches on. General information is 4 because options, help and a
// separator come before it. An entry put in or taken out shifts every case behind it.
constexpr ToolbarImage imlstMainToolbar[] = {
    {"toolbar-options.svg", "Program Options"},
    {"toolbar-help.svg", "Help me..."},
    {nullptr, nullptr},
    {"toolbar-general.svg", "General information"},
    {"toolbar-current.svg", "Current session"},
    {"toolbar-summary.svg", "Summary"},
    {nullptr, nullptr},
    {"toolbar-addressbook.svg", "Address Book"},
    {"toolbar-stats.svg", "Summary Stats"},
    {nullptr, nullptr},
    {"toolbar-internet.svg", "Kestrova info [InterNET]"},
    {nullptr, nullptr},
    {"toolbar-editor.svg", "Run external editor"},
    {"toolbar-mail.svg", "Run E-mail client"},
    {"toolbar-browser.svg", "Run WWW Browser"},
    {nullptr, nullptr},
    {nullptr, nullptr},
    {"toolbar-corner.svg", "Position switch"},
};

// Parallel to the navigator's control arrays: 0 General Information, 1 Current Session, 2 Summary.
// loadPictures reads exactly three entries.
const char* const NavigatorImages[] = {"nav-general.svg", "nav-current.svg", "nav-summary.svg"};

// A workspace window opened again comes forward and keeps its tab.
void showOrFocus(forms::Form* window) {
    // workspaceWindow gives null while no module provides the window; the click then opens
    // nothing.
    if (!window)
        return;
    window->Show();
    // Paints at once instead of waiting for the event loop, so the window is drawn before the
    // caller goes on to hide the progress window.
    window->repaint();
}

// What the window's mouse pointer over it does: makes it the active window.
void activate(QWidget& window) {
    // Mouse moves arrive in quick succession, so activation is requested only when the window is
    // not active already.
    if (!window.isActiveWindow())
        window.activateWindow();
}

} // namespace

frmMain::frmMain() : forms::Form(QStringLiteral("frmMain"), OrganizerWindowClass) {
    setBorderStyle(vbFixedSingle);
    setMaxButton(false);
    setClientSize(DesignWidth, DesignHeight);

    for (const ToolbarImage& button : imlstMainToolbar) {
        if (button.image)
            tbrToolbar.addButton(svgIcon(QString::fromLatin1(button.image)),
                                 QString::fromLatin1(button.tip));
        else
            tbrToolbar.addSeparator();
    }

    // The navigator lives on the first tab page. All array elements are added before the forEach
    // and bind calls further down, which work on the elements of the arrays.
    QWidget* const files = tabDataAccess.page(0);
    lblNavigator.add(0, files, 1800, 525, 2055, 525,
                     QStringLiteral("  General Information        Sheet . . ."));
    lblNavigator.add(1, files, 1800, 1155, 2055, 525,
                     QStringLiteral("  Current Session               Information . . ."));
    lblNavigator.add(2, files, 1800, 1785, 2055, 525,
                     QStringLiteral("  Education File                  Summary . . ."));
    picNavFrame.add(0, files, 1035, 480, 645, 600);
    picNavFrame.add(1, files, 1035, 1110, 645, 600);
    picNavFrame.add(2, files, 1035, 1740, 645, 600);
    imgNavigator.add(0, &picNavFrame[0], 45, 30, 480, 480);
    imgNavigator.add(1, &picNavFrame[1], 45, 30, 480, 480);
    imgNavigator.add(2, &picNavFrame[2], 45, 30, 480, 480);
    // The shade lies over the picture and dims it while the item is not pointed at.
    imgShade.add(0, &picNavFrame[0], 0, 0, 585, 540);
    imgShade.add(1, &picNavFrame[1], 0, 0, 585, 540);
    imgShade.add(2, &picNavFrame[2], 0, 0, 585, 540);
    lblName.add(0, &fraAbout, 960, 225, 3375, 375, QStringLiteral("Kestrova\u2122"));
    // The name is drawn twice to give it an edge: element 1 in blue lies over element 0 in white
    // and 15 twips higher, which is one pixel at 96 DPI.
    lblName.add(1, &fraAbout, 960, 210, 3375, 375, QStringLiteral("Kestrova\u2122"));
    lblMaker.add(0, &fraAbout, 960, 1080, 3375, 255, QStringLiteral("Made by Ortolan Software."));
    lblMaker.add(1, &fraAbout, 960, 1380, 3375, 435,
                 QStringLiteral("A college student's organizer and record keeper."));

    lblNavigator.forEach([](int, forms::Label& label) {
        label.setDesignedFont(QStringLiteral("MS Sans Serif"), 9.75);
        label.setForeColor(forms::vbHighlightText);
        label.setBackStyle(forms::Label::vbTransparent);
        label.setCursor(Qt::PointingHandCursor);
    });
    // The frames start teal with their shade visible, the state HighlightNavigator(0) stands for.
    // Its early return on an equal colour relies on colour and shade agreeing from the start.
    picNavFrame.forEach([](int, forms::PictureBox& frame) { frame.setBackColor(Teal); });
    // The navigator's labels are in the highlight text colour, so their page is in the
    // highlight colour beneath them.
    auto* navigatorBack = new QWidget(files);
    const int tabRow = tabDataAccess.tabBar()->height();
    // These are pixels, not twips. The panel starts just below the row of tabs and leaves two
    // pixels free at the left, right and bottom: with a page 200 high and tabs 20 high it starts
    // at 21 and is 177 high, so it ends at 198.
    navigatorBack->setGeometry(2, tabRow + 1, files->width() - 4, files->height() - tabRow - 3);
    // Lets mouse moves pass through the panel to what is beneath it, so that leaving a navigator
    // item can still clear the highlight.
    navigatorBack->setAttribute(Qt::WA_TransparentForMouseEvents);
    QPalette back = navigatorBack->palette();
    back.setColor(QPalette::Window, forms::vbColor(forms::vbHighlight));
    navigatorBack->setPalette(back);
    navigatorBack->setAutoFillBackground(true);
    // Created after the labels and frames, the panel would otherwise lie on top and cover them.
    navigatorBack->lower();
    for (forms::Frame* help : {&fraHelpGeneral, &fraHelpAll, &fraHelpKVR}) {
        help->setVisible(false);
        help->setTag(QStringLiteral("Control only. Hidden on form"));
    }
    // The help topics the help commands show.
    fraHelpGeneral.setProperty("HelpContextID", 100);
    // The three numbers equal HelpTopicGeneral, HelpTopicUsingHelp and HelpTopicReminder in
    // Commands.h and must change along with them.
    fraHelpAll.setProperty("HelpContextID", 101);
    fraHelpKVR.setProperty("HelpContextID", 102);
    picKVIcon.setBorderStyle(forms::PictureBox::vbBSNone);
    lblName.forEach([](int index, forms::Label& name) {
        name.setDesignedFont(QStringLiteral("Arial"), 12, true, true);
        name.setBackStyle(forms::Label::vbTransparent);
        name.setForeColor(index == 1 ? NameBlue : forms::vbWhite);
    });
    for (forms::Label* label : {&lblVersion, &lblMaker[0], &lblMaker[1]})
        label->setBackStyle(forms::Label::vbTransparent);
    imgOLLogo.setBorderStyle(forms::Image::vbFixedSingle);
    cmdExit.setCursor(Qt::PointingHandCursor);
    // Runs after the controls exist, because each picture is drawn to the size of its control.
    loadPictures();

    picToolbarFrame.onMouseMove = [this](int, int, int, int) { picToolbarFrame_MouseMove(); };
    tbrToolbar.onButtonClick = [this](int index) { tbrToolbar_ButtonClick(index); };
    cmdStrip.onClick = [this] { cmdStrip_Click(); };
    cmdStrip.onMouseMove = [this](int, int, int, int) { cmdStrip_MouseMove(); };
    tabDataAccess.onMouseMove = [this](int, int, int, int) { tabDataAccess_MouseMove(); };
    lblNavigator.bind(&forms::Label::onClick, [this](int index) { lblNavigator_Click(index); });
    lblNavigator.bind(&forms::Label::onMouseMove,
                      [this](int index, int, int, int, int) { lblNavigator_MouseMove(index); });
    picNavFrame.bind(&forms::PictureBox::onMouseMove,
                     [this](int index, int, int, int, int) { picNavFrame_MouseMove(index); });
    imgNavigator.bind(&forms::Image::onMouseMove,
                      [this](int index, int, int, int, int) { imgNavigator_MouseMove(index); });
    imgShade.bind(&forms::Image::onMouseMove,
                  [this](int index, int, int, int, int) { imgShade_MouseMove(index); });
    cmdExit.onClick = [this] { cmdExit_Click(); };
    onLoad = [this] { Form_Load(); };
    // Also when the user comes back from another program: the menus follow the session
    // state whenever the window is in front.
    onActivate = onAppActivate = [this] { Form_Activate(); };
    onDeactivate = onAppDeactivate = [this] { Form_Deactivate(); };
    onResize = [this] { Form_Resize(); };
    onGotFocus = [this] { Form_GotFocus(); };
    onMouseMove = [this](int, int, int, int) { Form_MouseMove(); };
    onQueryUnload = [this](int& cancel, int unloadMode) { Form_QueryUnload(cancel, unloadMode); };
    onUnload = [this](int&) { Form_Unload(); };
    onScreenChange = [this] { loadPictures(); };
    SHExit.onClick = [this] { SHExit_Click(); };
    SHToolbar.onClick = [this] { SHToolbar_Click(); };
    SHStripView.onClick = [this] { SHStripView_Click(); };
    SHOptions.onClick = [this] { SHOptions_Click(); };
    // The number is the tab to open, counted from 0 within the target window: on the Summary 1 is
    // education and 2 financial aid, on the General Information Sheet 0 is Personal, 1 Taken
    // courses and 2 School. SHFinancialAid leads to the Summary, SHFinancialAid2 to the Current
    // Session window.
    SHEducation.onClick = [this] { openOnPage(Workspace::Summary, 1); };
    SHFinancialAid.onClick = [this] { openOnPage(Workspace::Summary, 2); };
    SHStatsGraph.onClick = [this] { SHStatsGraph_Click(); };
    SHCalendar.onClick = [this] { openOnPage(Workspace::Current, 5); };
    SHExams.onClick = [this] { openOnPage(Workspace::Current, 3); };
    SHFinancialAid2.onClick = [this] { openOnPage(Workspace::Current, 4); };
    SHInstructors.onClick = [this] { openOnPage(Workspace::Current, 1); };
    SHProjects.onClick = [this] { openOnPage(Workspace::Current, 2); };
    SHSchedule.onClick = [this] { openOnPage(Workspace::Current, 0); };
    SHAddTransfer.onClick = [this] { openOnPage(Workspace::Setup, 1); };
    SHDates.onClick = [this] { openOnPage(Workspace::Setup, 2); };
    SHUser.onClick = [this] { openOnPage(Workspace::Setup, 0); };
    SHAuthorsNote.onClick = [] { ShowHelpContents(); };
    SHAboutKVReminder.onClick = [] { ShowHelpTopic(HelpTopicReminder); };
    SHUsingHelp.onClick = [] { ShowHelpTopic(HelpTopicUsingHelp); };
}

// Drawn for the screen the window is on, and again when it moves to another.
void frmMain::loadPictures() {
    // The sizes passed below are logical pixels; the ratio carries the screen's density, so a
    // picture of 32 by 32 at ratio 2 can be drawn with 64 by 64 device pixels.
    const qreal ratio = devicePixelRatioF();
    setWindowIcon(svgIcon(QStringLiteral("kvicon.svg")));
    for (int i = 0; i < 3; ++i) {
        imgNavigator[i].setPicture(
            svgPicture(QString::fromLatin1(NavigatorImages[i]), imgNavigator[i].size(), ratio));
        imgShade[i].setPicture(
            svgPicture(QStringLiteral("nav-shade.svg"), imgShade[i].size(), ratio));
    }
    picKVIcon.setPicture(svgPicture(QStringLiteral("kvicon.svg"), picKVIcon.size(), ratio));
    // The logo has a border, so it is drawn to the area inside it rather than to the full size of
    // the control.
    imgOLLogo.setPicture(
        svgPicture(QStringLiteral("logo.svg"), imgOLLogo.contentsRect().size(), ratio));
}

// Without a menu the window has no menu bar, and its controls move up beneath the caption.
void frmMain::setMenusVisible(bool visible) {
    for (forms::Menu* menu : {&SHTFile, &SHTShortcuts, &SHTHelp, &SHTOptions})
        menu->setVisible(visible);
}

void frmMain::Form_Load() {
    // Sets position, height, menus and toolbar from the stored settings, and saves them again on
    // the way.
    ApplyStripView();
    OpenWorkspaceCount = 0;
    setCaption(ProgramSettings.MainTitle);
    lblVersion.setCaption(QStringLiteral("Version ") + ProgramSettings.Version);
}

void frmMain::Form_Activate() {
    ApplyToolbarSetting();
    repaint();
    // The two menu entries exclude each other: the current-session shortcuts need an open session,
    // while the semester dates can be reached from the menu only as long as there is none.
    SHSCurrent.setEnabled(!SemesterDates.CurSession.isEmpty());
    SHDates.setEnabled(SemesterDates.CurSession.isEmpty());
}

void frmMain::Form_Deactivate() {
    UpdateMainCaption();
}

void frmMain::Form_Resize() {
    UpdateMainCaption();
}

void frmMain::Form_GotFocus() {
    repaint();
}

void frmMain::Form_MouseMove() {
    HighlightNavigator(0);
}

void frmMain::UpdateMainCaption() {
    repaint();
    // The minimized window carries the short title. Form_Resize calls this too, so the caption
    // follows when the window is minimized or restored.
    setCaption(WindowState() == vbMinimized ? ProgramSettings.ShortTitle
                                            : ProgramSettings.MainTitle);
}

void frmMain::ApplyToolbarSetting() {
    LayoutMainWindow(ProgramSettings.Toolbar);
    setCaption(ProgramSettings.MainTitle);
}

// Places the controls for a shown (1) or hidden (any other value) toolbar. It is run at each
// activation, so it sets absolute positions and gives the same result however often it is called.
void frmMain::LayoutMainWindow(Byte toolbarOn) {
    if (toolbarOn == 1) {
        picToolbarFrame.setHeight(390);
        tabDataAccess.setTop(480);
        imgOLLogo.setTop(780);
        cmdExit.setTop(2580);
        // In the strip view the height is 775, below the limit, and stays as it is; only a window
        // already in a taller view is set to the full height.
        if (Height() > StripViewLimit)
            setHeight(FullViewHeight);
    } else {
        // A narrow rest of the frame remains. This branch also brings back the menus and the Strip
        // caption, since it always ends in a tall view.
        picToolbarFrame.setHeight(60);
        tabDataAccess.setTop(140);
        imgOLLogo.setTop(440);
        cmdExit.setTop(2240);
        setMenusVisible(true);
        cmdStrip.setCaption(QStringLiteral("St&rip"));
        setHeight(NoToolbarHeight);
    }
}

void frmMain::ApplyStripView() {
    if (ProgramSettings.StripOnly == 0) {
        setMenusVisible(true);
        cmdStrip.setCaption(QStringLiteral("St&rip"));
        SHToolbar.setChecked(ProgramSettings.Toolbar != 0);
        // The height is set after the position is restored, so the view decides it whatever height
        // the stored position might bring.
        RestoreFormPosition(*this);
        setHeight(FullViewHeight);
    } else if (ProgramSettings.StripOnly == 1) {
        setMenusVisible(false);
        cmdStrip.setCaption(QStringLiteral("&Full View"));
        // The strip consists of the toolbar, so choosing it turns the toolbar on, also in the
        // saved settings. Were it 0, the ApplyToolbarSetting call below would set the height to
        // 3365 and end the strip.
        ProgramSettings.Toolbar = 1;
        SHToolbar.setChecked(true);
        RestoreFormPosition(*this);
        setHeight(StripViewHeight);
    }
    SaveProgramSettings();
    // Must come after the height is set, because LayoutMainWindow tells the strip from the full
    // view by the current height. With the toolbar off it reduces the 3705 just set to 3365.
    ApplyToolbarSetting();
}

void frmMain::SwitchCorner() {
    // From anywhere but the top left corner the window goes there first; from that corner it goes
    // to the top right. On a screen 15360 wide, a window 6435 wide gets a left edge of 8925.
    if (Left() != 0 || Top() != 0)
        setLeft(0);
    else
        setLeft(forms::screenWidth() - Width());
    setTop(0);
}

// Mode 0 clears the highlight of all three items; mode 1 marks the item at index and clears the
// others. Mode 1 without an index, or with one outside 0 to 2, changes no item. The window is
// activated in every case.
void frmMain::HighlightNavigator(std::int16_t mode, std::optional<std::int16_t> index) {
    activate(*this);
    auto setBorder = [](forms::Label& label, int style) {
        // Setting only what differs spares needless redrawing, as this runs with every mouse move.
        if (label.BorderStyle() != style)
            label.setBorderStyle(style);
    };
    auto setFrame = [this](int frame, long colour, bool shaded) {
        // The colour stands for the whole state of a frame: teal means shaded, window background
        // means not. Changing one elsewhere without the other would make this return leave a wrong
        // shade.
        if (picNavFrame[frame].BackColor() == colour)
            return;
        picNavFrame[frame].setBackColor(colour);
        imgShade[frame].setVisible(shaded);
    };
    if (mode == 0) {
        for (int i = 0; i < 3; ++i) {
            setBorder(lblNavigator[i], forms::Label::vbBSNone);
            setFrame(i, Teal, true);
        }
    } else if (mode == 1 && index && *index >= 0 && *index <= 2) {
        for (int i = 0; i < 3; ++i) {
            const bool pointed = i == *index;
            setBorder(lblNavigator[i],
                      pointed ? forms::Label::vbFixedSingle : forms::Label::vbBSNone);
            setFrame(i, pointed ? forms::vbWindowBackground : Teal, !pointed);
        }
    }
}

void frmMain::picToolbarFrame_MouseMove() {
    activate(*this);
}

void frmMain::cmdStrip_MouseMove() {
    activate(*this);
}

void frmMain::tabDataAccess_MouseMove() {
    HighlightNavigator(0);
}

void frmMain::lblNavigator_MouseMove(int index) {
    // Only the label highlights its item; moving over the picture, its frame or the shade clears
    // the highlight.
    HighlightNavigator(1, std::int16_t(index));
}

void frmMain::picNavFrame_MouseMove(int) {
    HighlightNavigator(0);
}

void frmMain::imgNavigator_MouseMove(int) {
    HighlightNavigator(0);
}

void frmMain::imgShade_MouseMove(int) {
    HighlightNavigator(0);
}

void frmMain::tbrToolbar_ButtonClick(int index) {
    switch (index) {
    case 4:
    case 5:
    case 6:
        // Toolbar indexes 4, 5 and 6 become navigator items 0, 1 and 2.
        lblNavigator_Click(index - 4);
        break;
    case 1:
        // The toolbar opens the options modally, the menu entry modeless.
        showOptions(vbModal);
        break;
    case 2:
        ShowHelpTopic(HelpTopicUsingHelp);
        break;
    case 8:
        showAddressBook();
        break;
    case 9:
        SHStatsGraph_Click();
        break;
    case 11:
        ShellOpen(InfoPageAddress);
        break;
    case 13:
        RunProgramSetting(ProgramSettings.Editor);
        break;
    case 14:
        RunProgramSetting(ProgramSettings.Mail);
        break;
    case 15:
        RunProgramSetting(ProgramSettings.Browser);
        break;
    case 18:
        SwitchCorner();
        break;
    default:
        break; // the other commands come with their own windows
    }
}

// Opens the window of a navigator item: 0 the General Information Sheet, 1 the session, 2 the
// Summary. Item 1 depends on the stored dates and may end at the sheet instead. Each way out,
// including an error, hides the progress window.
void frmMain::lblNavigator_Click(int index) {
    try {
        ShowProgress();
        StartPage = 0;
        if (index == 2) {
            WarnCreditRequirements();
            showOrFocus(workspaceWindow(Workspace::Summary));
        } else if (index == 1) {
            const SemesterDatesRecord& dates = SemesterDates;
            // All four dates must be present, judged by length only: a text of four characters or
            // fewer, such as an empty one, counts as not set and leads to the question below.
            if (dates.b0.size() > 4 && dates.e0.size() > 4 && dates.b2.size() > 4 &&
                dates.e2.size() > 4) {
                if (!dates.CurSession.isEmpty()) {
                    SHDates.setEnabled(false);
                    // With a session open its window comes up; without one the new-session dialog
                    // does, and the menu entry for the dates is enabled.
                    showOrFocus(workspaceWindow(Workspace::Current));
                } else {
                    SHDates.setEnabled(true);
                    if (forms::Form* dialog = workspaceWindow(Workspace::NewSession)) {
                        dialog->show();
                        dialog->repaint();
                    }
                }
                HideProgress();
                return;
            }
            SHDates.setEnabled(true);
            MsgAnswer = std::int16_t(vb::MsgBox(
                QStringLiteral("Semester dates are not set or set incorrectly.\r\n"
                               "Until this is corrected no session can be initialized.\r\n\r\n"
                               "Do you wish to set them up now?\r\n"),
                vb::vbYesNo | vb::vbCritical, QStringLiteral("System Message")));
            if (MsgAnswer != vb::vbYes) {
                HideProgress();
                return;
            }
            // On Yes the click continues as one on item 0, with StartPage 2 choosing the School
            // tab, where the semester dates are entered.
            StartPage = 2;
            index = 0;
        }
        if (index == 0)
            showOrFocus(workspaceWindow(Workspace::Setup));
        HideProgress();
    } catch (const vb::RuntimeError& e) {
        // The progress window and wait cursor go first, so they do not stay up behind the message.
        // The error is made pending before ShowMessage is called with its number.
        HideProgress();
        vb::setPendingError(e);
        ShowMessage(e.number());
    }
}

void frmMain::cmdStrip_Click() {
    SHStripView_Click();
    // Takes the focus off the button, so it does not stay there after the switch.
    picToolbarFrame.SetFocus();
}

void frmMain::SHStripView_Click() {
    // Saved before the switch because ApplyStripView restores the stored position; without this, a
    // window moved since the last save would jump back to its old place.
    SaveFormPosition(*this);
    ProgramSettings.StripOnly = ProgramSettings.StripOnly == 0 ? 1 : 0;
    SaveProgramSettings();
    ApplyStripView();
}

void frmMain::SHToolbar_Click() {
    // The check mark, not the setting, decides the direction. Both are changed together before the
    // setting is saved and the layout redone.
    if (SHToolbar.Checked()) {
        ProgramSettings.Toolbar = 0;
        SHToolbar.setChecked(false);
    } else {
        ProgramSettings.Toolbar = 1;
        SHToolbar.setChecked(true);
    }
    SaveProgramSettings();
    ApplyToolbarSetting();
}

void frmMain::SHOptions_Click() {
    showOptions(vbModeless);
}

// Shown already, the dialog comes forward as it is.
void frmMain::showOptions(int modal) {
    frmOptions& options = OptionsForm();
    // The caller's mode counts only for a dialog not yet visible; a visible one is shown modeless.
    options.Show(options.isVisible() ? vbModeless : modal);
}

void frmMain::showAddressBook() {
    const QString& program = ProgramSettings.AddrBook;
    // An empty setting or exactly the program's own name means the built-in address book; any
    // other text is run as a command line.
    if (program.isEmpty() || program == QStringLiteral("Kestrova"))
        AddressBookForm().Show();
    else
        RunProgramSetting(program);
}

void frmMain::openOnPage(Workspace which, std::int16_t page) {
    // Set before the window is asked for, since workspaceWindow may create it during that call.
    StartPage = page;
    ShowProgress();
    showOrFocus(workspaceWindow(which));
    HideProgress();
}

// An open Summary is left as it is.
void frmMain::SHStatsGraph_Click() {
    // Tab 3 of the Summary holds the statistics.
    StartPage = 3;
    ShowProgress();
    if (forms::Form* summary = workspaceWindow(Workspace::Summary); summary && !summary->isVisible()) {
        summary->Show();
        summary->repaint();
    }
    HideProgress();
}

void frmMain::cmdExit_Click() {
    // In the strip view the button is out of sight and does nothing.
    if (Height() > StripViewLimit)
        Unload();
}

// The way the program ends, as the close box and Close are.
void frmMain::SHExit_Click() {
    Unload();
}

void frmMain::Form_QueryUnload(int& cancel, int) {
    // Each workspace window still open goes through its own unload, which saves what the
    // user changed, while the data file is still open. One that stays keeps the program
    // running with its input, and the data file open.
    if (!closeWorkspaceWindows(vbAppWindows))
        cancel = 1;
}

void frmMain::Form_Unload() {
    shutdown(*this);
}

void ShowMainWindow(Byte show) {
    frmMain& main = MainForm();
    if (show == 1) {
        // Enables the strip button only when no workspace window is counted as open; otherwise the
        // button keeps its state.
        if (OpenWorkspaceCount == 0)
            main.cmdStrip.setEnabled(true);
        main.show();
    } else {
        main.hide();
    }
}

void ShowProgress() {
    MainForm().setCursor(Qt::WaitCursor);
    frmProgress& progress = ProgressForm();
    progress.show();
    // Painted at once, because the work that follows may keep the event loop from drawing it.
    progress.repaint();
}

void HideProgress() {
    MainForm().unsetCursor();
    // The progress window is destroyed, not hidden, and the next ShowProgress makes a new one.
    // Deleting a null pointer does nothing, so a call with no progress window loaded does no harm.
    delete ProgressForm.loaded();
}

// Tells the user when any of the three credit requirements is 0: 30, 0 and 12 brings the message,
// 30, 45 and 12 does not. Without a current session nothing is checked. It only informs;
// lblNavigator_Click opens the Summary either way.
void WarnCreditRequirements() {
    if (CurrentSession.isEmpty())
        return;
    if (SchoolData.R_Core == 0 || SchoolData.R_Major == 0 || SchoolData.R_Free == 0)
        vb::MsgBox(QStringLiteral("Credit requirements to complete the program are not entered "
                                  "correctly or at all.\rYou should go to 'General Information "
                                  "Sheet' and specify them so that Kestrova can provide you "
                                  "with an accurate information."),
                   vb::vbOKOnly | vb::vbInformation, QStringLiteral("Warning..."));
}

} // namespace kv
