/*
 * Asks for confirmation of the session's end and carries it out. Loading the window hides the
 * Current Session window; Abort merely closes this one. End Session first unloads the Current
 * Session window, then archives the courses, clears the session from the settings and the main
 * window, and last, if the box is checked, dumps the projects. The archive decides the outcome: if
 * it fails the session stays current, while a dump that fails afterwards does not bring the
 * session back.
 */
#include "organizer/session/frmEndSession.h"

#include "organizer/core/InputHelpers.h"
#include "organizer/core/Messages.h"
#include "organizer/core/Settings.h"
#include "organizer/core/WindowState.h"
#include "organizer/mainwin/frmMain.h"
#include "organizer/session/SessionEnd.h"
#include "organizer/session/frmCurrent.h"
#include "platform/forms/MsgBox.h"

#include <QStyle>

namespace kv {

WindowRef<frmEndSession> EndSessionForm;

namespace {

QString text(const char* latin1) {
    return QString::fromLatin1(latin1);
}

} // namespace

frmEndSession::frmEndSession()
    : forms::Form(QStringLiteral("frmEndSession"), OrganizerWindowClass),
      Image1(this, 120, 120, 480, 480),
      Label2(this, 720, 195, 4575, 435,
             text("Please read the note below for End Session command details")),
      Frame1(this, 120, 720, 5175, 1935, text("Note")),
      Frame2(this, 120, 2760, 5175, 1215, text("Project/Exam data")),
      end_DumpCheck(this, 120, 4095, 5175, 255, text("Dump Project/Exam data into text file.")),
      end_YesBtn(this, 2760, 4515, 1215, 375, text("&End Session")),
      end_NoBtn(this, 4080, 4515, 1215, 375, text("&Abort")) {
    // The array's labels are added in the body, once the frames that hold them exist: 0 and 1
    // belong to the note, 2 to the project data.
    Label1.add(0, &Frame1, 120, 270, 4935, 855,
               text("When you end the session all currently assigned courses will be rewritten "
                    "as 'Taken' and you will be able to view them in the Summary - Education. "
                    "This session will be closed."));
    Label1.add(1, &Frame1, 120, 1140, 4935, 675,
               text("For now all grades will be set to 'Passed' (O pts). When you receive your "
                    "Grade Report, go into Summary - Education section and adjust the grades "
                    "for these courses by editing their properties."));
    Label1.add(2, &Frame2, 120, 270, 4935, 855,
               text("All your project and exam data will also be removed from Kestrova' "
                    "database. If you wish it can be dumped into a text file if you still need "
                    "the information."));
    Label1.forEach([](int, forms::Label& label) { label.setWordWrap(true); });
    Label2.setWordWrap(true);
    // The texts show the frame behind them.
    Label2.setBackStyle(forms::Label::vbTransparent);
    Label1.forEach([](int, forms::Label& label) { label.setBackStyle(forms::Label::vbTransparent); });
    Label2.setDesignedFont(QStringLiteral("MS Sans Serif"), 8.25, true);
    end_DumpCheck.setLayoutDirection(Qt::RightToLeft); // its text on the left
    Image1.setPicture(style()->standardPixmap(QStyle::SP_MessageBoxInformation));
    setBorderStyle(vbFixedDouble);
    setMinButton(false);
    setMaxButton(false);
    setShowInTaskbar(false);
    // Qt destroys the window once it is closed, so the handlers below make Unload their last act
    // and touch no member after it.
    setAttribute(Qt::WA_DeleteOnClose);
    // Sets the size only, passing the position back unchanged; Form_Load centres the window.
    Move(Left(), Top(), 5520, 5400);

    onLoad = [this] { Form_Load(); };
    end_YesBtn.onClick = [this] { end_YesBtn_Click(); };
    end_NoBtn.onClick = [this] { end_NoBtn_Click(); };
}

frmEndSession::~frmEndSession() = default;

void frmEndSession::Form_Load() {
    setCaption(QStringLiteral("End session ") + CurrentSession);
    CenterForm(*this);
    end_DumpCheck.setValue(0);
    // Hidden, not unloaded, so edits not yet saved stay in it until the user decides. Asking
    // loaded() avoids loading the window just to hide it.
    if (frmCurrent* current = CurrentForm.loaded())
        current->Hide();
}

void frmEndSession::end_YesBtn_Click() {
    // Has to come before the archive: unloading offers to save the changed tabs, and a course
    // saved later would miss the copy into the finished courses.
    if (frmCurrent* current = CurrentForm.loaded())
        current->UnloadUnconditionally();
    ShowProgress();
    // Both names are copied now because the originals are cleared below, while the closing box and
    // the dump still need them.
    const QString session = SemesterDates.CurSession;
    const QString dumpedSession = CurrentSession;
    // A failed archive has changed no table, and the session settings have not been touched yet,
    // so the session simply goes on. The progress display goes away before the message.
    if (!ArchiveSessionCourses(session)) {
        HideProgress();
        ShowMessage(1016);
        Unload();
        return;
    }
    // Once its courses are in the education file the session is over: the settings say so
    // before any box, so that a logout or a power cut while one waits cannot leave a session
    // whose courses are gone.
    SemesterDates.CurSession.clear();
    CurrentSession.clear();
    ProgramSettings.MainTitle = QStringLiteral("Kestrova\u2122");
    ProgramSettings.ShortTitle = ProgramSettings.MainTitle;
    frmMain& main = MainForm();
    main.SHSCurrent.setEnabled(false);
    main.SHDates.setEnabled(true);
    {
        // Both saves fall within the lifetime of this one batch, which ends with the block, before
        // the first box can wait for the user.
        const SettingsBatch together;
        SaveSemesterDates();
        SaveProgramSettings();
    }
    main.UpdateMainCaption();
    // Only hidden here: the check box is still read after the message, so the window must stay
    // loaded until the end.
    Hide();
    HideProgress();
    vb::MsgBox(session + QStringLiteral(" session has been ended.") + QLatin1Char('\r') +
                   QStringLiteral("Data rewritten successfully."),
               vb::vbInformation, QStringLiteral("End session"));
    // Uses the copied name, as CurrentSession is empty by now. The dump reports its own result, so
    // nothing is checked afterwards.
    if (end_DumpCheck.Value() == 1)
        DumpProjectData(dumpedSession);
    Unload();
}

void frmEndSession::end_NoBtn_Click() {
    Unload();
}

} // namespace kv
