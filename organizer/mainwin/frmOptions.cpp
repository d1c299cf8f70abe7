/*
 * Lets the user edit a private copy of the program settings and writes that copy back only on
 * request. Loading copies ProgramSettings into Working and fills the controls from it; from then
 * on each control's handler writes its own field of Working and enables Apply. The enabled state
 * of Apply doubles as the mark of unsaved changes, which the unload handler reads to decide
 * whether to ask. Storing replaces the global record before saving it, and unloading reloads that
 * record, so storing has to come first. The main window's toolbar and menu tick are then brought
 * into line with what was loaded.
 */
#include "organizer/mainwin/frmOptions.h"

#include "common/SharedHelpers.h"
#include "organizer/core/InputHelpers.h"
#include "organizer/core/WindowState.h"
#include "organizer/mainwin/frmMain.h"
#include "platform/forms/CommonDialog.h"
#include "platform/forms/MsgBox.h"
#include "platform/runtime/RuntimeError.h"

#include <QDateTime>
#include <QLocale>

namespace kv {

WindowRef<frmOptions> OptionsForm;

namespace {

// Serves both as the text shown in the address-book box and as the value stored in AddrBook.
const QString BuiltInAddressBook = QStringLiteral("Kestrova");
const QString ProgramFilter = QStringLiteral("Programs|*.exe|Shortcuts|*.lnk|All files|*.*|");

// Each step of the filling on its own: a value a control refuses leaves that control alone.
template <class F> void step(F f) {
    // Only vb::RuntimeError is absorbed, and the rest of that step is skipped. If the scroll bar
    // refused an AutoRemind value, for instance, the enabling and ticking that follow it in the
    // same step would not run.
    try {
        f();
    } catch (const vb::RuntimeError&) {
    }
}

} // namespace

QString TransformPassword(std::int16_t, const QString&) {
    return QString();
}

QString LastBackupText(const QString& stored) {
    if (stored.trimmed().isEmpty())
        return QString();
    // The stored text is first read in the user's own short date and long time formats. The "t"
    // removed is Qt's time-zone mark, so "h:mm:ss AP t" becomes "h:mm:ss AP" once trimmed.
    const QLocale locale = QLocale::system();
    QString timeFormat = locale.timeFormat(QLocale::LongFormat);
    timeFormat.remove(QLatin1Char('t'));
    QDateTime when = locale.toDateTime(
        stored, locale.dateFormat(QLocale::ShortFormat) + QLatin1Char(' ') + timeFormat.trimmed());
    // Text that does not fit the current locale's formats gets a second try as an ISO date.
    if (!when.isValid())
        when = QDateTime::fromString(stored, Qt::ISODate);
    if (!when.isValid())
        return stored;
    // A two-digit year reads as 19yy; backups are of this century.
    if (when.date().year() < 2000)
        when = when.addYears(100);
    // The C locale keeps day and month names English whatever the system language. With US
    // formats, "12/26/26 8:05:00 PM" is read as 1926, moved to 2026 and shown as "Sat, Dec 26 2026
    // 08:05 PM".
    return QLocale::c().toString(when, QStringLiteral("ddd, MMM dd yyyy  hh:mm AP"));
}

frmOptions::frmOptions() : forms::Form(QStringLiteral("frmOptions"), OrganizerWindowClass) {
    setBorderStyle(vbFixedDouble);
    setMaxButton(false);
    setShowInTaskbar(false);
    Move(Left(), Top(), 5385, 4890);

    // The index is also the purpose number given to BrowseForFile and the position in the box
    // table of cmdAppBrowse_Click, so the three must change together. The buttons are added in
    // screen order, hence 4, 5, 3, 2.
    cmdAppBrowse.add(1, &fraProgram, 4500, 1215, 315, 285, QStringLiteral("..."));
    cmdAppBrowse.add(4, &fraApplications, 4500, 810, 315, 285, QStringLiteral("..."));
    cmdAppBrowse.add(5, &fraApplications, 4500, 1170, 315, 285, QStringLiteral("..."));
    cmdAppBrowse.add(3, &fraApplications, 4500, 1530, 315, 285, QStringLiteral("..."));
    cmdAppBrowse.add(2, &fraApplications, 4500, 1890, 315, 285, QStringLiteral("..."));

    chkPassword.setEnabled(false);
    tbxPassword.setEnabled(false);
    tbxPassword.setBackColor(forms::vbButtonFace);
    tbxPassword.setPasswordChar(QLatin1Char('*'));
    tbxPassword.setMaxLength(8);
    tbxPassword.setDesignedFont(QStringLiteral("Courier New"), 8.25);
    tbxPassword.setText(QStringLiteral("password"));
    // Min is above Max on purpose: a vertical bar has Min at its top, so the up arrow raises the
    // number. The range is 1 to 5 days here, and 10 to 60 minutes in steps of 10 for the bar
    // below.
    scrlAutoRemind.setMin(5);
    scrlAutoRemind.setMax(1);
    scrlAutoRemind.setValue(1);
    scrlAutoRemind.setEnabled(false);
    scrlRemindCheck.setMin(60);
    scrlRemindCheck.setMax(10);
    scrlRemindCheck.setSmallChange(10);
    scrlRemindCheck.setLargeChange(10);
    scrlRemindCheck.setValue(10);
    for (forms::Label* label : findChildren<forms::Label*>())
        label->setBackStyle(forms::Label::vbTransparent);
    for (forms::Label* boxed : {&tbxAutoRemind, &tbxRemindCheck}) {
        boxed->setBorderStyle(forms::Label::vbFixedSingle);
        boxed->setAlignment(forms::Label::vbCenter);
    }
    chkShowTips.setEnabled(false);
    chkShowTips.setValue(forms::CheckBox::vbChecked);

    // Handlers are attached after the starting values are set, so none of those assignments can
    // reach Working or enable Apply.
    onLoad = [this] { Form_Load(); };
    // The cancel argument is ignored: this handler never holds the dialog open.
    onUnload = [this](int&) { Form_Unload(); };
    cmdAppBrowse.bind(&forms::CommandButton::onClick,
                      [this](int index) { cmdAppBrowse_Click(index); });
    chkBackup.onClick = [this] {
        Working.BackupOnExit = Byte(chkBackup.Value());
        changed();
    };
    chkDisableDelete.onClick = [this] {
        Working.DisableDelete = Byte(chkDisableDelete.Value());
        changed();
    };
    chkRunKVR.onClick = [this] {
        Working.RunKVR = Byte(chkRunKVR.Value());
        changed();
    };
    // The box reads "Disable sound alarm" and its tick is stored as it stands, so Bell is 1 when
    // the user wants no sound.
    chkRemindSound.onClick = [this] {
        Working.Bell = Byte(chkRemindSound.Value());
        changed();
    };
    scrlRemindCheck.onChange = [this] {
        tbxRemindCheck.setCaption(QString::number(scrlRemindCheck.Value()));
        Working.Check = Byte(scrlRemindCheck.Value());
        changed();
    };
    chkAutoRemind.onClick = [this] { chkAutoRemind_Click(); };
    scrlAutoRemind.onChange = [this] {
        Working.AutoRemind = Byte(scrlAutoRemind.Value());
        tbxAutoRemind.setCaption(QString::number(scrlAutoRemind.Value()));
        changed();
    };
    tbxDataSource.onChange = [this] {
        // A blank box is passed over, so Working keeps the last text that was not blank and Apply
        // is not enabled by it.
        if (tbxDataSource.Text().trimmed().isEmpty())
            return;
        Working.DataSource = tbxDataSource.Text();
        changed();
    };
    tbxAppEditor.onChange = [this] {
        Working.Editor = tbxAppEditor.Text();
        changed();
    };
    tbxAppBrowser.onChange = [this] {
        Working.Browser = tbxAppBrowser.Text();
        changed();
    };
    tbxAppMail.onChange = [this] {
        Working.Mail = tbxAppMail.Text();
        changed();
    };
    tbxAppAddressBook.onChange = [this] { tbxAppAddressBook_Change(); };
    chkShowBar.onClick = [this] { chkShowBar_Click(); };
    chkShowTips.onClick = [this] { chkShowTips_Click(); };
    chkPassword.onClick = [this] { chkPassword_Click(); };
    tbxPassword.onChange = [this] { tbxPassword_Change(); };
    cmdApply.onClick = [this] {
        store();
        cmdApply.setEnabled(false);
    };
    cmdClose.onClick = [this] { Unload(); };
}

void frmOptions::Form_Load() {
    // Closing the main window unloads it, so changes not applied are asked about.
    registerWorkspaceWindow(this);
    setCaption(QStringLiteral("Kestrova options"));
    CenterForm(*this);
    // The copy has to be taken before the controls are filled, since filling reads Working. Apply
    // is disabled last because handlers that run during filling call changed().
    Working = ProgramSettings;
    FillOptionControls();
    cmdApply.setEnabled(false);
}

void frmOptions::FillOptionControls() {
    // Values are read from a second copy, so a handler that writes Working while one control is
    // being set cannot alter what later controls receive.
    const ProgramSettingsRecord s = Working;
    step([&] { tbxDataSource.setText(s.DataSource); });
    step([&] { chkBackup.setValue(s.BackupOnExit); });
    step([&] { chkDisableDelete.setValue(s.DisableDelete); });
    step([&] { chkRunKVR.setValue(s.RunKVR); });
    step([&] { chkRemindSound.setValue(s.Bell); });
    step([&] { scrlRemindCheck.setValue(s.Check); });
    step([&] { tbxLastBackup.setCaption(LastBackupText(s.LastBackup)); });
    step([&] { tbxAppEditor.setText(s.Editor); });
    step([&] { tbxAppBrowser.setText(s.Browser); });
    step([&] { tbxAppMail.setText(s.Mail); });
    step([&] {
        chkShowBar.setValue(s.Toolbar == 1 ? forms::CheckBox::vbChecked
                                           : forms::CheckBox::vbUnchecked);
        chkShowTips.setValue(forms::CheckBox::vbChecked);
    });
    step([&] { tbxAppAddressBook.setText(s.AddrBook.isEmpty() ? BuiltInAddressBook : s.AddrBook); });
    // 0 means off, a value the bar's 1 to 5 range cannot hold, so the tick box stands for it. The
    // bar is set before the box is ticked because chkAutoRemind_Click reads the bar: a stored 3
    // would otherwise be replaced by the bar's earlier value.
    step([&] {
        if (s.AutoRemind == 0) {
            tbxAutoRemind.setCaption(QString());
            scrlAutoRemind.setEnabled(false);
            chkAutoRemind.setValue(forms::CheckBox::vbUnchecked);
        } else {
            scrlAutoRemind.setValue(s.AutoRemind);
            scrlAutoRemind.setEnabled(true);
            chkAutoRemind.setValue(forms::CheckBox::vbChecked);
        }
    });
    step([&] {
        if (!s.Fix.isEmpty()) {
            tbxPassword.setText(TransformPassword(2, s.Fix));
            tbxPassword.setEnabled(true);
            chkPassword.setValue(forms::CheckBox::vbChecked);
        } else {
            tbxPassword.setText(QString());
            tbxPassword.setEnabled(false);
            chkPassword.setValue(forms::CheckBox::vbUnchecked);
        }
    });
}

// The working copy becomes the program's settings and is written whole (with the reminder's
// log-on entry); the titles belong to the running program and stay.
void frmOptions::store() {
    ProgramSettingsRecord stored = Working;
    stored.Version = ProgramSettings.Version;
    stored.MainTitle = ProgramSettings.MainTitle;
    stored.ShortTitle = ProgramSettings.ShortTitle;
    ProgramSettings = stored;
    SaveProgramSettings();
}

void frmOptions::Form_Unload() {
    // An enabled Apply button means something changed since loading or the last Apply.
    if (cmdApply.isEnabled()) {
        const int answer = vb::MsgBox(QStringLiteral("Some changes were not saved.\r\nSave before exit?"),
                                      vb::vbYesNo | vb::vbQuestion, QStringLiteral("Notice"));
        if (answer == vb::vbYes)
            store();
    }
    unregisterWorkspaceWindow(this);
    // Reloading comes after the possible store(), or the user's Yes would be lost. It also undoes
    // the live menu tick made by chkShowBar_Click: untick the toolbar, answer No, and the stored
    // setting puts the tick back.
    ProgramSettings = LoadProgramSettings();
    Working = ProgramSettings;
    if (frmMain* main = MainForm.loaded()) {
        main->SHToolbar.setChecked(ProgramSettings.Toolbar != 0);
        main->ApplyToolbarSetting();
    }
}

// path is written only when ok becomes true; an unknown purpose, an empty choice or a runtime
// error leaves it as the caller had it.
void frmOptions::BrowseForFile(int purpose, QString& path, bool& ok) {
    ok = false;
    QString title;
    QString filter = ProgramFilter;
    switch (purpose) {
    case 1:
        title = QStringLiteral("Data Source");
        filter = QStringLiteral("KV Data File|data.qdb|All files|*.*|");
        break;
    case 2:
        title = QStringLiteral("New Address Book...");
        filter = QStringLiteral("Shortcuts|*.lnk|All files|*.*|");
        break;
    case 3:
        title = QStringLiteral("New WWW Browser...");
        break;
    case 4:
        title = QStringLiteral("New Editor...");
        break;
    case 5:
        title = QStringLiteral("New E-Mail Client...");
        break;
    default:
        return;
    }
    try {
        // Every browse starts with no file name, so Cancel chooses nothing.
        const QString chosen = forms::ShowOpen(filter, title);
        if (!chosen.trimmed().isEmpty()) {
            path = common::CutAtNul(chosen);
            ok = true;
        }
    } catch (const vb::RuntimeError&) {
        ok = false;
    }
}

void frmOptions::cmdAppBrowse_Click(int index) {
    QString path;
    bool ok = false;
    BrowseForFile(index, path, ok);
    if (!ok)
        return;
    // The null entry fills position 0 so that indexes 1 to 5 match directly. Working is not
    // touched here; that is left to the chosen box's change handler.
    forms::TextBox* const boxes[] = {nullptr,        &tbxDataSource, &tbxAppAddressBook,
                                     &tbxAppBrowser, &tbxAppEditor,  &tbxAppMail};
    if (index >= 1 && index <= 5)
        boxes[index]->setText(path);
}

// Unticking stores 0 but leaves the bar's value alone, so with the bar at 3, ticking again stores
// 3.
void frmOptions::chkAutoRemind_Click() {
    if (chkAutoRemind.Value() == forms::CheckBox::vbChecked) {
        scrlAutoRemind.setEnabled(true);
        tbxAutoRemind.setCaption(QString::number(scrlAutoRemind.Value()));
        Working.AutoRemind = Byte(scrlAutoRemind.Value());
    } else {
        Working.AutoRemind = 0;
        scrlAutoRemind.setEnabled(false);
    }
    changed();
}

// Blank text, or text containing "kestrova" in any letter case, is replaced by the built-in name,
// so "C:\Kestrova\book.exe" becomes "Kestrova". Since that name matches the test too, the handler
// relies on setting unchanged text raising no further change.
void frmOptions::tbxAppAddressBook_Change() {
    if (tbxAppAddressBook.Text().trimmed().isEmpty()) {
        Working.AddrBook = BuiltInAddressBook;
        tbxAppAddressBook.setText(BuiltInAddressBook);
    } else if (tbxAppAddressBook.Text().toLower().contains(QStringLiteral("kestrova"))) {
        tbxAppAddressBook.setText(BuiltInAddressBook);
    }
    Working.AddrBook = tbxAppAddressBook.Text();
    changed();
}

// The main window's menu tick follows at once, before Apply, while the toolbar itself is laid out
// again only when the dialog unloads.
void frmOptions::chkShowBar_Click() {
    chkShowTips.setValue(forms::CheckBox::vbChecked);
    const bool shown = chkShowBar.Value() == forms::CheckBox::vbChecked;
    Working.Toolbar = shown ? 1 : 0;
    if (frmMain* main = MainForm.loaded())
        main->SHToolbar.setChecked(shown);
    changed();
}

// This handler and chkShowBar_Click each tick the other's box, so both depend on giving a box the
// value it already has raising no click.
void frmOptions::chkShowTips_Click() {
    if (chkShowTips.Value() == forms::CheckBox::vbChecked) {
        Working.ShowTips = 1;
        chkShowBar.setValue(forms::CheckBox::vbChecked);
    } else {
        Working.ShowTips = 0;
    }
    changed();
}

void frmOptions::chkPassword_Click() {
    if (chkPassword.Value() == forms::CheckBox::vbUnchecked) {
        tbxPassword.setText(QString());
        tbxPassword.setEnabled(false);
    } else {
        tbxPassword.setEnabled(true);
    }
}

void frmOptions::tbxPassword_Change() {
    // Up to four characters, the handler returns without touching Working or Apply; the box itself
    // accepts at most eight.
    if (tbxPassword.Text().size() < 5)
        return;
    Working.Fix = TransformPassword(1, tbxPassword.Text());
    changed();
}

} // namespace kv
