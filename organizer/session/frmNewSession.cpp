#include "organizer/session/frmNewSession.h"

#include "common/DateText.h"
#include "organizer/core/DbHelpers.h"
#include "organizer/core/InputHelpers.h"
#include "organizer/core/Messages.h"
#include "organizer/core/Settings.h"
#include "organizer/core/WindowState.h"
#include "organizer/mainwin/frmMain.h"
#include "organizer/mainwin/WorkspaceWindows.h"
#include "platform/forms/MsgBox.h"

#include <array>

namespace kv {

QString ChosenSession;
WindowRef<frmNewSession> NewSessionForm;

namespace {

const QString Product = QStringLiteral("Kestrova\u2122");

QString text(const char* latin1) {
    return QString::fromLatin1(latin1);
}

// An error the user is told of by its number, kept as the most recent one.
void report(const vb::RuntimeError& e) {
    vb::setPendingError(e);
    ShowMessage(e.number());
}

// Stops a text that is no date here, by raising Type mismatch, so that callers compute only with
// valid dates.
QDate semesterDate(const QString& date) {
    const QDate d = common::dateFromText(date);
    if (!d.isValid())
        vb::raise(vb::errTypeMismatch);
    return d;
}

// Whole days from the date to today, positive when today is later.
qint64 daysToToday(const QString& date) {
    return semesterDate(date).daysTo(vb::Date());
}

} // namespace

// The length of the month is taken from its first day, which exists in any year. For 29 February
// 1996 the target month has 28 days, min(29, 28) gives 28, and the result is 28 February 1997.
QString NextYearDate(const QString& date) {
    const QDate d = semesterDate(date);
    const int year = d.year() + 1;
    const int day = std::min(d.day(), QDate(year, d.month(), 1).daysInMonth());
    return common::toSlashDateText(QDate(year, d.month(), day));
}

frmNewSession::frmNewSession()
    : forms::Form(QStringLiteral("frmNewSession"), OrganizerWindowClass),
      lblTopInfo(this, 120, 120, 4455, 855,
                 text("Currently no session is in progress. Please choose one from the list "
                      "below. Availability is based on the Fall/Spring semester setup on General "
                      "Information Sheet.")),
      fraSelection(this, 120, 1080, 4455, 1695, text("Select new session")),
      cmdClose(this, 2160, 2880, 1095, 375, text("&Cancel")),
      cmdSelect(this, 3480, 2880, 1095, 375, text("&Select")) {
    // The order is shared by the columns of the table in Form_Load and the seasons in
    // optSession_Click; change all three together.
    const char* const captions[] = {"Fall Semester", "Winter Session", "Spring Semester",
                                    "Summer Session"};
    // Options stand 345 apart: the last begins at 300 + 3 * 345 = 1335 and ends at 1620, inside
    // the frame's height of 1695.
    for (int i = 0; i <= 3; ++i)
        optSession.add(i, &fraSelection, 240, 300 + i * 345, 3975, 285, text(captions[i]));
    setBorderStyle(vbFixedSingle);
    setMinButton(false);
    setMaxButton(false);
    setAttribute(Qt::WA_DeleteOnClose);
    Move(Left(), Top(), 4800, 3810);
    // Prompts show the frame or tab behind them.
    for (forms::Label* label : findChildren<forms::Label*>())
        label->setBackStyle(forms::Label::vbTransparent);

    onLoad = [this] { Form_Load(); };
    onUnload = [this](int& cancel) { Form_Unload(cancel); };
    optSession.bind(&forms::OptionButton::onClick, [this](int index) { optSession_Click(index); });
    cmdSelect.onClick = [this] { cmdSelect_Click(); };
    cmdClose.onClick = [this] { cmdClose_Click(); };
}

frmNewSession::~frmNewSession() = default;

void ProvideNewSessionWindow() {
    provideWorkspace(Workspace::NewSession, []() -> forms::Form& { return NewSessionForm(); });
}

void frmNewSession::Form_Load() {
    setCaption(QStringLiteral("New session"));
    CenterForm(*this);
    RollOver = false;
    try {
        const SemesterDatesRecord& d = SemesterDates;
        // The first test that holds decides; a boundary day belongs to the earlier test.
        int test = 0;
        // A negative count means the date is still ahead. Take b0 5 September, e0 20 December, b2
        // 15 January and e2 10 May: on 20 December the second and third tests both hold, the
        // second wins, and Fall and Winter are offered. On 2 January the third offers Winter and
        // Spring.
        if (daysToToday(d.b0) < 0)
            test = 1;
        else if (daysToToday(d.e0) <= 0 && daysToToday(d.b0) >= 0)
            test = 2;
        else if (daysToToday(d.b2) <= 0 && daysToToday(d.e0) >= 0)
            test = 3;
        else if (daysToToday(d.e2) <= 0 && daysToToday(d.b2) >= 0)
            test = 4;
        else if (daysToToday(d.e2) >= 0)
            test = 5;
        // Fall, Winter, Spring, Summer by test; dates out of order offer every session.
        static const std::array<std::array<bool, 4>, 6> offered = {{{true, true, true, true},
                                                                    {true, false, false, false},
                                                                    {true, true, false, false},
                                                                    {false, true, true, false},
                                                                    {false, false, true, true},
                                                                    {true, false, false, true}}};
        for (int i = 0; i <= 3; ++i)
            optSession[i].setEnabled(offered[std::size_t(test)][std::size_t(i)]);
        // Only the day after e2 or later gets here, as e2 itself falls to the test before. With b0
        // in 1996 the first option then reads "Fall Semester - 1997".
        if (test == 5) {
            RollOver = true;
            optSession[0].setCaption(QStringLiteral("Fall Semester - ") +
                                     QString::number(semesterDate(d.b0).year() + 1));
        }
    } catch (const vb::RuntimeError& e) {
        report(e);
    }
}

// Select and Cancel both end in Unload, so the main window comes back either way.
void frmNewSession::Form_Unload(int&) {
    ShowMainWindow(1);
}

void frmNewSession::optSession_Click(int index) {
    static const char* const seasons[] = {"Fall", "Winter", "Spring", "Summer"};
    try {
        // With b0 in 1996, Fall is "Fall 1996" and the other three belong to 1997. Under RollOver,
        // Fall is 1997 as well; b0 still holds the old year at this point, because the dates move
        // only on Select.
        const int year = semesterDate(SemesterDates.b0).year();
        const int sessionYear = index == 0 && !RollOver ? year : year + 1;
        ChosenSession = text(seasons[index]) + QLatin1Char(' ') + QString::number(sessionYear);
    } catch (const vb::RuntimeError& e) {
        report(e);
    }
}

void frmNewSession::cmdSelect_Click() {
    SemesterDatesRecord& d = SemesterDates;
    try {
        if (RollOver) {
            const std::array<QString, 4> next = {NextYearDate(d.b0), NextYearDate(d.e0),
                                                 NextYearDate(d.b2), NextYearDate(d.e2)};
            d.b0 = next[0];
            d.e0 = next[1];
            d.b2 = next[2];
            d.e2 = next[3];
        }
    } catch (const vb::RuntimeError& e) {
        report(e);
    }
    d.CurSession = ChosenSession;
    frmMain& main = MainForm();
    main.SHDates.setEnabled(false);
    ProgramSettings.MainTitle = Product + QLatin1Char('-') + SemesterDates.CurSession;
    // The student answers before anything is stored: a logout while the question waits
    // leaves the settings as they were, not a session the student never chose.
    if (IsSessionCompleted()) {
        const int answer = vb::MsgBox(
            QStringLiteral("Selected session ") + SemesterDates.CurSession +
                QStringLiteral(" has some entries as completed.\r") +
                QStringLiteral("It has no affect on data however you may wish to review course "
                               "list or Begin/End semester date assignment in setup.\r") +
                QStringLiteral("Create session anyway? Say 'No' to review first."),
            vb::vbYesNo | vb::vbInformation, QStringLiteral("Warning..."));
        if (answer == vb::vbNo) {
            SemesterDates.CurSession.clear();
            ProgramSettings.MainTitle = Product;
            main.SHDates.setEnabled(true);
        }
    }
    // The rolled-over dates are stored either way; the session only when it was kept.
    SaveSemesterDates();
    if (!SemesterDates.CurSession.isEmpty())
        CurrentSession = SemesterDates.CurSession;
    main.setCaption(ProgramSettings.MainTitle);
    Unload();
}

// The session and the dates stay untouched, though ChosenSession keeps the last option clicked.
void frmNewSession::cmdClose_Click() {
    Unload();
}

} // namespace kv
