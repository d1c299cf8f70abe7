#pragma once
// The reminder's one window: loaded hidden at start, it runs the minute tick, checks the
// data file for due projects and exams, shows them as its to-do list and keeps its state in
// its caption and in the tray icon's tip.
#include "platform/forms/CheckBox.h"
#include "platform/forms/CommandButton.h"
#include "platform/forms/ControlArray.h"
#include "platform/forms/Form.h"
#include "platform/forms/Frame.h"
#include "platform/forms/Image.h"
#include "platform/forms/Label.h"
#include "platform/forms/ScrollBar.h"
#include "platform/forms/TextBox.h"
#include "platform/forms/Timer.h"
#include "platform/richtext/RichTextBox.h"
#include "platform/shell/MsgHook.h"
#include "reminder/ReminderData.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <QString>
#include <vector>

namespace jet {
class Database;
}

namespace reminder {

// The class under which the reminder's window stands in the window list; a second
// instance finds the first by it.
inline const QString ReminderWindowClass = QStringLiteral("KVRemindClass");

class TaskList : public forms::Form {
public:
    // Made unloaded: Load() runs its load, which leaves it unloaded when the program ended
    // during it (a second instance, or a fatal error). Unloading the window takes the tray
    // icon with it, and the program ends.
    TaskList();
    ~TaskList() override;

    void ValidateReminderDates(const QString& DatabaseFile);
    void BuildReminderList();
    void SnoozeDueReminders();
    void LoadReminderSettings();
    void NoteUserActivity();

    // Designed event handlers.
    void qrm_Timer_Timer();
    void IdleTimer_Timer();
    void TaskListTimer_Timer();
    void MsgHook_Message(unsigned msg, win::WPARAM wp, win::LPARAM lp);
    void MaxTimeInterval_Change();
    void DisableSoundCheck_Click();
    void todo_CloseBtn_Click();
    void todo_NotNowBtn_Click();
    void cmdClose_Click();
    void Form_Activate();

    // Controls, in the designed order.
    forms::ControlArray<forms::Label> LabelText;
    forms::Image Image;
    forms::Frame ListFrame;
    forms::RichTextBox todo_List;
    forms::CheckBox DisableSoundCheck;
    forms::ScrollBar MaxTimeInterval;
    forms::TextBox TimeIntervalText;
    forms::CommandButton todo_CloseBtn;
    forms::CommandButton todo_NotNowBtn;
    forms::CommandButton cmdClose;
    forms::Timer qrm_Timer;
    forms::Timer IdleTimer;
    forms::Timer TaskListTimer;
    forms::MsgHook MsgHook;

    // Window variables.
    QString ReminderDataPath;
    std::unique_ptr<jet::Database> ReminderDb;
    QString StatusText;
    bool RemindersFound = false;
    std::uint8_t MinuteCount = 0;

private:
    void Form_Load();
    void Form_Unload();
    void openReminderDb();
    void closeReminderDb();
    void showFoundList();
    void playReminderSound();
    void putListAway();
    void centreOnScreen();
    bool anotherInstanceRunning() const;

    // The items the list shows: Acknowledge postpones these and no others.
    std::vector<DueItem> m_shown;
};

} // namespace reminder
