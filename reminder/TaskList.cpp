/*
 * Runs the reminder's window as a cycle driven by three timers. The minute timer counts up to the
 * interval, then opens the data file, builds the list of due items and, if there are any, shows
 * the window; the list timer or the Not now button hides it again. User activity puts off the
 * hiding by way of the idle timer. The load has to come first, since it reads the data path that
 * the checks open. RemindersFound and StatusText carry the result of a check to the code that
 * shows it.
 */
#include "reminder/TaskList.h"

#include "platform/forms/Colors.h"
#include "platform/forms/MsgBox.h"
#include "platform/forms/Twips.h"
#include "platform/forms/WindowList.h"
#include "platform/jet/JetDatabase.h"
#include "platform/machine/Machine.h"
#include "platform/runtime/RuntimeError.h"
#include "platform/sound/Sound.h"
#include "reminder/ReminderMain.h"
#include "reminder/TrayIcon.h"
#include "reminder/UserSettings.h"

#include <algorithm>
#include <QPainter>

namespace reminder {

namespace {

const QString CaptionStart = QStringLiteral("KV Reminder [Start...]");
const QString CaptionZzz = QStringLiteral("KV Reminder [Zzz...]");
const QString CaptionCheck = QStringLiteral("KV Reminder [Check...]");
const QString CaptionHot = QStringLiteral("KV Reminder [Hot!]");
const QString CaptionActive = QStringLiteral("KV Reminder - [Active]");
const QString CaptionIdle = QStringLiteral("KV Reminder - [Idle]");
const QString CaptionClose = QStringLiteral("KV Reminder [Close...]");
const QString CaptionStopped = QStringLiteral("KV Reminder - [Stopped]");

constexpr int CheckDelay = 10000; // the first check after load
constexpr int MinuteTick = 60000;

// The whole number at the front of a setting: "" and text without a number give 0.
int wholeNumberOf(const QString& text) {
    // Takes an optional sign and the digits after it, and stops at the first other character: " 15
    // min" gives 15, "-5x" gives -5 and "x15" gives 0.
    const QStringView t = QStringView(text).trimmed();
    qsizetype pos = 0;
    const bool negative = pos < t.size() && t[pos] == QLatin1Char('-');
    if (pos < t.size() && (t[pos] == QLatin1Char('-') || t[pos] == QLatin1Char('+')))
        ++pos;
    long long value = 0;
    // Far beyond any interval, and kept inside an int so the clamping that follows holds.
    constexpr long long Limit = 1000000;
    while (pos < t.size() && t[pos] >= QLatin1Char('0') && t[pos] <= QLatin1Char('9')) {
        // The cap is applied after each digit, so the product stays small however long the text
        // is: "1234567890" reaches 1000000 at its seventh digit and stays there.
        value = std::min(Limit, value * 10 + (t[pos].unicode() - '0'));
        ++pos;
    }
    return static_cast<int>(negative ? -value : value);
}

// The program's picture: a note with a to-do list, in the list's colours.
QPixmap programPicture() {
    // A pixmap needs the application object, so the window can be built only after main has made
    // it.
    QPixmap picture(32, 32);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(192, 0, 0), 2));
    p.setBrush(QColor(255, 255, 160));
    p.drawRoundedRect(QRectF(4, 2, 24, 28), 3, 3);
    p.setPen(QPen(Qt::black, 2));
    for (int y = 10; y <= 22; y += 6)
        p.drawLine(QPointF(13, y), QPointF(24, y));
    p.setPen(QPen(QColor(192, 0, 0), 2));
    p.drawLine(QPointF(7, 10), QPointF(9, 12));
    p.drawLine(QPointF(9, 12), QPointF(12, 7));
    return picture;
}

} // namespace

