/*
 * Shows the projects and exams that fall on the date held in PickedDate. Loading the window turns
 * that text into a day and passes it to TaskListRtf, which reads the PROJECT table, keeps the
 * records of that day and builds one rich text document from fixed formatting pieces and escaped
 * field values. The text box then displays the result read-only.
 */
#include "organizer/session/frmTaskList.h"

#include "common/DateText.h"
#include "organizer/core/DbHelpers.h"
#include "organizer/core/InputHelpers.h"
#include "organizer/core/WindowState.h"
#include "organizer/session/Calendar.h"
#include "platform/forms/Colors.h"
#include "platform/richtext/RtfReader.h"

#include <QLocale>

namespace kv {

WindowRef<frmTaskList> TaskListForm;

namespace {

QString text(const char* latin1) {
    return QString::fromLatin1(latin1);
}

// "Thu, Sep 05 1996".
QString longDateText(const QDate& date) {
    // The C locale keeps day and month names in English whatever the user's regional settings.
    return QLocale::c().toString(date, QStringLiteral("ddd, MMM dd yyyy"));
}

QString field(const jet::Recordset& rs, const char* name) {
    return rs.Fields(QString::fromLatin1(name)).textOrEmpty();
}

// Font and colour numbers index the tables in the header written by TaskListRtf, counted from 0:
// colour 1 is red, 3 a dark yellow used as background. Sizes are in half points, so fs20 is 10
// point. Value leaves the heading's bold on; DateValue resets it with plain.
const QString Heading = QStringLiteral("\\plain\\f0\\fs10\\b\\cf2");
const QString Value = QStringLiteral("\\par \\f2\\cf1\\fs20   ");
const QString DateValue = QStringLiteral("\\par \\plain \\f2\\cf0\\cb3\\fs20   ");
const QString LineEnd = QStringLiteral("\\par ");

} // namespace

QString TaskListRtf(const QDate& day) {
    QString rtf = QStringLiteral(
        "{\\rtf1\\ansi\\deff0\\deftab720{\\fonttbl{\\f0\\fswiss MS Sans Serif;}{\\f1\\froman"
        "\\fcharset2 Symbol;}{\\f2\\fcourier Courier New;}{\\f3\\froman Times New Roman;}}"
        "{\\colortbl\\red0\\green0\\blue0;\\red192\\green0\\blue0;\\red0\\green0\\blue0;"
        "\\red192\\green192\\blue0;}\\deflang1033\\pard ");
    // The query drops only records without a due date; the day itself is matched in the loop,
    // after the text has been parsed.
    auto rs = OpenRecords(QStringLiteral("SELECT * ") +
                          QStringLiteral("FROM [PROJECT] WHERE NOT [DUEDATE]=\"\";"));
    for (; !rs->EOF(); rs->MoveNext()) {
        // Compared as days, so that a stored year on either side of the century's end matches.
        const QDate due = common::dateFromText(field(*rs, "DueDate"));
        // An invalid day equals no valid due date, so the document then comes out without items.
        if (!due.isValid() || due != day)
            continue;
        // The kind is compared without regard to case. "PR" or "pr" takes its title from Topic and
        // is labelled as due; any other kind uses Identifier and is labelled as scheduled.
        const bool project = field(*rs, "Kind").toLower() == QLatin1String("pr");
        // Escaping keeps braces and backslashes in stored text from being read as formatting.
        const auto value = [](const QString& stored) {
            return richtext::escapeRtfText(stored) + LineEnd;
        };
        rtf += Heading + (project ? QStringLiteral("[PROJECT]") : QStringLiteral("[TEST/EXAM]")) +
               Value + value(field(*rs, project ? "Topic" : "Identifier"));
        rtf += Heading + QStringLiteral("[COURSE]") + Value + value(field(*rs, "Course"));
        rtf += Heading + QStringLiteral("[IMPORTANCE]") + Value + value(field(*rs, "Importance"));
        rtf += Heading + (project ? QStringLiteral("[DUE]") : QStringLiteral("[SCHEDULED]")) +
               DateValue + longDateText(due) + LineEnd;
        rtf += QString(49, QLatin1Char('_')) + QStringLiteral(" \\par\\par ");
    }
    rs->Close();
    return rtf + QStringLiteral("\\rtf0}");
}

frmTaskList::frmTaskList()
    : forms::Form(QStringLiteral("frmTaskList"), OrganizerWindowClass),
      Label1(this, 120, 120, 4215, 225,
             text("Following projects/exams are scheduled or due on: ")),
      todo_Date(this, 120, 360, 4215, 255), Frame1(this, 120, 720, 4695, 3495,
                                                   text("Task information")),
      Label2(&Frame1, 105, 255, 4485, 3135), todo_List(&Frame1, 120, 270, 4455, 3105),
      todo_CloseBtn(this, 3720, 4320, 1095, 375, text("&Close")) {
    Label1.setForeColor(forms::vbActiveTitleBar);
    todo_Date.setDesignedFont(QStringLiteral("MS Sans Serif"), 8.25, true);
    Label2.setBorderStyle(forms::Label::vbFixedSingle);
    // Label2 serves as a border and must lie behind the list. It starts 15 before it and is 30
    // larger each way (4485 against 4455), which leaves a rim of 15 on every side.
    Label2.lower();
    todo_List.setReadOnly(true);
    for (forms::Label* label : {&Label1, &todo_Date})
        label->setBackStyle(forms::Label::vbTransparent);
    setBorderStyle(vbFixedToolWindow);
    setControlBox(false);
    setMinButton(false);
    setMaxButton(false);
    setShowInTaskbar(false);
    setAttribute(Qt::WA_DeleteOnClose);
    Move(Left(), Top(), 5040, 5220);

    onLoad = [this] { Form_Load(); };
    todo_CloseBtn.onClick = [this] { todo_CloseBtn_Click(); };
}

frmTaskList::~frmTaskList() = default;

void frmTaskList::Form_Load() {
    setCaption(QStringLiteral("Task List"));
    CenterForm(*this);
    const QDate day = common::dateFromText(PickedDate);
    // A picked text that is no date is shown as it stands.
    todo_Date.setCaption(day.isValid() ? longDateText(day) : PickedDate);
    // Emptied before the try block, so a failed read leaves no text behind.
    todo_List.setTextRTF(QString());
    try {
        todo_List.setTextRTF(TaskListRtf(day));
    } catch (const vb::RuntimeError&) {
        // The window opens with the list empty.
    }
}

void frmTaskList::todo_CloseBtn_Click() {
    Unload();
}

} // namespace kv
