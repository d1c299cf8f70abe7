#include "organizer/education/frmSetup.h"

#include "organizer/education/RequiredEntries.h"

#include "common/DateText.h"
#include "organizer/core/DataFile.h"
#include "organizer/core/DbHelpers.h"
#include "organizer/core/InputHelpers.h"
#include "organizer/core/Messages.h"
#include "organizer/core/Settings.h"
#include "organizer/core/WindowState.h"
#include "organizer/mainwin/frmMain.h"
#include "organizer/mainwin/WorkspaceWindows.h"
#include "organizer/session/Calendar.h"
#include "platform/forms/Colors.h"
#include "platform/forms/KeyCodes.h"
#include "platform/forms/MsgBox.h"

#include <QRegularExpression>

namespace kv {

WindowRef<frmSetup> SetupForm;

namespace {

using forms::ComboBox;
using forms::TextBox;

QString text(const char* latin1) {
    return QString::fromLatin1(latin1);
}

const QString NotSet = QStringLiteral("Set");
const QString FixedPitch = QStringLiteral("Courier New");

// The numeric value of the leading number of a text, 0 when there is none.
double numericValue(const QString& value) {
    static const QRegularExpression number(
        QStringLiteral("^\\s*[-+]?([0-9]+\\.?[0-9]*|\\.[0-9]+)"));
    const QRegularExpressionMatch m = number.match(value);
    return m.hasMatch() ? m.captured(0).trimmed().toDouble() : 0;
}

Byte byteValue(const QString& value) {
    const double v = numericValue(value);
    if (v < 0 || v > 255)
        vb::raise(6); // Overflow
    return Byte(v + 0.5);
}

// Whole calendar days from one "mm/dd/yy" text to another; a text that is no date is a type
// mismatch.
qint64 dayDifference(const QString& from, const QString& to) {
    const QDate a = common::dateFromText(from);
    const QDate b = common::dateFromText(to);
    if (!a.isValid() || !b.isValid())
        vb::raise(vb::errTypeMismatch);
    return a.daysTo(b);
}

// Two texts padded with blanks to a fixed width, as the record keeps them.
QString fixedWidth(const QString& value, int width) {
    return value.left(width).leftJustified(width, QLatin1Char(' '));
}

// An error the user is told of by its number, kept as the most recent one.
void report(const vb::RuntimeError& e) {
    vb::setPendingError(e);
    ShowMessage(e.number());
}

void refuse(int& keyAscii) {
    keyAscii = 0;
}

int upperKey(int keyAscii) {
    return keyAscii > 0 ? int(QChar::toUpper(char32_t(keyAscii))) : keyAscii;
}

} // namespace

frmSetup::frmSetup()
    : forms::Form(QStringLiteral("frmSetup"), OrganizerWindowClass),
      SSTab1(this, 120, 120, 6735, 5175,
             {text("Personal "), text("Taken courses"), text("School ")}),

      fraPrsGeneral(SSTab1.page(0), 120, 420, 6495, 4635, text("General")),
      lblPrsFirst(&fraPrsGeneral, 120, 270, 2295, 225, text("First")),
      tbxPrsFirst(&fraPrsGeneral, 120, 480, 2295, 315),
      lblPrsMI(&fraPrsGeneral, 2520, 270, 495, 225, text("M.I.")),
      tbxPrsMI(&fraPrsGeneral, 2520, 480, 495, 315),
      lblPrsLast(&fraPrsGeneral, 3120, 270, 3255, 225, text("Last")),
      tbxPrsLast(&fraPrsGeneral, 3120, 480, 3255, 315),
      lblPrsFirstYearPrompt(&fraPrsGeneral, 120, 945, 4095, 225,
                            text("According to records, you began your education in:")),
      lblPrsFirstYear(&fraPrsGeneral, 4320, 945, 1215, 225, text("No record")),
      lblPrsMajor(&fraPrsGeneral, 120, 1335, 1455, 225, text("Studied major:")),
      tbxPrsMajor(&fraPrsGeneral, 1620, 1290, 4755, 315),
      lblPrsDegree(&fraPrsGeneral, 120, 1725, 1455, 225, text("Pursued degree:")),
      tbxPrsDegree(&fraPrsGeneral, 1620, 1680, 1095, 315),
      lblPrsCRPrompt(&fraPrsGeneral, 120, 2145, 4095, 225,
                     text("No. of credits required to complete program:")),
      lblPrsCRCore(&fraPrsGeneral, 120, 2505, 615, 225, text("Core:")),
      tbxPrsCRCore(&fraPrsGeneral, 780, 2460, 495, 315),
      lblPrsCRMajor(&fraPrsGeneral, 1500, 2505, 615, 225, text("Major:")),
      tbxPrsCRMajor(&fraPrsGeneral, 2160, 2460, 495, 315),
      lblPrsCRElective(&fraPrsGeneral, 2880, 2505, 855, 225, text("Electives:")),
      tbxPrsCRElective(&fraPrsGeneral, 3780, 2460, 495, 315),
      chkPrsUndGPA(&fraPrsGeneral, 120, 2940, 2775, 255, text("Undocumented information")),
      fraPrsUnd(&fraPrsGeneral, 120, 3240, 6255, 1275),
      lblPrsUndNote(&fraPrsUnd, 120, 180, 6015, 615,
                    text("This section would apply only if you cannot document some credits as "
                         "transfers due to lack of sufficient information (i.e. some of the "
                         "international students). Otherwise leave empty.")),
      lblPrsUndGPA(&fraPrsUnd, 120, 885, 3015, 225, text("Begin with this undocumented GPA: ")),
      tbxPrsUndGPA(&fraPrsUnd, 3180, 840, 615, 315),