TaskList::TaskList()
    : forms::Form(QStringLiteral("TaskList"), ReminderWindowClass), Image(this, 120, 120, 480, 480),
      ListFrame(this, 120, 720, 5400, 2535), todo_List(&ListFrame, 120, 240, 5160, 2175),
      DisableSoundCheck(this, 5640, 720, 1815, 255),
      MaxTimeInterval(this, 6360, 1500, 255, 375, Qt::Vertical),
      TimeIntervalText(this, 5640, 1530, 615, 315), todo_CloseBtn(this, 5640, 2040, 1815, 375),
      todo_NotNowBtn(this, 5640, 2460, 1815, 375), cmdClose(this, 5640, 2880, 1815, 375),
      qrm_Timer(this, MinuteTick, true), IdleTimer(this, 5000, false),
      TaskListTimer(this, 30000, false), MsgHook(QStringLiteral("MsgHook"), this) {
    setBorderStyle(vbFixedSingle);
    setCaption(QStringLiteral("Kestrova Reminder!"));
    setWindowIcon(QIcon(programPicture()));
    setBackColor(0x00800000L); // dark blue
    Move(0, 0, 7665, 3810);

    forms::Label& intro = LabelText.add(0, this, 720, 120, 6735, 480,
                                        QStringLiteral("You have asked to remind you today of the "
                                                       "projects and/or exams listed below."));
    intro.setDesignedFont(QStringLiteral("MS Sans Serif"), 9.75, true);
    intro.setForeColor(forms::vbWhite);
    intro.setBackStyle(forms::Label::vbTransparent);
    Image.setPicture(programPicture());
    ListFrame.setCaption(QStringLiteral("ToDo List"));
    ListFrame.setForeColor(0x000000C0L); // dark red
    DisableSoundCheck.setCaption(QStringLiteral("Disable Sound"));
    // The range runs backwards, from 60 at the Min end to 10 at the Max end, so moving towards the
    // Min end lengthens the interval. Both ends agree with the limits in LoadReminderSettings and
    // have to be changed together with them.
    MaxTimeInterval.setMin(60);
    MaxTimeInterval.setMax(10);
    MaxTimeInterval.setSmallChange(10);
    MaxTimeInterval.setLargeChange(10);
    // Set while onChange is still unbound, since MaxTimeInterval_Change writes the value it sees
    // to the settings and would replace the user's stored interval with 10.
    MaxTimeInterval.setValue(10);
    // The box only displays the interval; the scroll bar is what changes it.
    TimeIntervalText.setEnabled(false);
    TimeIntervalText.setLocked(true);
    TimeIntervalText.setDesignedFont(QStringLiteral("MS Sans Serif"), 8.25, true);
    forms::Label& interval =
        LabelText.add(3, this, 5640, 1020, 1815, 435, QStringLiteral("Notify time interval (min)"));
    interval.setForeColor(forms::vbWhite);
    interval.setBackStyle(forms::Label::vbTransparent);
    todo_CloseBtn.setCaption(QStringLiteral("&Acknowledge"));
    todo_NotNowBtn.setCaption(QStringLiteral("&Not now..."));
    cmdClose.setCaption(QStringLiteral("&Close"));

    // Handlers are bound once the designed values stand, as the design tool leaves them.
    auto active = [this](int, int, int, int) { NoteUserActivity(); };
    LabelText.bind(&forms::Label::onMouseMove,
                   [this](int, int, int, int, int) { NoteUserActivity(); });
    onMouseMove = active;
    Image.onMouseMove = active;
    ListFrame.onMouseMove = active;
    todo_List.onMouseDown = active;
    todo_List.onSelChange = [this] { NoteUserActivity(); };
    todo_List.onChange = [this] { NoteUserActivity(); };
    MaxTimeInterval.onChange = [this] { MaxTimeInterval_Change(); };
    DisableSoundCheck.onClick = [this] { DisableSoundCheck_Click(); };
    todo_CloseBtn.onClick = [this] { todo_CloseBtn_Click(); };
    todo_NotNowBtn.onClick = [this] { todo_NotNowBtn_Click(); };
    cmdClose.onClick = [this] { cmdClose_Click(); };
    qrm_Timer.onTimer = [this] { qrm_Timer_Timer(); };
    IdleTimer.onTimer = [this] { IdleTimer_Timer(); };
    TaskListTimer.onTimer = [this] { TaskListTimer_Timer(); };
    QObject::connect(
        &MsgHook, &forms::MsgHook::Message, this,
        [this](unsigned msg, win::WPARAM wp, win::LPARAM lp) { MsgHook_Message(msg, wp, lp); });
    onLoad = [this] { Form_Load(); };
    onUnload = [this](int&) { Form_Unload(); };
    // Also when the user comes back from another program: the window is centred again and
    // the settings the organizer may have changed meanwhile are read.
    onActivate = onAppActivate = [this] { Form_Activate(); };
}

TaskList::~TaskList() {
    // The final release takes the icon away as Unload does.
    RemoveTrayIcon();
}

