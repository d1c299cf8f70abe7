#pragma once
// The task list: the projects and exams due on the day picked on the task calendar, as a
// formatted document.
#include "organizer/core/WindowRef.h"
#include "platform/forms/CommandButton.h"
#include "platform/forms/Form.h"
#include "platform/forms/Frame.h"
#include "platform/forms/Label.h"
#include "platform/richtext/RichTextBox.h"

#include <QDate>
#include <QString>

namespace kv {

class frmTaskList : public forms::Form {
    Q_OBJECT
public:
    frmTaskList();
    ~frmTaskList() override;

    forms::Label Label1;
    forms::Label todo_Date;
    forms::Frame Frame1;
    forms::Label Label2;
    forms::RichTextBox todo_List;
    forms::CommandButton todo_CloseBtn;

private:
    void Form_Load();
    void todo_CloseBtn_Click();
};

// The document of the items of [PROJECT] due on the day, open or not, in table order. Raises
// when the table cannot be read.
QString TaskListRtf(const QDate& day);

extern WindowRef<frmTaskList> TaskListForm;

} // namespace kv
