#pragma once
// The options dialog: backup on exit, the record-removal lock, the data file, the tray
// reminder's switches, the toolbar and the user's own editor, e-mail client, web browser and
// address-book program. It edits a working copy of the program settings; Apply, or Yes when
// it closes with changes, stores the copy, and closing always reloads the stored settings.
#include "organizer/core/Settings.h"
#include "organizer/core/WindowRef.h"
#include "platform/forms/CheckBox.h"
#include "platform/forms/CommandButton.h"
#include "platform/forms/ControlArray.h"
#include "platform/forms/Form.h"
#include "platform/forms/Frame.h"
#include "platform/forms/Label.h"
#include "platform/forms/ScrollBar.h"
#include "platform/forms/TabControl.h"
#include "platform/forms/TextBox.h"

#include <cstdint>
#include <QString>

namespace kv {

class frmOptions : public forms::Form {
    Q_OBJECT
public:
    frmOptions();

    // What the dialog edits; stored by Apply.
    ProgramSettingsRecord Working;

    forms::TabControl SSTab1{this, 60, 60, 5175, 3855,
                             {QStringLiteral("General "), QStringLiteral("Toolbar")}};
    // Tab "General ".
    forms::Frame fraProgram{SSTab1.page(0), 120, 420, 4935, 1635, QStringLiteral("Program")};
    forms::CheckBox chkBackup{&fraProgram, 120, 270, 2175, 255,
                              QStringLiteral("Backup data on exit")};
    forms::Label lblLastBackup{&fraProgram, 2340, 300, 540, 225, QStringLiteral("|  Last:")};
    forms::Label tbxLastBackup{&fraProgram, 2880, 300, 1965, 225, QStringLiteral("#Unknown")};
    forms::CheckBox chkDisableDelete{&fraProgram, 120, 570, 2175, 255,
                                     QStringLiteral("Disable record removal")};
    forms::CheckBox chkPassword{&fraProgram, 120, 870, 2655, 255,
                                QStringLiteral("Enable password protection")};
    forms::TextBox tbxPassword{&fraProgram, 2880, 855, 1335, 285};
    forms::Label lblDataSource{&fraProgram, 120, 1245, 1335, 225,
                               QStringLiteral("Data file location:")};
    forms::TextBox tbxDataSource{&fraProgram, 1500, 1215, 2955, 285};
    forms::Frame fraReminder{SSTab1.page(0), 120, 2115, 4935, 1620, QStringLiteral("KV Reminder")};
    forms::CheckBox chkRunKVR{&fraReminder, 120, 270, 2895, 255,
                              QStringLiteral("Run KV Reminder at startup")};
    forms::CheckBox chkAutoRemind{&fraReminder, 120, 600, 2895, 255,
                                  QStringLiteral("Reminder date set automatically for")};
    forms::ScrollBar scrlAutoRemind{&fraReminder, 3060, 570, 255, 315, Qt::Vertical};
    forms::Label tbxAutoRemind{&fraReminder, 3375, 600, 375, 255};
    forms::Label lblAutoRemind{&fraReminder, 3810, 615, 615, 225, QStringLiteral("days")};
    forms::CheckBox chkRemindSound{&fraReminder, 120, 900, 2895, 255,
                                   QStringLiteral("Disable sound alarm")};
    forms::Label lblRemindCheck{&fraReminder, 360, 1170, 2655, 225,
                                QStringLiteral("Notify time intrerval")};
    forms::ScrollBar scrlRemindCheck{&fraReminder, 3060, 1110, 255, 315, Qt::Vertical};
    forms::Label tbxRemindCheck{&fraReminder, 3375, 1140, 375, 255, QStringLiteral("10")};
    forms::Label lblMinutes{&fraReminder, 3810, 1155, 735, 225, QStringLiteral("minutes")};
    // Tab "Toolbar".
    forms::Frame fraAppearance{SSTab1.page(1), 120, 420, 4935, 735, QStringLiteral("Appearance")};
    forms::CheckBox chkShowBar{&fraAppearance, 120, 300, 2175, 255, QStringLiteral("Show toolbar")};
    forms::CheckBox chkShowTips{&fraAppearance, 2520, 300, 2175, 255, QStringLiteral("Show tips")};
    forms::Frame fraApplications{SSTab1.page(1), 120, 1215, 4935, 2520,
                                 QStringLiteral("Applications")};
    forms::Label lblApplications{
        &fraApplications, 120, 270, 4695, 435,
        QStringLiteral("Specify paths to applications listed, which then will be accessible by "
                       "clicking appropriate button on the toolbar")};
    forms::Label lblAppEditor{&fraApplications, 120, 840, 1140, 225, QStringLiteral("Editor:")};
    forms::TextBox tbxAppEditor{&fraApplications, 1260, 810, 3195, 285};
    forms::Label lblAppMail{&fraApplications, 120, 1200, 1140, 225, QStringLiteral("E-Mail:")};
    forms::TextBox tbxAppMail{&fraApplications, 1260, 1170, 3195, 285};
    forms::Label lblAppBrowser{&fraApplications, 120, 1560, 1140, 225, QStringLiteral("Browser:")};
    forms::TextBox tbxAppBrowser{&fraApplications, 1260, 1530, 3195, 285};
    forms::Label lblAppAddressBook{&fraApplications, 120, 1920, 1140, 225,
                                   QStringLiteral("Address Book:")};
    forms::TextBox tbxAppAddressBook{&fraApplications, 1260, 1890, 3195, 285};
    // Browse buttons 1 to 5, on the frames above (so made after them).
    forms::ControlArray<forms::CommandButton> cmdAppBrowse;
    forms::CommandButton cmdApply{this, 2880, 4020, 1095, 375, QStringLiteral("&Apply")};
    forms::CommandButton cmdClose{this, 4140, 4020, 1095, 375, QStringLiteral("&Close")};

    void FillOptionControls();
    // Purpose 1 data file, 2 address book, 3 browser, 4 editor, 5 e-mail client.
    void BrowseForFile(int purpose, QString& path, bool& ok);

private:
    void Form_Load();
    void Form_Unload();
    void store();
    void changed() { cmdApply.setEnabled(true); }
    void cmdAppBrowse_Click(int index);
    void chkAutoRemind_Click();
    void tbxAppAddressBook_Change();
    void chkShowBar_Click();
    void chkShowTips_Click();
    void chkPassword_Click();
    void tbxPassword_Change();
};

extern WindowRef<frmOptions> OptionsForm;

// The password of the settings: not available in this version, so mode 1 (encode) and mode
// 2 (decode) give "" for every text, and no secret is ever stored.
QString TransformPassword(std::int16_t mode, const QString& text);

// The last backup as the dialog shows it ("Sat, Dec 26 2026  08:05 PM"); "" for none, the
// stored text itself when it reads as no time.
QString LastBackupText(const QString& stored);

} // namespace kv