void TaskList::Form_Load() {
    try {
        // Tested before the icon and the hook are set up, so a second instance never puts an icon
        // of its own in the tray.
        if (anotherInstanceRunning()) {
            vb::End();
            Unload(); // where the end returns (under test), the window stays unloaded
            return;
        }
        if (TaskbarPresent())
            AddFormIconToTray(*this);
        // The hook needs this window's handle and the same message number that clsTaskBar puts in
        // its record; with another number, clicks on the icon would not reach MsgHook_Message.
        MsgHook.setHwndHook(hWnd());
        MsgHook.setMessage(TrayCallbackMessage, true);
        StatusText = QStringLiteral("Staring");
        SetTrayTip(StatusText);
        setCaption(CaptionStart);
        // Zero means that no wait has begun, so the first tick goes straight to a check instead of
        // counting a minute.
        MinuteCount = 0;
        IdleTimer.setEnabled(false);
        TaskListTimer.setEnabled(false);
        LoadReminderSettings();
        qrm_Timer.setInterval(CheckDelay);
        // Switching off and on starts the wait afresh, so the first check comes a full CheckDelay
        // after this point.
        qrm_Timer.setEnabled(false);
        qrm_Timer.setEnabled(true);
        // Read once for the whole run: the checks and Acknowledge keep to this path even if the
        // setting changes later.
        ReminderDataPath = ReadUserSetting(ProgramKey, QStringLiteral("DataSource"));
        ValidateReminderDates(ReminderDataPath);
    } catch (const vb::RuntimeError& e) {
        vb::setPendingError(e);
        ReportFatalError(static_cast<std::int16_t>(e.number()));
        // Where the report returns, the unloaded state is what tells ReminderMain that start-up
        // failed.
        Unload();
    }
}

bool TaskList::anotherInstanceRunning() const {
    QString className;
    // The desktop's children are the top-level windows, so this walks through the windows of all
    // programs.
    for (win::HWND h = win::GetWindow(win::GetDesktopWindow(), win::GW_CHILD); h != 0;
         h = win::GetWindow(h, win::GW_HWNDNEXT)) {
        // This window bears the same class name; without the skip the first instance would take
        // itself for a second one.
        if (h == hWnd())
            continue;
        // The call writes into the buffer, which therefore needs its full length beforehand. Only
        // the n characters it reports are compared.
        className.fill(QChar(0), 256);
        const int n = win::GetClassNameA(h, &className, 256);
        if (className.left(n) == ReminderWindowClass)
            return true;
    }
    return false;
}

void TaskList::Form_Unload() {
    // The timers stop before the icon goes, so no later tick starts a check or touches the tip of
    // a window that is being unloaded.
    qrm_Timer.setEnabled(false);
    IdleTimer.setEnabled(false);
    TaskListTimer.setEnabled(false);
    RemoveTrayIcon();
}

void TaskList::ValidateReminderDates(const QString& DatabaseFile) {
    rewritePendingDates(DatabaseFile);
}

void TaskList::BuildReminderList() {
    const QDate today = vb::Date();
    // The text and m_shown are emptied and filled together: the user decides by the text, while
    // Acknowledge postpones what m_shown holds.
    todo_List.setTextRTF(QString());
    m_shown.clear();
    // Whatever goes wrong from here, the pass ends as one that found nothing.
    try {
        // The caller has to open the database first and close it afterwards; nothing in here does
        // either.
        if (!ReminderDb)
            throw vb::RuntimeError(91, QStringLiteral("Object variable not set"));
        std::vector<DueItem> items = readDueItems(*ReminderDb, today);
        if (items.empty()) {
            StatusText = QStringLiteral("No reminders");
            RemindersFound = false;
            return;
        }
        todo_List.setTextRTF(dueListRtf(items));
        StatusText = foundText(static_cast<int>(items.size()));
        RemindersFound = true;
        // Moved last, because the list text and the count above are both made from items.
        m_shown = std::move(items);
    } catch (const std::exception&) {
        todo_List.setTextRTF(QString());
        m_shown.clear();
        StatusText = QStringLiteral("No reminders");
        RemindersFound = false;
    }
}

void TaskList::SnoozeDueReminders() {
    // Tomorrow as seen when the user acknowledges; the rows are the ones listed, even when
    // the day has changed since.
    postponeItems(ReminderDataPath, m_shown, vb::Date().addDays(1));
}

void TaskList::LoadReminderSettings() {
    int interval = wholeNumberOf(ReadUserSetting(ProgramKey, QStringLiteral("Check")));
    // A missing setting reads as 0 and becomes 10, and 75 becomes 60. Only a corrected value is
    // written back; 25 is within the range and stays as it is.
    if (interval > 60 || interval < 10) {
        interval = std::clamp(interval, 10, 60);
        WriteUserSetting(ProgramKey, QStringLiteral("Check"), QString::number(interval));
    }
    // The organizer's sound switch: 1 is no sound, anything else sound.
    const int bell = wholeNumberOf(ReadUserSetting(ProgramKey, QStringLiteral("Bell")));
    DisableSoundCheck.setValue(bell == 1 ? forms::CheckBox::vbChecked
                                         : forms::CheckBox::vbUnchecked);
    MaxTimeInterval.setValue(interval);
    TimeIntervalText.setText(QString::number(interval));
}