      fraPastNote(SSTab1.page(1), 120, 420, 6495, 1095, text("Note")),
      lblPastNote(&fraPastNote, 120, 240, 6255, 795,
                  text("Use this form to add any courses you have taken at your current school as "
                       "well as transfers from other institutions so that your Kestrova record "
                       "is accurate and provides you with most detail about your educational "
                       "progress and status. Courses entered here will be listed in Summary.")),
      fraPastDetail(SSTab1.page(1), 120, 1560, 6495, 3015, text("Detail")),
      lblPastCode(&fraPastDetail, 120, 345, 1335, 225, text("Course code")),
      tbxPastCode(&fraPastDetail, 1560, 300, 1455, 315),
      lblPastDescription(&fraPastDetail, 120, 735, 1335, 225, text("Description")),
      tbxPastDescription(&fraPastDetail, 1560, 690, 4815, 315),
      lblPastInstructor(&fraPastDetail, 120, 1125, 1335, 225, text("Instructor")),
      tbxPastInstructor(&fraPastDetail, 1560, 1080, 3255, 315),
      lblPastSession(&fraPastDetail, 120, 1515, 1335, 225, text("Completed")),
      cbxPastSession(&fraPastDetail, 1560, 1470, 1815, 315, ComboBox::vbComboDropdownList),
      lblPastWorth(&fraPastDetail, 3600, 1515, 915, 225, text("It is worth")),
      tbxPastCredits(&fraPastDetail, 4560, 1470, 375, 315),
      lblPastCredits(&fraPastDetail, 5040, 1515, 735, 225, text("credits")),
      lblPastRequirement(&fraPastDetail, 120, 1905, 1935, 225, text("This course has been a")),
      cbxPastRequirement(&fraPastDetail, 2100, 1860, 2055, 315, ComboBox::vbComboDropdownList),
      lblPastGrade(&fraPastDetail, 4320, 1905, 1035, 225, text("Grade given:")),
      cbxPastGrade(&fraPastDetail, 5400, 1860, 975, 315, ComboBox::vbComboDropdownList),
      chkIsTransfer(&fraPastDetail, 120, 2340, 1455, 255, text("Transfer from")),
      cbxPastFrom(&fraPastDetail, 1560, 2310, 4815, 315),
      cmdPastAdd(SSTab1.page(1), 5400, 4665, 1215, 375, text("&Add Entry")),