void TaskList::NoteUserActivity() {
    // Off and on restarts the idle wait, so its 5 seconds run from the latest activity. The list
    // timer stays off until IdleTimer_Timer starts its 30 seconds, which gives the user about 35
    // quiet seconds before the list is hidden.
    IdleTimer.setEnabled(false);
    TaskListTimer.setEnabled(false);
    IdleTimer.setEnabled(true);
    setCaption(CaptionActive);
}

void TaskList::openReminderDb() {
    ReminderDb = jet::Database::Open(ReminderDataPath);
}

void TaskList::closeReminderDb() {
    // Does nothing when no database is held, so the error paths can call it without knowing how
    // far the pass came.
    if (ReminderDb) {
        ReminderDb->Close();
        ReminderDb.reset();
    }
}

void TaskList::centreOnScreen() {
    Move((forms::screenWidth() - Width()) / 2, (forms::screenHeight() - Height()) / 2);
}

void TaskList::playReminderSound() {
    if (DisableSoundCheck.Value() == forms::CheckBox::vbChecked)
        return;
    QString folder = win::machine::programFolder();
    // The root folder of a drive already ends in a backslash; other folders need one before the
    // file name.
    if (!folder.endsWith(QLatin1Char('\\')))
        folder += QLatin1Char('\\');
    // SND_ASYNC returns at once, so the window stays responsive while the sound plays. SND_NOSTOP
    // gives up the chime rather than cut off a sound that is already playing.
    win::sndPlaySoundA(folder + QStringLiteral("qrm.dat"), win::SND_ASYNC | win::SND_NOSTOP);
}

void TaskList::showFoundList() {
    setCaption(CaptionHot);
    show();
    SetTrayTip(StatusText + QStringLiteral(" [Task list active]"));
    qrm_Timer.setEnabled(false);
    TaskListTimer.setEnabled(true);
    repaint();
    playReminderSound();
}

void TaskList::qrm_Timer_Timer() {
    try {
        // Read from the scroll bar at each tick, so a changed interval counts from the next tick
        // on.
        const int interval = MaxTimeInterval.Value();
        setCaption(CaptionZzz);
        SetTrayTip(StatusText + QStringLiteral(" [Next check in ") +
                   QString::number(interval - MinuteCount) + QStringLiteral(" minutes]"));
        // With an interval of 10, a check leaves the count at 1, the next nine ticks raise it to
        // 10, and the tenth tick checks again, ten minutes after the last check. If the interval
        // is lowered to the count or below it, the next tick checks.
        if (MinuteCount != 0 && MinuteCount < interval) {
            // The count cannot pass the interval, which is 60 at most, so it fits its 8 bits.
            ++MinuteCount;
            if (MinuteCount == wholeNumberOf(ReadUserSetting(ProgramKey, QStringLiteral("Check"))))
                SetTrayTip(StatusText + QStringLiteral(" [Next check in 1 minute]"));
            return;
        }
        // One and not zero, since zero would make the very next tick check again.
        MinuteCount = 1;
        setCaption(CaptionCheck);
        openReminderDb();
        BuildReminderList();
        if (RemindersFound) {
            centreOnScreen();
            showFoundList();
        } else {
            setCaption(CaptionZzz);
        }
        closeReminderDb();
        // Replaces the short delay set at load; later passes set the same value again. The restart
        // also undoes the stop made by showFoundList, so after a timed check the minutes are
        // counted while the list is up.
        qrm_Timer.setInterval(MinuteTick);
        qrm_Timer.setEnabled(false);
        qrm_Timer.setEnabled(true);
    } catch (const vb::RuntimeError& e) {
        // Closed before the report, because the report ends the program.
        closeReminderDb();
        vb::setPendingError(e);
        ReportFatalError(static_cast<std::int16_t>(e.number()));
    }
}

void TaskList::MsgHook_Message(unsigned msg, win::WPARAM, win::LPARAM lp) {
    // The shell passes the mouse message in lp. Taking just one message for each button gives one
    // check per click, and mouse moves over the icon are passed over.
    if (msg != TrayCallbackMessage || (lp != win::WM_LBUTTONUP && lp != win::WM_RBUTTONDOWN))
        return;
    // A click on the icon never ends the reminder by an error.
    try {
        // A check from the icon stands outside the minute count: MinuteCount keeps its value.
        openReminderDb();
        BuildReminderList();
        centreOnScreen();
        if (RemindersFound) {
            showFoundList();
            closeReminderDb();
            return;
        }
        // Closed before the question, which can stand open for as long as the user likes.
        closeReminderDb();
        show();
        repaint();
        const int answer =
            vb::MsgBox(QStringLiteral("No items to remind you of.") + QStringLiteral("\r\n") +
                           QStringLiteral("Remove KV Reminder from memory?"),
                       vb::vbYesNo | vb::vbExclamation, QStringLiteral("Kestrova Reminder"));
        if (answer == vb::vbYes)
            Unload();
        else
            hide();
    } catch (const std::exception&) {
        closeReminderDb();
    }
}