      fraShlGeneral(SSTab1.page(2), 120, 420, 6495, 2175, text("General")),
      lblShlName(&fraShlGeneral, 120, 345, 1335, 225, text("Name")),
      tbxShlName(&fraShlGeneral, 1560, 300, 4815, 315),
      lblShlStreet(&fraShlGeneral, 120, 735, 1335, 225, text("Street address")),
      tbxShlStreet(&fraShlGeneral, 1560, 690, 4815, 315),
      lblShlCity(&fraShlGeneral, 120, 1125, 1335, 225, text("City/Town")),
      tbxShlCity(&fraShlGeneral, 1560, 1080, 3015, 315),
      lblShlState(&fraShlGeneral, 4800, 1125, 615, 225, text("State")),
      tbxShlState(&fraShlGeneral, 5460, 1080, 495, 315),
      lblShlZIP(&fraShlGeneral, 120, 1515, 1335, 225, text("ZIP Code")),
      tbxShlZIP(&fraShlGeneral, 1560, 1470, 1455, 315),
      fraShlDates(SSTab1.page(2), 120, 2700, 6495, 2355, text("Session date information")),
      lblShlBegins(&fraShlDates, 1560, 300, 1455, 225, text(" Begins ")),
      lblShlEnds(&fraShlDates, 3120, 300, 1455, 225, text(" Ends ")),
      lblShlFall(&fraShlDates, 120, 645, 1335, 225, text("Fall:")),
      lblShlWinter(&fraShlDates, 120, 1125, 1335, 225, text("Winter:")),
      lblShlWinterNote(&fraShlDates, 1560, 1125, 4695, 225,
                       text("Between Fall and Spring semesters")),
      lblShlSpring(&fraShlDates, 120, 1545, 1335, 225, text("Spring:")),
      lblShlSummer(&fraShlDates, 120, 2025, 1335, 225, text("Summer:")),
      lblShlSummerNote(&fraShlDates, 1560, 2025, 4695, 225,
                       text("Between Spring and Fall semesters")),