void TaskList::IdleTimer_Timer() {
    setCaption(CaptionIdle);
    TaskListTimer.setEnabled(true);
    IdleTimer.setEnabled(false);
}

void TaskList::putListAway() {
    hide();
    SetTrayTip(StatusText + QStringLiteral(" [Next check in ") +
               QString::number(MaxTimeInterval.Value()) + QStringLiteral(" minute(s)]"));
    setCaption(CaptionZzz);
    // Showing a list from the icon stops the minute timer; without this line no further check
    // would come after it.
    qrm_Timer.setEnabled(true);
}

void TaskList::TaskListTimer_Timer() {
    putListAway();
    // Left on, the timer would fire again every 30 seconds and set the tip and caption of a window
    // that is already hidden.
    TaskListTimer.setEnabled(false);
}

void TaskList::todo_NotNowBtn_Click() {
    TaskListTimer.setEnabled(false);
    // The idle timer has to stop as well, since its tick would start the list timer again.
    IdleTimer.setEnabled(false);
    putListAway();
}

void TaskList::MaxTimeInterval_Change() {
    NoteUserActivity();
    const QString value = QString::number(MaxTimeInterval.Value());
    TimeIntervalText.setText(value);
    // Written at once, because LoadReminderSettings runs at each activation and would otherwise
    // put the old interval back.
    WriteUserSetting(ProgramKey, QStringLiteral("Check"), value);
}

void TaskList::DisableSoundCheck_Click() {
    // A state that is neither checked nor unchecked leaves the stored switch as it is.
    const int state = DisableSoundCheck.Value();
    if (state == forms::CheckBox::vbChecked)
        WriteUserSetting(ProgramKey, QStringLiteral("Bell"), QStringLiteral("1"));
    else if (state == forms::CheckBox::vbUnchecked)
        WriteUserSetting(ProgramKey, QStringLiteral("Bell"), QStringLiteral("0"));
}

void TaskList::Form_Activate() {
    centreOnScreen();
    raise();
    activateWindow();
    LoadReminderSettings();
}

void TaskList::todo_CloseBtn_Click() {
    setCaption(CaptionClose);
    // Both timers stop before the items are moved, so the list is not hidden behind the error box.
    TaskListTimer.setEnabled(false);
    IdleTimer.setEnabled(false);
    try {
        SnoozeDueReminders();
    } catch (const vb::RuntimeError& e) {
        // The items stay listed and due; the reminder goes on as if the list had just
        // been shown.
        vb::setPendingError(e);
        vb::MsgBox(QStringLiteral("The reminders could not be moved to tomorrow.") +
                       QLatin1Char('\r') + e.description() + QLatin1Char('\r') + QLatin1Char('\r') +
                       QStringLiteral("They stay in the list; acknowledge them again later."),
                   vb::vbExclamation, QStringLiteral("Kestrova Reminder"));
        setCaption(CaptionHot);
        TaskListTimer.setEnabled(true);
        return;
    }
    setEnabled(false);
    // Timers can go on firing while a message box is open, and a check could then show the list
    // again before the user has answered.
    qrm_Timer.setEnabled(false);
    IdleTimer.setEnabled(false);
    TaskListTimer.setEnabled(false);
    setCaption(CaptionStopped);
    const int answer = vb::MsgBox(QStringLiteral("Remove KV Reminder from memory?"),
                                  vb::vbYesNo | vb::vbQuestion, QStringLiteral("Quit..."));
    if (answer == vb::vbYes) {
        // Nothing may follow the unload here: the lines below would start a timer on a window that
        // is gone.
        Unload();
        return;
    }
    setEnabled(true);
    // After a No the list timer hides the window in 30 seconds, and putListAway then starts the
    // minute timer that was stopped above.
    TaskListTimer.setEnabled(true);
    setCaption(CaptionStart);
    SetTrayTip(CaptionStart);
}

void TaskList::cmdClose_Click() {
    // Ends the program without a question: the unload removes the icon, and main quits on its
    // signal.
    Unload();
}

} // namespace reminder