      btnApply(this, 4320, 5400, 1215, 375, text("&Apply")),
      cmdClose(this, 5640, 5400, 1215, 375, text("&Close")) {
    for (int i : {0, 2}) {
        const int top = i == 0 ? 570 : 1470;
        btnShlSemesterBegin.add(i, &fraShlDates, 1560, top, 1455, 375, NotSet);
        btnShlSemesterEnd.add(i, &fraShlDates, 3120, top, 1455, 375, NotSet);
    }
    // A fixed dialog without minimise or maximise button and without a task bar entry.
    setBorderStyle(vbFixedDouble);
    setMinButton(false);
    setMaxButton(false);
    setShowInTaskbar(false);
    setAttribute(Qt::WA_DeleteOnClose);
    setMouseTracking(true);
    Move(Left(), Top(), 7080, 6300);

    // Settings of the design.
    tbxPrsFirst.setMaxLength(20);
    tbxPrsMI.setMaxLength(1);
    tbxPrsLast.setMaxLength(20);
    tbxPrsMajor.setMaxLength(30);
    tbxPrsDegree.setMaxLength(7);
    for (TextBox* box : {&tbxPrsCRCore, &tbxPrsCRMajor, &tbxPrsCRElective})
        box->setMaxLength(2);
    tbxPrsUndGPA.setMaxLength(4);
    tbxPrsUndGPA.setAlignment(TextBox::vbRightJustify);
    fraPrsUnd.setEnabled(false);
    lblPrsUndGPA.setEnabled(false);
    tbxPastCode.setMaxLength(10);
    tbxPastDescription.setMaxLength(30);
    tbxPastInstructor.setMaxLength(25);
    tbxPastCredits.setMaxLength(1);
    cbxPastSession.setDesignedFont(FixedPitch, 8.25);
    const std::pair<const char*, int> requirements[] = {
        {"Core requirement", 3}, {"Major requirement", 1}, {"Free elective", 2}};
    for (const auto& [name, code] : requirements) {
        cbxPastRequirement.AddItem(text(name));
        cbxPastRequirement.setItemData(cbxPastRequirement.NewIndex(), code);
    }
    const std::pair<const char*, int> grades[] = {{"A", 40},  {"B+", 35},  {"B", 30},
                                                  {"C+", 25}, {"C", 20},   {"D+", 15},
                                                  {"D", 10},  {"Pass", 0}, {"Failed", 0}};
    for (const auto& [grade, points] : grades) {
        cbxPastGrade.AddItem(text(grade));
        cbxPastGrade.setItemData(cbxPastGrade.NewIndex(), points);
    }
    cbxPastFrom.setEnabled(false);
    tbxShlName.setMaxLength(50);
    tbxShlName.setDesignedFont(FixedPitch, 8.25, true);
    tbxShlStreet.setMaxLength(40);
    tbxShlCity.setMaxLength(30);
    tbxShlState.setMaxLength(2);
    tbxShlZIP.setMaxLength(10);
    for (TextBox* box : {&tbxShlStreet, &tbxShlCity, &tbxShlState, &tbxShlZIP})
        box->setDesignedFont(FixedPitch, 8.25);
    btnApply.setEnabled(false);
    // Prompts show the frame or tab behind them.
    for (forms::Label* label : findChildren<forms::Label*>())
        label->setBackStyle(forms::Label::vbTransparent);

    onLoad = [this] { Form_Load(); };
    onUnload = [this](int& cancel) { Form_Unload(cancel); };
    onMouseMove = [this](int, int, int, int) { Form_MouseMove(); };
    SSTab1.onMouseMove = [this](int, int, int, int) { Form_MouseMove(); };
    SSTab1.onClick = [this](int previous) { SSTab1_Click(previous); };
    btnApply.onClick = [this] { btnApply_Click(); };
    cmdClose.onClick = [this] { cmdClose_Click(); };

    tbxPrsFirst.onKeyPress = [this](int& k) { tbxPrsName_KeyPress(tbxPrsFirst, k); };
    tbxPrsLast.onKeyPress = [this](int& k) { tbxPrsName_KeyPress(tbxPrsLast, k); };
    tbxPrsMI.onKeyPress = [this](int& k) { tbxPrsMI_KeyPress(k); };
    tbxPrsMajor.onKeyPress = [this](int& k) { tbxPrsMajor_KeyPress(k); };
    tbxPrsDegree.onKeyPress = [this](int& k) { tbxPrsDegree_KeyPress(k); };
    for (TextBox* box : {&tbxPrsCRCore, &tbxPrsCRMajor, &tbxPrsCRElective})
        box->onKeyPress = [this](int& k) { tbxPrsCR_KeyPress(k); };
    tbxPrsUndGPA.onKeyPress = [this](int& k) { tbxPrsUndGPA_KeyPress(k); };
    chkPrsUndGPA.onClick = [this] { chkPrsUndGPA_Click(); };
    for (TextBox* box : {&tbxShlName, &tbxShlStreet, &tbxShlCity})
        box->onKeyPress = [this, box](int& k) { tbxShl_KeyPress(*box, k); };
    tbxShlState.onKeyPress = [this](int& k) { tbxShlState_KeyPress(k); };
    tbxShlZIP.onKeyPress = [this](int& k) { tbxShlZIP_KeyPress(k); };
    btnShlSemesterBegin.bind(&forms::CommandButton::onClick,
                             [this](int index) { btnShlSemesterBegin_Click(index); });
    btnShlSemesterEnd.bind(&forms::CommandButton::onClick,
                           [this](int index) { btnShlSemesterEnd_Click(index); });

    tbxPastCode.onKeyPress = [this](int& k) { tbxPastCode_KeyPress(k); };
    tbxPastDescription.onKeyPress = [this](int& k) {
        capitalize_KeyPress(tbxPastDescription.Text(), k);
    };
    tbxPastInstructor.onKeyPress = [this](int& k) {
        capitalize_KeyPress(tbxPastInstructor.Text(), k);
    };
    cbxPastFrom.onKeyPress = [this](int& k) { capitalize_KeyPress(cbxPastFrom.Text(), k); };
    tbxPastCredits.onKeyPress = [](int& k) { FilterDigitKey(k); };
    // Session and requirement can only be picked with the mouse.
    for (ComboBox* list : {&cbxPastSession, &cbxPastRequirement}) {
        list->onKeyPress = [](int& k) { refuse(k); };
        list->onKeyDown = [](int& k, int) { refuse(k); };
    }
    cbxPastGrade.onKeyPress = [](int& k) { refuse(k); };
    cbxPastGrade.onClick = [this] { cbxPastGrade_Click(); };
    chkIsTransfer.onClick = [this] { chkIsTransfer_Click(); };
    cmdPastAdd.onClick = [this] { cmdPastAdd_Click(); };
}

frmSetup::~frmSetup() = default;

void ProvideSetupWindow() {
    provideWorkspace(Workspace::Setup, []() -> forms::Form& { return SetupForm(); });
}

// --- The window ------------------------------------------------------------------------------

void frmSetup::Form_Load() {
    ++OpenWorkspaceCount;
    registerWorkspaceWindow(this);
    setCaption(QStringLiteral("General Information Sheet"));
    RestoreFormPosition(*this);
    // The date picker takes the years of the semester dates from this sheet's begin buttons.
    SemesterBeginCaption = [this](int index) {
        return btnShlSemesterBegin.exists(index) ? btnShlSemesterBegin[index].Caption() : QString();
    };
    LoadSetupTab(0);
    LoadSetupTab(2);
    LoadSetupTab(1);
    const int page = StartPage >= 0 && StartPage < SSTab1.Tabs() ? StartPage : 0;
    if (SSTab1.Tab() == page)
        SSTab1_Click(page);
    else
        SSTab1.setTab(page);
}

void frmSetup::Form_Unload(int&) {
    SaveFormPosition(*this);
    SemesterBeginCaption = {};
    unregisterWorkspaceWindow(this);
    --OpenWorkspaceCount;
    ShowMainWindow(1);
}

void frmSetup::Form_MouseMove() {
    setFocus(Qt::MouseFocusReason);
}

void frmSetup::cmdClose_Click() {
    Unload();
}

void frmSetup::LoadSetupTab(int tab) {
    try {
        if (tab == 0) {
            tbxPrsFirst.setText(UserData.First);
            tbxPrsMI.setText(UserData.MI);
            tbxPrsLast.setText(UserData.Last);
            tbxPrsMajor.setText(UserData.Major);
            tbxPrsDegree.setText(UserData.Degree);
            tbxPrsUndGPA.setText(QString::number(double(UserData.UndGPA), 'g', 6));
            if (UserData.UndGPA != 0) {
                chkPrsUndGPA.setValue(forms::CheckBox::vbChecked);
                fraPrsUnd.setEnabled(true);
                lblPrsUndGPA.setForeColor(forms::vbButtonText);
            }
            lblPrsFirstYear.setCaption(QStringLiteral("No record"));
            SharedRecordset = OpenRecords(QStringLiteral("GEN - Begin Education"));
            if (!SharedRecordset->EOF()) {
                const jet::Value first = SharedRecordset->Fields(QStringLiteral("MinOfCompleted"));
                if (!first.isNull())
                    lblPrsFirstYear.setCaption(first.toString().left(4));
            }
            SharedRecordset.reset();
        } else if (tab == 2) {
            tbxPrsCRCore.setText(QString::number(SchoolData.R_Core));
            tbxPrsCRMajor.setText(QString::number(SchoolData.R_Major));
            tbxPrsCRElective.setText(QString::number(SchoolData.R_Free));
            tbxShlName.setText(SchoolData.Name);
            tbxShlStreet.setText(SchoolData.Street);
            tbxShlCity.setText(SchoolData.City);
            // Shown without the record's padding, which typing would otherwise go behind.
            tbxShlState.setText(SchoolData.State.left(2).trimmed());
            tbxShlZIP.setText(SchoolData.Zip.left(5).trimmed());
            const auto dateOrSet = [](const QString& date) {
                return date.isEmpty() ? NotSet : date;
            };
            btnShlSemesterBegin[0].setCaption(dateOrSet(SemesterDates.b0));
            btnShlSemesterEnd[0].setCaption(dateOrSet(SemesterDates.e0));
            btnShlSemesterBegin[2].setCaption(dateOrSet(SemesterDates.b2));
            btnShlSemesterEnd[2].setCaption(dateOrSet(SemesterDates.e2));
        } else if (tab == 1) {
            fillSessionList();
            fillSchoolList();
        }
    } catch (const vb::RuntimeError& e) {
        // What was filled stays.
        SharedRecordset.reset();
        vb::setPendingError(e);
    }
}

void frmSetup::UpdateApplyButton() {
    const int tab = SSTab1.Tab();
    btnApply.setEnabled(tab >= 0 && tab <= 2 && SetupTabDirty[std::size_t(tab)]);
}

void frmSetup::mark(int tab) {
    SetupTabDirty[std::size_t(tab)] = true;
    UpdateApplyButton();
}

void frmSetup::SSTab1_Click(int) {
    const int tab = SSTab1.Tab();
    btnApply.setVisible(tab != 1);
    // A session in progress was derived from these dates: they stay as they are until it ends.
    if (tab == 2 && !SemesterDates.CurSession.isEmpty())
        m_datesLocked = true;
    if (m_datesLocked) {
        btnShlSemesterBegin.forEach([](int, forms::CommandButton& b) { b.setEnabled(false); });
        btnShlSemesterEnd.forEach([](int, forms::CommandButton& b) { b.setEnabled(false); });
    }
    UpdateApplyButton();
}

void frmSetup::btnApply_Click() {
    try {
        const int tab = SSTab1.Tab();
        if (tab == 0) {
            UserData.First = tbxPrsFirst.Text();
            UserData.MI = tbxPrsMI.Text().isEmpty() ? QStringLiteral(" ") : tbxPrsMI.Text().left(1);
            UserData.Last = tbxPrsLast.Text();
            UserData.Major = tbxPrsMajor.Text();
            UserData.Degree = tbxPrsDegree.Text();
            UserData.UndGPA = float(numericValue(tbxPrsUndGPA.Text()));
            SchoolData.R_Core = byteValue(tbxPrsCRCore.Text());
            SchoolData.R_Major = byteValue(tbxPrsCRMajor.Text());
            SchoolData.R_Free = byteValue(tbxPrsCRElective.Text());
            {
                // The student's data and the requirements are one choice: one replace.
                const SettingsBatch together;
                SaveUserData();
                SaveSchoolData();
            }
            if (numericValue(tbxPrsUndGPA.Text()) == 0)
                chkPrsUndGPA.setValue(forms::CheckBox::vbUnchecked);
            SetupTabDirty[0] = false;
        } else if (tab == 2) {
            SchoolData.Name = tbxShlName.Text();
            SchoolData.Street = tbxShlStreet.Text();
            SchoolData.City = tbxShlCity.Text();
            SchoolData.Zip = fixedWidth(tbxShlZIP.Text(), 5);
            SchoolData.State = fixedWidth(tbxShlState.Text(), 2);
            SaveSchoolData();
            SetupTabDirty[2] = false;
        }
    } catch (const vb::RuntimeError& e) {
        report(e);
    }
    UpdateApplyButton();
}

// --- Personal --------------------------------------------------------------------------------

void frmSetup::tbxPrsName_KeyPress(TextBox& box, int& keyAscii) {
    if (keyAscii == ' ') {
        ShowMessage(1031);
        refuse(keyAscii);
        return;
    }
    keyAscii = CapitalizeKey(box.Text(), keyAscii);
    mark(0);
}

void frmSetup::tbxPrsMI_KeyPress(int& keyAscii) {
    const int key = keyAscii;
    refuse(keyAscii);
    if (key < 'A' || key > 'z')
        return;
    tbxPrsMI.setText(QString(QChar(key)).toUpper());
    tbxPrsLast.setFocus();
    mark(0);
}

void frmSetup::tbxPrsMajor_KeyPress(int& keyAscii) {
    keyAscii = CapitalizeKey(tbxPrsMajor.Text(), keyAscii);
    mark(0);
}

void frmSetup::tbxPrsDegree_KeyPress(int& keyAscii) {
    keyAscii = upperKey(keyAscii);
    mark(0);
}

void frmSetup::tbxPrsCR_KeyPress(int& keyAscii) {
    FilterDigitKey(keyAscii);
    if (keyAscii != 0)
        mark(0);
}

// The box builds a grade-point text itself: a first digit of 0 to 3 and a point, 4.00, then
// digits up to four characters.
void frmSetup::tbxPrsUndGPA_KeyPress(int& keyAscii) {
    const int key = keyAscii;
    refuse(keyAscii);
    const bool digit = IsDigitKey(key);
    if (!digit && key != forms::vbKeyBack)
        return;
    const QString shown = tbxPrsUndGPA.Text();
    // The stored "no GPA" shows as 0; a digit typed there starts the value.
    const bool startsValue = shown.isEmpty() || (digit && shown == QLatin1String("0"));
    if (startsValue && digit && key <= '3')
        tbxPrsUndGPA.setText(QChar(key) + QStringLiteral("."));
    else if (startsValue && key == '4')
        tbxPrsUndGPA.setText(QStringLiteral("4.00"));
    else if (!startsValue && key == forms::vbKeyBack)
        tbxPrsUndGPA.setText(QString());
    else if (!startsValue && shown.size() < 4)
        tbxPrsUndGPA.setText(shown + QChar(key));
    // Any digit or Backspace counts as a change of the tab, also one the box did not take.
    mark(0);
}

void frmSetup::chkPrsUndGPA_Click() {
    const bool checked = chkPrsUndGPA.Value() == forms::CheckBox::vbChecked;
    fraPrsUnd.setEnabled(checked);
    lblPrsUndGPA.setEnabled(checked);
    if (!checked)
        tbxPrsUndGPA.setText(QString());
    btnApply.setEnabled(true);
}

// --- School ----------------------------------------------------------------------------------

void frmSetup::tbxShl_KeyPress(TextBox& box, int& keyAscii) {
    keyAscii = CapitalizeKey(box.Text(), keyAscii);
    mark(2);
}

void frmSetup::tbxShlState_KeyPress(int& keyAscii) {
    keyAscii = upperKey(keyAscii);
    mark(2);
}

void frmSetup::tbxShlZIP_KeyPress(int& keyAscii) {
    // Backspace always passes, so a full ZIP code can still be corrected.
    if (keyAscii == forms::vbKeyBack)
        return;
    const bool digit = IsDigitKey(keyAscii);
    const bool dash = keyAscii == '-';
    if (!digit && !dash) {
        refuse(keyAscii);
        return;
    }
    const bool fiveDigits = tbxShlZIP.Text().trimmed().size() == 5;
    if (fiveDigits != dash)
        refuse(keyAscii);
    mark(2);
}

void frmSetup::btnShlSemesterBegin_Click(int index) {
    forms::CommandButton& begin = btnShlSemesterBegin[index];
    try {
        if (begin.Caption() != NotSet) {
            begin.setCaption(NotSet);
        } else if (index == 2 && btnShlSemesterBegin[0].Caption() == NotSet) {
            vb::MsgBox(QStringLiteral("Date coulod not be set"), vb::vbOKOnly, AppTitle);
            return;
        } else {
            SkipSessionLimits = -1;
            const QString picked = PickDate(10, index);
            begin.setCaption(picked.isEmpty() ? NotSet : picked);
            forms::CommandButton& end = btnShlSemesterEnd[index];
            if (!picked.isEmpty()) {
                if (end.Caption().size() > 4 && dayDifference(picked, end.Caption()) < 0) {
                    end.setCaption(NotSet);
                    (index == 0 ? SemesterDates.e0 : SemesterDates.e2) = NotSet;
                }
                if (index == 2) {
                    const QString fallEnd = btnShlSemesterEnd[0].Caption();
                    if (fallEnd == NotSet || dayDifference(fallEnd, picked) < 0) {
                        vb::MsgBox(QStringLiteral("Date coulod not be set"), vb::vbOKOnly,
                                   AppTitle);
                        begin.setCaption(NotSet);
                    }
                }
            }
        }
    } catch (const vb::RuntimeError& e) {
        report(e);
        begin.setCaption(NotSet);
    }
    storeBeginDates();
}

void frmSetup::btnShlSemesterEnd_Click(int index) {
    forms::CommandButton& end = btnShlSemesterEnd[index];
    const QString begin = btnShlSemesterBegin[index].Caption();
    if (begin == NotSet) {
        vb::MsgBox(QStringLiteral("Cannot set End without the beginning"), vb::vbCritical,
                   QStringLiteral("Error"));
        return;
    }
    try {
        if (end.Caption() == NotSet) {
            SkipSessionLimits = -1;
            const QString picked = PickDate(20, index);
            end.setCaption(picked.isEmpty() ? NotSet : picked);
            if (!picked.isEmpty()) {
                const qint64 days = dayDifference(begin, picked);
                if (days < 30 || days > 180) {
                    vb::MsgBox(QStringLiteral("This date cannot be set"), vb::vbOKOnly, AppTitle);
                    end.setCaption(NotSet);
                }
            }
        } else {
            end.setCaption(NotSet);
        }
    } catch (const vb::RuntimeError& e) {
        report(e);
        end.setCaption(NotSet);
    }
    storeEndDates();
}

void frmSetup::storeBeginDates() {
    SemesterDates.b0 = btnShlSemesterBegin[0].Caption();
    SemesterDates.b2 = btnShlSemesterBegin[2].Caption();
    SaveSemesterDates();
}

void frmSetup::storeEndDates() {
    SemesterDates.e0 = btnShlSemesterEnd[0].Caption();
    SemesterDates.e2 = btnShlSemesterEnd[2].Caption();
    SaveSemesterDates();
}

// --- Taken courses ---------------------------------------------------------------------------

// Year first, as the education file names its sessions: this year's Spring, last year's Fall,
// and so on down to 1990.
void frmSetup::fillSessionList() {
    cbxPastSession.Clear();
    for (int year = vb::Date().year(); year >= 1990; --year) {
        cbxPastSession.AddItem(QString::number(year) + QStringLiteral(" Spring"));
        cbxPastSession.AddItem(QString::number(year - 1) + QStringLiteral(" Fall"));
    }
}

void frmSetup::fillSchoolList() {
    cbxPastFrom.Clear();
    SharedRecordset = OpenRecords(QStringLiteral("CRS - Retrieve Schools"));
    while (!SharedRecordset->EOF()) {
        const jet::Value school = SharedRecordset->Fields(QStringLiteral("From"));
        if (!school.isNull())
            cbxPastFrom.AddItem(school.toString());
        SharedRecordset->MoveNext();
    }
    SharedRecordset.reset();
}

void frmSetup::tbxPastCode_KeyPress(int& keyAscii) {
    if (keyAscii == ' ') {
        ShowMessage(1031);
        refuse(keyAscii);
        return;
    }
    keyAscii = upperKey(keyAscii);
}

void frmSetup::capitalize_KeyPress(const QString& current, int& keyAscii) {
    keyAscii = CapitalizeKey(current, keyAscii);
}

void frmSetup::cbxPastGrade_Click() {
    if (cbxPastGrade.Text() == QLatin1String("Failed")) {
        tbxPastCredits.setText(QStringLiteral("0"));
        tbxPastCredits.setEnabled(false);
    } else {
        tbxPastCredits.setEnabled(true);
    }
}

void frmSetup::chkIsTransfer_Click() {
    const bool checked = chkIsTransfer.Value() == forms::CheckBox::vbChecked;
    if (!checked)
        cbxPastFrom.setText(QString());
    cbxPastFrom.setEnabled(checked);
}

void frmSetup::cmdPastAdd_Click() {
    // The credits as one digit; a pasted text that is not one is missing as far as the save goes.
    RequiredEntries required;
    required.check(tbxPastDescription.Text().isEmpty(), "Course description", tbxPastDescription);
    required.check(!IsOneDigit(tbxPastCredits.Text()), "Given credits", tbxPastCredits);
    required.check(cbxPastRequirement.Text().isEmpty(), "Program requriement", cbxPastRequirement);
    required.check(cbxPastSession.Text().isEmpty(), "Session course has been completed in",
                   cbxPastSession);
    required.check(cbxPastGrade.Text().isEmpty(), "Grade received", cbxPastGrade);
    if (!required.complete())
        return;
    if (tbxPastInstructor.Text().trimmed().isEmpty())
        tbxPastInstructor.setText(QStringLiteral("Unknown"));
    if (tbxPastCode.Text().trimmed().isEmpty())
        tbxPastCode.setText(QStringLiteral("NO CODE"));
    SavePastCourse();
}

bool frmSetup::SavePastCourse() {
    try {
        int id = 1;
        SharedRecordset =
            OpenRecords(QStringLiteral("SELECT Max([ID]) AS MaxID FROM [COURSE - Finished];"));
        if (!SharedRecordset->EOF()) {
            const jet::Value maxId = SharedRecordset->Fields(QStringLiteral("MaxID"));
            if (!maxId.isNull())
                id = maxId.toInt() + 1;
        }
        SharedRecordset.reset();

        const int grade = cbxPastGrade.ItemData(cbxPastGrade.ListIndex());
        const int requirement = cbxPastRequirement.ItemData(cbxPastRequirement.ListIndex());
        const int credits = tbxPastCredits.Text().toInt();
        const bool transfer = chkIsTransfer.Value() == forms::CheckBox::vbChecked;
        jet::Transaction transaction(*MainDb);
        SqlText = QStringLiteral("INSERT INTO [COURSE - Finished] VALUES(") + QString::number(id) +
                  QStringLiteral(", ") +
                  QStringList{Quote(tbxPastCode.Text()),       Quote(tbxPastDescription.Text()),
                              Quote(tbxPastInstructor.Text()), QString::number(grade),
                              QString::number(credits),        QString::number(requirement),
                              Quote(cbxPastSession.Text())}
                      .join(QStringLiteral(", ")) +
                  QStringLiteral(",") +
                  (transfer ? QStringLiteral("1, ") + Quote(cbxPastFrom.Text())
                            : QStringLiteral("0, \" \"")) +
                  QStringLiteral(");");
        MainDb->Execute(SqlText, jet::dbFailOnError);
        if (MainDb->RecordsAffected() == 0)
            vb::raise(3021);
        transaction.commit();
    } catch (const vb::RuntimeError& e) {
        SharedRecordset.reset();
        vb::setPendingError(e);
        ShowMessage(1016);
        return false;
    }
    for (TextBox* box : {&tbxPastCode, &tbxPastDescription, &tbxPastInstructor, &tbxPastCredits})
        box->setText(QString());
    // Cleared by text, so the credits box keeps its state until a grade is picked again.
    for (ComboBox* list : {&cbxPastGrade, &cbxPastRequirement, &cbxPastSession})
        list->setText(QString());
    chkIsTransfer.setValue(forms::CheckBox::vbUnchecked);
    return true;
}

} // namespace kv
